// The IME mark editor in the real settings window: the previews carry the
// normal grid's marks, "描画" and its memory across reopening, an edit of the
// normal grid rebuilding the cursor set, Escape, and the big-cursor preview
// following the big grid's focus and the window's activation.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "overlays/cursor_form.h"
#include "overlays/logic/cursor_state.h"
#include "platform/win32/forms.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "ui/ime_mark_editor.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"
#include "settings_sandbox.h"
#include "win_test_util.h"

namespace {

using K = TMarkGridKind;

// An empty vector counts as not white, so a bitmap whose pixels could not be read can't pass for a
// blanked preview.
bool AllWhite(const std::vector<std::uint32_t>& px) {
  if (px.empty()) return false;
  for (auto p : px)
    if (p != 0xFFFFFF) return false;
  return true;
}

// Each test gets a newly opened settings window on the IME page, with marks on, normal size 16 and
// no normal marks. Column c of either grid stands for entry c - 1 of its mark list, since column 0
// holds the headers; the tests rely on this shift throughout.
class ImeMarkEditorWin : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDraw_ = LastImeMarkDraw;
    Setting.ImeMark = true;
    Setting.ImeMarkNSiz = 16;
    // With every normal mark empty, the first pictures a test takes show bare cursors and serve as
    // the baseline for later comparisons. The big list is left as it is, so tests that need a big
    // mark set it themselves.
    for (auto& m : Setting.ImeMarkNLst) m = {L"", 0, 0};
    CursorWidth = GetSystemMetrics(SM_CXCURSOR);
    ResetCursorState();
    LastSettingPage = tsIme;
    // This has to be set before Open, because the editor takes the state of its toggle from it as
    // the window opens. TearDown puts the saved value back, so a test that ends with it false does
    // not affect the next.
    LastImeMarkDraw = true;
    Open();
  }
  void TearDown() override {
    FreeSettingWindow();
    PumpFor(20);
    FreeCursorForm();
    ResetCursorState();
    LastImeMarkDraw = savedDraw_;
  }
  // Also called in the middle of a test after a close, so it fetches w_ and ed_ again; the
  // pointers from the closed window must not be used any more.
  void Open() {
    ShowSettingWindow(nullptr);
    ASSERT_NE(MV_SettingF, nullptr);
    w_ = MV_SettingF;
    // The frame shows in a message of its own after the opening call.
    for (int i = 0; i < 500 && !IsWindowVisible(w_->Handle()); ++i) PumpFor(10);
    ed_ = w_->ImeMarks();
    ASSERT_NE(ed_, nullptr);
  }
  // The user's double-click on a cell, typing, and Enter.
  void Type(K k, int col, int row, const wchar_t* text) {
    // The double-click must show the editor and give it the focus before any text goes in.
    // SetWindowTextW replaces the cell's old text whole, and the sent WM_CHAR is handled before
    // the call returns, so the edit is finished when Type returns.
    ed_->GridDblClick(k, col, row);
    HWND edit = ed_->Editor(k);
    ASSERT_TRUE(IsWindowVisible(edit));
    ASSERT_EQ(GetFocus(), edit);
    SetWindowTextW(edit, text);
    SendMessageW(edit, WM_CHAR, VK_RETURN, 0);
  }
  // Asks the editor for its bitmap at each call and returns the pixels as values, so an earlier
  // result can be compared with a later one after the editor has redrawn.
  std::vector<std::uint32_t> Preview(int i) { return PixelsOf(ed_->PreviewBitmap(i)); }

  // As a member it is built before SetUp and destroyed after TearDown, so it outlasts the window.
  SettingsSandbox dir_{L"\u65E5\u672C\u8A9E"};
  bool savedDraw_ = true;
  TMV_SettingF* w_ = nullptr;
  TImeMarkEditor* ed_ = nullptr;
};

// A tooltip is a top-level window, not a child, so it is looked for among the thread's windows by
// class and by its owner, the settings window. The handle goes out through the LPARAM, and FALSE
// ends the search at the first match.
BOOL CALLBACK FindTips(HWND w, LPARAM out) {
  wchar_t cls[32];
  GetClassNameW(w, cls, 32);
  if (lstrcmpiW(cls, TOOLTIPS_CLASSW) != 0 || GetWindow(w, GW_OWNER) != MV_SettingF->Handle()) return TRUE;
  *reinterpret_cast<HWND*>(out) = w;
  return FALSE;
}

// The window sets the hints' display time as it opens: each hint of the
// editor stays three seconds.
TEST_F(ImeMarkEditorWin, HintsStayThreeSeconds) {
  HWND tips = nullptr;
  // The return value says nothing useful here, as the callback stops the enumeration on success;
  // tips staying null is the sign that none was found.
  EnumThreadWindows(GetCurrentThreadId(), FindTips, reinterpret_cast<LPARAM>(&tips));
  ASSERT_NE(tips, nullptr) << "the editor has no hints";
  EXPECT_EQ(SendMessageW(tips, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 3000);
}

TEST_F(ImeMarkEditorWin, PreviewsShowTheNormalGridsMarksAndTheToggleBlanksThem) {
  const auto plain = Preview(0);
  ASSERT_FALSE(plain.empty());
  EXPECT_FALSE(AllWhite(plain)) << "the arrow itself is drawn";

  Type(K::Normal, 1, MarkRowText, L"■");
  const auto marked = Preview(0);
  EXPECT_NE(marked, plain) << "the edit redraws the preview with its mark";
  // Two reads without an edit between them must agree, or the inequalities around this line would
  // prove nothing about the mark.
  EXPECT_EQ(Preview(1), PixelsOf(ed_->PreviewBitmap(1))) << "stable between reads";

  // Moved by the coordinate cells, the mark moves in the picture.
  Type(K::Normal, 1, MarkRowX, L"8");
  EXPECT_NE(Preview(0), marked);

  // BM_CLICK is sent, not posted, so the toggle has already acted when its state is read on the
  // next line.
  SendMessageW(ed_->DrawToggle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(ed_->DrawOn());
  for (int i = 0; i < CursorKindCount; ++i) EXPECT_TRUE(AllWhite(Preview(i))) << i;
  SendMessageW(ed_->DrawToggle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(ed_->DrawOn());
  EXPECT_FALSE(AllWhite(Preview(0)));
}

TEST_F(ImeMarkEditorWin, DrawToggleSurvivesCloseButNotTheCloseBox) {
  SendMessageW(ed_->DrawToggle(), BM_CLICK, 0, 0);
  w_->btnCloseClick();
  PumpFor(20);
  ASSERT_EQ(MV_SettingF, nullptr);
  // Closing by the button is what stores the toggle's state, here off.
  EXPECT_FALSE(LastImeMarkDraw);
  Open();
  EXPECT_FALSE(ed_->DrawOn());
  EXPECT_TRUE(AllWhite(Preview(0))) << "reopened previews follow the toggle";

  // The close box remembers nothing.
  SendMessageW(ed_->DrawToggle(), BM_CLICK, 0, 0);
  SendMessageW(w_->Handle(), WM_CLOSE, 0, 0);
  PumpFor(20);
  // The toggle was switched on again just before WM_CLOSE, so the value still being false shows
  // that this way of closing did not store it.
  EXPECT_FALSE(LastImeMarkDraw);
  Open();
  EXPECT_FALSE(ed_->DrawOn());
}

TEST_F(ImeMarkEditorWin, NormalGridEditRebuildsTheCursorSetWithTheMark) {
  CreateCursorForm();
  ASSERT_NE(MV_CursorF, nullptr);
  ASSERT_TRUE(WaitOverlayBuilds());
  const auto plain = ColourOf(MV_CursorF->VariantHandle(0, 0, 0));
  ASSERT_FALSE(plain.empty());
  // While the mark list is empty, both variants have the same picture. After the edit the second
  // one must differ from this baseline.
  EXPECT_EQ(ColourOf(MV_CursorF->VariantHandle(0, 1, 0)), plain) << "no mark yet";

  Type(K::Normal, 1, MarkRowText, L"■");
  EXPECT_EQ(Setting.ImeMarkNLst[0].Mark, L"■");
  EXPECT_TRUE(Setting.Changing);
  EXPECT_TRUE(w_->btnSave.Enabled());
  // The edit only sets the rebuild going, so the handle is read after the builds have finished.
  ASSERT_TRUE(WaitOverlayBuilds());
  EXPECT_NE(ColourOf(MV_CursorF->VariantHandle(0, 1, 0)), plain) << "the marked arrow was rebuilt";

  // A coordinate beyond the cursor is kept inside it.
  Type(K::Normal, 2, MarkRowX, L"99");
  // Both the cell's text and the record take the limited value: with a cursor 32 pixels wide, a
  // typed 99 becomes 31.
  EXPECT_EQ(ed_->Model(K::Normal).Cell(2, MarkRowX), std::to_wstring(CursorWidth - 1));
  EXPECT_EQ(Setting.ImeMarkNLst[1].X, CursorWidth - 1);
}

TEST_F(ImeMarkEditorWin, EscapeLeavesCellAndRecordAndHeaderFillCopiesAcross) {
  Setting.ImeMarkBLst[3] = {L"B", 7, 8};
  // Carries the record just written into the grid: entry 3 appears in column 4, so its Y cell
  // reads 8 before the editor opens.
  w_->SettingRefresh();
  ed_->GridDblClick(K::Big, 4, MarkRowY);
  HWND edit = ed_->Editor(K::Big);
  ASSERT_EQ(GetFocus(), edit);
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 3);
  // A value unlike the stored 8, so that Escape wrongly committing it would show in the cell, in
  // the record and in Setting.Changing.
  SetWindowTextW(edit, L"500");
  SendMessageW(edit, WM_CHAR, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindowVisible(edit));
  EXPECT_EQ(GetFocus(), ed_->Grid(K::Big).Handle());
  EXPECT_EQ(ed_->Model(K::Big).Cell(4, MarkRowY), L"8");
  EXPECT_EQ(Setting.ImeMarkBLst[3].Y, 8);
  EXPECT_FALSE(Setting.Changing);

  // Written straight into the model, past the editor, so only the header's double-click can carry
  // the text to the records. That click takes column 1's text and copies it to all the other
  // columns of the row.
  ed_->Model(K::Big).SetCell(1, MarkRowText, L"ア");
  ed_->GridDblClick(K::Big, 0, MarkRowText);
  for (const auto& m : Setting.ImeMarkBLst) EXPECT_EQ(m.Mark, L"ア");
  EXPECT_TRUE(Setting.Changing);
}

TEST_F(ImeMarkEditorWin, BigGridFocusPreviewsTheMarksUntilTheWindowLosesActivation) {
  HWND big = ed_->Grid(K::Big).Handle();
  SetForegroundWindow(w_->Handle());
  PumpFor(20);
  // Starting from the other grid makes the next SetFocus a real change of focus, which is what
  // turns the preview on.
  SetFocus(ed_->Grid(K::Normal).Handle());
  EXPECT_FALSE(ImeMarkPreview) << "the normal grid does not preview";
  SetFocus(big);
  EXPECT_TRUE(ImeMarkPreview);

  // Another window comes to the front, then the settings window again.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  // The system may refuse SetForegroundWindow. SetActiveWindow works among windows of the same
  // thread, as these two are, so both are called.
  SetForegroundWindow(other);
  SetActiveWindow(other);
  PumpFor(50);
  EXPECT_FALSE(ImeMarkPreview);
  SetForegroundWindow(w_->Handle());
  SetActiveWindow(w_->Handle());
  PumpFor(50);
  // Nothing here sets the focus back by hand: the settings window itself must return it to the big
  // grid, and the preview comes back with it.
  EXPECT_EQ(GetFocus(), big);
  EXPECT_TRUE(ImeMarkPreview);

  SetFocus(ed_->Grid(K::Normal).Handle());
  EXPECT_FALSE(ImeMarkPreview);
  DestroyWindow(other);
}

TEST_F(ImeMarkEditorWin, FontSizeEditsFixTheirTextOnLeaving) {
  struct Case {
    const char* edit;
    const wchar_t* typed;
    const wchar_t* shown;
  } const cases[] = {
      {"edtImeMarkNSiz", L"20", L"16"}, {"edtImeMarkNSiz", L"5", L"8"},
      {"edtImeMarkBSiz", L"5", L"11"},  {"edtImeMarkBSiz", L"40", L"40"},
  };
  // The cases run in order in one window, so the last one for each edit decides the final
  // settings: 8 for the normal size and 40 for the big one.
  for (const Case& c : cases) {
    TWinControl* e = w_->Control(c.edit);
    ASSERT_NE(e, nullptr);
    SetFocus(e->Handle());
    e->SetText(c.typed);
    // Moving the focus to the page control is the leaving that corrects the text; SetText alone is
    // not expected to.
    SetFocus(w_->Pages().Handle());
    EXPECT_EQ(e->Text(), c.shown) << c.edit;
  }
  EXPECT_EQ(Setting.ImeMarkNSiz, 8);
  EXPECT_EQ(Setting.ImeMarkBSiz, 40);
}

// A control's picture as it paints itself (owner-drawn ones through the window).
std::vector<std::uint32_t> Painted(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and one
  // compatible with it would lose the colours.
  HBITMAP bmp = CreateCompatibleBitmap(screen, r.right, r.bottom);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bmp);
  // Grey is neither black nor white, so any part the control leaves unpainted can't be mistaken
  // for an outline.
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  SendMessageW(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  // The bitmap must be out of the DC before its pixels are read and before it is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  auto px = PixelsOf(bmp);
  DeleteObject(bmp);
  return px;
}

bool HasBlack(const std::vector<std::uint32_t>& px) {
  for (auto p : px)
    if (p == 0) return true;
  return false;
}

TEST_F(ImeMarkEditorWin, UntickingTheMarksDisablesAndGreysEveryControlOfThePanel) {
  auto* box = w_->As<TCheckBox>("boxImeMark");
  ASSERT_NE(box, nullptr);
  std::vector<HWND> own{ed_->DrawToggle(), ed_->Grid(K::Normal).Handle(), ed_->Grid(K::Big).Handle()};
  for (int i = 0; i < CursorKindCount; ++i) own.push_back(ed_->Preview(i));
  for (const char* name : {"edtImeMarkNSiz", "edtImeMarkBSiz", "boxImeCursorChg"})
    own.push_back(w_->Control(name)->Handle());
  EXPECT_TRUE(HasBlack(Painted(ed_->Preview(0)))) << "the arrow's outline";
  const auto toggleOn = Painted(ed_->DrawToggle());

  // Off comes first, then on, so the second round also proves that enabling brings back the
  // earlier look of the toggle and the arrow's black outline.
  for (bool on : {false, true}) {
    box->SetChecked(on);
    // Carries the box's new state into Setting.ImeMark and from there to the panel's controls.
    w_->ComChange();
    EXPECT_EQ(Setting.ImeMark, on);
    for (HWND h : own) EXPECT_EQ(IsWindowEnabled(h) != FALSE, on) << "control " << GetDlgCtrlID(h) << " on=" << on;
    EXPECT_EQ(HasBlack(Painted(ed_->Preview(0))), on) << "a disabled preview is drawn grey";
    EXPECT_EQ(Painted(ed_->DrawToggle()) == toggleOn, on) << "\"描画\" looks disabled, down or not";
  }
  // Being disabled for a while did not switch the toggle itself off.
  EXPECT_TRUE(ed_->DrawOn());
}

TEST_F(ImeMarkEditorWin, TabOrderFollowsTheRows) {
  // Each size edit comes just before the grid below it.
  const std::vector<HWND> expected{ed_->DrawToggle(), w_->Control("edtImeMarkNSiz")->Handle(),
                                   ed_->Grid(K::Normal).Handle(), w_->Control("edtImeMarkBSiz")->Handle(),
                                   ed_->Grid(K::Big).Handle(), w_->Control("boxImeCursorChg")->Handle()};
  std::vector<HWND> seen{expected[0]};
  for (HWND h = expected[0]; seen.size() < expected.size();) {
    h = GetNextDlgTabItem(w_->Handle(), h, FALSE);
    // A chain that ends or comes back to its start too soon stops the walk, and the shorter list
    // then fails the comparison below.
    if (!h || h == expected[0]) break;
    seen.push_back(h);
  }
  EXPECT_EQ(seen, expected);

  // Each size edit lies clear of its label, which would paint over it.
  for (const auto& [label, edit] : {std::pair{"lblImeMarkNLst", "edtImeMarkNSiz"}, std::pair{"lblImeMarkBLst", "edtImeMarkBSiz"}}) {
    RECT l{}, e{}, both{};
    GetWindowRect(w_->Control(label)->Handle(), &l);
    GetWindowRect(w_->Control(edit)->Handle(), &e);
    EXPECT_FALSE(IntersectRect(&both, &l, &e)) << edit;
  }
}

TEST_F(ImeMarkEditorWin, TheMarkGridsAreStringGridsWithAFixedHeaderColumn) {
  TStringGrid& g = ed_->Grid(K::Normal);
  EXPECT_EQ(g.Model().ColCount(), MarkGridCols);
  EXPECT_EQ(g.Model().RowCount(), MarkGridRows);
  EXPECT_EQ(g.Model().Cell(0, MarkRowY), L"Y座標");
  EXPECT_EQ(GetWindowLongPtrW(g.Handle(), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
  // The whole grid shows: its frame wraps the last cell.
  RECT client{};
  GetClientRect(g.Handle(), &client);
  const RECT last = g.CellRect(MarkGridCols - 1, MarkGridRows - 1);
  // Equal edges mean that no cell is cut off and no empty strip is left beside or below the grid.
  EXPECT_EQ(client.right, last.right);
  EXPECT_EQ(client.bottom, last.bottom);

  // A click selects, Enter opens the panel's editor over the cell, typed text
  // lands in the record and in the grid's own cells.
  Setting.ImeMarkBLst[4] = {L"", 3, 4};
  w_->SettingRefresh();
  TStringGrid& b = ed_->Grid(K::Big);
  const RECT cell = b.CellRect(5, MarkRowX);
  // Three pixels in from the corner keeps the click off the grid line and inside the cell.
  SendMessageW(b.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 3, cell.top + 3));
  SendMessageW(b.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 3, cell.top + 3));
  EXPECT_EQ(GetFocus(), b.Handle());
  EXPECT_EQ(b.Model().Col(), 5);
  EXPECT_EQ(b.Model().Row(), MarkRowX);
  SendMessageW(b.Handle(), WM_KEYDOWN, VK_RETURN, 1);
  HWND edit = ed_->Editor(K::Big);
  ASSERT_EQ(GetFocus(), edit);
  EXPECT_EQ(ed_->Model(K::Big).Cell(5, MarkRowX), L"3");
  SetWindowTextW(edit, L"999");
  SendMessageW(edit, WM_CHAR, VK_RETURN, 0);
  EXPECT_EQ(GetFocus(), b.Handle());
  // The big grid keeps 999 as typed, while the normal grid limits its coordinates to the cursor's
  // width.
  EXPECT_EQ(Setting.ImeMarkBLst[4].X, 999);
  EXPECT_EQ(b.Model().Cell(5, MarkRowX), L"999");

  // A typed character edits nothing: the cells change through the editor only.
  SendMessageW(b.Handle(), WM_CHAR, L'7', 1);
  EXPECT_EQ(b.Model().Cell(5, MarkRowX), L"999");
  EXPECT_FALSE(b.Editing());
}

}  // namespace
