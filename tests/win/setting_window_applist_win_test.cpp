// The settings window's application list: Add, Modify and Delete through the
// entry dialog, the pop-up menu's rule on the real grid, and definition files
// through the real private-profile functions. Windows only.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "settings/settings_file.h"
#include "ui/app_entry_dialog.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"
#include "settings_sandbox.h"
#include "win_test_util.h"

namespace {

// What the next dialog is given; a refused entry leaves it open, which counts as Cancel.
TAppEntryInput gNext;
std::vector<TACFAppList> gShownWith;  // what Modify filled the dialog with
int gShown = 0;

bool AnswerDialog(TMV_SettingSubF& f) {
  ++gShown;
  gShownWith.push_back(EntryFromInput(f.Input()));
  f.edtAppName.SetText(gNext.AppName);
  f.cmbDiscMode.SetItemIndex(gNext.DiscMode);
  f.edtDiscName.SetText(gNext.DiscName);
  f.cmbMethodV.SetItemIndex(gNext.MethodV);
  f.cmbMethodH.SetItemIndex(gNext.MethodH);
  f.btnEntryClick();
  return f.Closed();
}

int SilentBox(HWND, const wchar_t*, const wchar_t*, UINT) { return IDOK; }

class AppListWindow : public testing::Test {
 protected:
  void SetUp() override {
    Setting.WheelButton = 1;
    savedShow_ = AppEntryShow;
    AppEntryShow = AnswerDialog;
    savedBox_ = SettingMessageBox;
    SettingMessageBox = SilentBox;
    gShown = 0;
    gShownWith.clear();
    ShowSettingWindow(nullptr);
    ASSERT_NE(MV_SettingF, nullptr);
    w_ = MV_SettingF;
    grid_ = w_->AppGrid();
    ASSERT_NE(grid_, nullptr);
  }
  void TearDown() override {
    FreeSettingWindow();
    PumpFor(20);
    AppEntryShow = savedShow_;
    SettingMessageBox = savedBox_;
  }
  std::wstring Cell(int c, int r) { return grid_->Model().Cell(c, r); }
  POINT ScreenOfRow(int row) {
    const RECT r = grid_->CellRect(0, row);
    POINT p{r.left + 3, r.top + 3};
    ClientToScreen(grid_->Handle(), &p);
    return p;
  }

  SettingsSandbox dir_{L"\u30A2\u30D7\u30EA\u4E00\u89A7"};
  TAppEntryShowFn savedShow_ = nullptr;
  TMessageBoxFn savedBox_ = nullptr;
  TMV_SettingF* w_ = nullptr;
  TStringGrid* grid_ = nullptr;
};

}  // namespace

TEST_F(AppListWindow, AddModifyDeleteKeepTheListAndTheGridTogether) {
  ASSERT_EQ(grid_->Model().RowCount(), 2);
  EXPECT_EQ(Cell(0, 0), L"アプリケーション名");
  EXPECT_EQ(Cell(0, 1), L"");
  EXPECT_TRUE(IsWindowEnabled(grid_->Handle()));

  gNext = {L"Notepad\tX", dmClassExact, L"Notepad", smScrollBar, smNone};
  Setting.Changing = false;
  w_->popAppAddClick();
  ASSERT_EQ(Setting.WheelAppList.size(), 2u);
  EXPECT_TRUE(Setting.Changing);
  EXPECT_EQ(Setting.WheelAppList[1], (TACFAppList{L"Notepad X", dmClassExact, L"Notepad", smScrollBar, smNone}));
  EXPECT_EQ(Cell(1, 1), L"クラス名-完全");
  EXPECT_EQ(Cell(3, 1), L"スクロール");
  EXPECT_EQ(grid_->Model().Row(), 1);

  gNext = {L"Viewer", dmCaptionPart, L"- Viewer", smWheel, smWheel};
  w_->popAppAddClick();
  ASSERT_EQ(Setting.WheelAppList.size(), 3u);
  EXPECT_EQ(grid_->Model().Row(), 2);

  // A refused entry changes nothing.
  gNext = {L"Other", dmClassPart, L"Notepad", smWheel, smWheel};
  Setting.Changing = false;
  w_->popAppAddClick();
  EXPECT_EQ(Setting.WheelAppList.size(), 3u);
  EXPECT_FALSE(Setting.Changing);

  grid_->SelectCell(0, 1);
  gShownWith.clear();
  gNext = {L"Notepad X", dmClassExact, L"Notepad", smWheel, smWheel};
  w_->popModClick();
  ASSERT_EQ(gShownWith.size(), 1u);
  EXPECT_EQ(gShownWith[0], (TACFAppList{L"Notepad X", dmClassExact, L"Notepad", smScrollBar, smNone}));
  EXPECT_EQ(Setting.WheelAppList[1].MethodV, smWheel);
  EXPECT_EQ(Cell(3, 1), L"ホイール");

  w_->popDelClick();
  ASSERT_EQ(Setting.WheelAppList.size(), 2u);
  EXPECT_EQ(Setting.WheelAppList[1].AppName, L"Viewer");
  grid_->SelectCell(0, 1);
  w_->popDelClick();
  EXPECT_EQ(Setting.WheelAppList.size(), 1u);
  EXPECT_EQ(grid_->Model().RowCount(), 2);
  EXPECT_EQ(Cell(0, 1), L"");

  // Applying the window reads the grid back into the same list.
  gNext = {L"A", dmClassPart, L"a", smNone, smScrollBar};
  w_->popAppAddClick();
  const auto before = Setting.WheelAppList;
  w_->ComChange();
  EXPECT_EQ(Setting.WheelAppList, before);

  Setting.WheelButton = 0;  // no wheel button, and no pause to resume
  SuspendHooks(false);
  w_->SettingRefresh();
  EXPECT_FALSE(IsWindowEnabled(grid_->Handle()));
  EXPECT_FALSE(IsWindowEnabled(w_->Control("btnWheelIniLoad")->Handle()));
}

TEST_F(AppListWindow, MenuRuleAndDoubleClickOnTheRealGrid) {
  gNext = {L"A", dmClassPart, L"a", smNone, smScrollBar};
  w_->popAppAddClick();
  gNext = {L"B", dmClassPart, L"b", smNone, smScrollBar};
  w_->popAppAddClick();

  SendMessageW(grid_->Handle(), WM_LBUTTONUP, 0, 0);  // a mouse interaction
  TAppMenuRule m = w_->AppMenuFor(ScreenOfRow(1));
  EXPECT_EQ(m.Row, 1);
  EXPECT_TRUE(m.CanModify);
  m = w_->AppMenuFor(ScreenOfRow(0));
  EXPECT_FALSE(m.CanModify);
  EXPECT_FALSE(m.CanDelete);
  POINT below = ScreenOfRow(2);
  below.y += 200;
  EXPECT_EQ(w_->AppMenuFor(below).Row, -1);

  grid_->SelectCell(0, 2);
  SendMessageW(grid_->Handle(), WM_KEYUP, VK_APPS, 0xC0000001);  // from the keyboard: the current row
  m = w_->AppMenuFor(ScreenOfRow(0));
  EXPECT_EQ(m.Row, 2);
  EXPECT_TRUE(m.CanDelete);

  gShown = 0;
  gNext = {L"B", dmClassPart, L"b", smWheel, smWheel};
  RECT r = grid_->CellRect(0, 0);
  w_->grdWheelAppListDblClick(POINT{r.left + 2, r.top + 2});  // the header: nothing
  EXPECT_EQ(gShown, 0);
  r = grid_->CellRect(0, 2);
  w_->grdWheelAppListDblClick(POINT{r.left + 2, r.top + 2});
  EXPECT_EQ(gShown, 1);
  EXPECT_EQ(Setting.WheelAppList[2].MethodV, smWheel);
}

namespace {

// The pop-up menu as a user answers it: the item with this caption if it
// is enabled; what each item's state was is kept.
const wchar_t* gMenuChoice = nullptr;
std::vector<std::pair<std::wstring, bool>> gMenuItems;
UINT ChooseFromMenu(HMENU menu, POINT, HWND) {
  UINT chosen = 0;
  gMenuItems.clear();
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    const bool enabled = !(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
    gMenuItems.emplace_back(text, enabled);
    if (enabled && gMenuChoice && std::wstring(text) == gMenuChoice) chosen = GetMenuItemID(menu, i);
  }
  return chosen;
}

}  // namespace

// A click selects a row; the menu key or Shift+F10 then opens the menu
// below that row, and "変更" and "削除" act on it, not on the row the
// menu's corner lies over.
TEST_F(AppListWindow, AMenuFromTheKeyboardActsOnTheSelectedRow) {
  const TPopupMenuFn savedMenu = SettingPopupMenu;
  SettingPopupMenu = ChooseFromMenu;
  for (const wchar_t* name : {L"A", L"B", L"C"}) {
    gNext = {name, dmClassPart, std::wstring(name) + L"-class", smNone, smScrollBar};
    w_->popAppAddClick();
  }
  ASSERT_EQ(Setting.WheelAppList.size(), 4u);
  const auto clickRow = [&](int row) {
    const RECT r = grid_->CellRect(0, row);
    const LPARAM at = MAKELPARAM(r.left + 3, r.top + 3);
    SendMessageW(grid_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(grid_->Handle(), WM_LBUTTONUP, 0, at);
  };
  // What the system sends for a menu asked for from the keyboard.
  const auto keyboardMenu = [&] { SendMessageW(grid_->Handle(), WM_CONTEXTMENU, 0, static_cast<LPARAM>(-1)); };

  clickRow(1);
  ASSERT_EQ(grid_->Model().Row(), 1);
  gShownWith.clear();
  gMenuChoice = AppMenuCaptions[amModify];
  gNext = {L"A", dmClassPart, L"A-class", smWheel, smWheel};
  keyboardMenu();
  ASSERT_EQ(gShownWith.size(), 1u) << "no entry dialog from the keyboard's menu";
  EXPECT_EQ(gShownWith[0].AppName, L"A");
  EXPECT_EQ(Setting.WheelAppList[1].MethodV, smWheel);
  EXPECT_EQ(Setting.WheelAppList[2].MethodV, smNone);

  // The last row: nothing below it, yet both items are there for it.
  clickRow(3);
  gMenuChoice = AppMenuCaptions[amDelete];
  keyboardMenu();
  ASSERT_EQ(gMenuItems.size(), 3u);
  EXPECT_TRUE(gMenuItems[1].second && gMenuItems[2].second);
  ASSERT_EQ(Setting.WheelAppList.size(), 3u);
  EXPECT_EQ(Setting.WheelAppList[2].AppName, L"B");

  // A right click still goes by the row under the pointer.
  const RECT r1 = grid_->CellRect(0, 1);
  POINT at{r1.left + 3, r1.top + 3};
  gMenuChoice = nullptr;  // the system's own menu after the button's release, if it sends one
  SendMessageW(grid_->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  SendMessageW(grid_->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  ClientToScreen(grid_->Handle(), &at);
  gMenuChoice = AppMenuCaptions[amDelete];
  SendMessageW(grid_->Handle(), WM_CONTEXTMENU, 0, MAKELPARAM(at.x, at.y));
  ASSERT_EQ(Setting.WheelAppList.size(), 2u);
  EXPECT_EQ(Setting.WheelAppList[1].AppName, L"B");
  SettingPopupMenu = savedMenu;
}

namespace {

// Posts a message to the thread when the application grid is made, as if
// input came in while it was being made: the background build then stops
// before it fills the grid.
constexpr UINT kNudge = WM_APP + 77;
HWND gWheelPage = nullptr;
HWND gNudged = nullptr;
LRESULT CALLBACK NudgeOnGridCreation(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_CREATEWND) {
    const auto* cw = reinterpret_cast<const CBT_CREATEWNDW*>(lp);
    if (!IS_INTRESOURCE(cw->lpcs->lpszClass) && std::wstring(cw->lpcs->lpszClass) == L"TMovalyStringGrid" &&
        cw->lpcs->hwndParent == gWheelPage)
      PostMessageW(gNudged, kNudge, 0, 0);
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

HWND ChildOfClass(HWND parent, const wchar_t* cls) { return FindWindowExW(parent, nullptr, cls, nullptr); }

}  // namespace

// The window opens on another page; the wheel page is made in the
// background and its grid exists before it holds the list. A change made
// then, and a save, keep the list.
TEST_F(AppListWindow, TheListSurvivesAChangeWhileItsPageIsBeingBuilt) {
  FreeSettingWindow();
  PumpFor(20);
  const std::vector<TACFAppList> list = {TACFAppList{}, {L"Editor", dmClassExact, L"Notepad", smScrollBar, smNone},
                                         {L"Viewer", dmCaptionPart, L"- Viewer", smWheel, smScrollBar}};
  Setting.WheelAppList = list;
  const int savedPage = LastSettingPage;
  LastSettingPage = tsCommon;
  ShowSettingWindow(nullptr);
  ASSERT_NE(MV_SettingF, nullptr);
  w_ = MV_SettingF;
  gWheelPage = w_->Pages().Page(tsWheel);
  gNudged = w_->Handle();
  ASSERT_EQ(ChildOfClass(gWheelPage, L"TMovalyStringGrid"), nullptr);

  // The build timer's rounds, one at a time, until the grid is there;
  // between them whatever else waits (painting) is handled, so each round
  // finds a quiet queue as the timer would.
  KillTimer(w_->Handle(), 1);
  const auto handleAllButTimers = [] {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
      if (m.message != WM_TIMER) DispatchMessageW(&m);
  };
  HHOOK hook = SetWindowsHookExW(WH_CBT, NudgeOnGridCreation, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  for (int i = 0; i < 500 && !ChildOfClass(gWheelPage, L"TMovalyStringGrid"); ++i) {
    handleAllButTimers();
    SendMessageW(w_->Handle(), WM_TIMER, 1, 0);
  }
  UnhookWindowsHookEx(hook);
  HWND grid = ChildOfClass(gWheelPage, L"TMovalyStringGrid");
  ASSERT_NE(grid, nullptr) << "the background build never made the grid";
  // Another round while the input waits: still not filled.
  SendMessageW(w_->Handle(), WM_TIMER, 1, 0);

  SendMessageW(w_->Control("boxOrgCursorHide")->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(Setting.Changing);
  EXPECT_EQ(Setting.WheelAppList, list) << "a change while the wheel page was being built";

  // The input gone, the build finishes: the grid shows the list, and
  // further changes read it back unchanged.
  MSG m;
  while (PeekMessageW(&m, w_->Handle(), kNudge, kNudge, PM_REMOVE)) {
  }
  for (int i = 0; i < 50 && w_->AppGrid()->Model().Cell(0, 1).empty(); ++i) SendMessageW(w_->Handle(), WM_TIMER, 1, 0);
  EXPECT_EQ(w_->AppGrid()->Model().Cell(0, 2), L"Viewer");
  SendMessageW(w_->Control("boxOrgCursorHide")->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(Setting.WheelAppList, list);

  w_->btnSave.Click();
  TACFSetting onDisk = DefaultSetting();
  LoadSettingFrom(onDisk, IniFileName, CursorWidth);
  EXPECT_EQ(onDisk.WheelAppList, list);
  LastSettingPage = savedPage;
}

TEST_F(AppListWindow, DefinitionFilesReplaceTheSectionAndReadWithClamps) {
  const std::wstring file = dir_.File(L"定義.ini");
  WriteBytes(file, "[Keep]\r\na=1\r\n[AppList]\r\n1=Old\t0\told\t0\t0\r\n2=Older\t0\tolder\t0\t0\r\n[After]\r\nb=2\r\n");
  gNext = {L"Doc 1", dmCaptionPart, L"Doc 1 - Viewer", smScrollBar, smWheel};
  w_->popAppAddClick();
  Setting.Changing = false;
  w_->WheelIniSavePicked(file);
  EXPECT_FALSE(Setting.Changing);
  const TIniText saved(DecodeIniBytes(ReadBytes(file)));
  EXPECT_EQ(saved.Keys(L"AppList"), std::vector<std::wstring>{L"1"});
  EXPECT_EQ(saved.Read(L"AppList", L"1", L""), L"Doc 1\t3\tDoc 1 - Viewer\t1\t0");
  EXPECT_EQ(saved.Read(L"Keep", L"a", L""), L"1");
  EXPECT_EQ(saved.Read(L"After", L"b", L""), L"2");

  WriteBytes(file, "[AppList]\r\nx=Foo\t9\tBar\t7\t1\r\ny=no tabs 1\r\nz=\x01\x02\t2\tbin\xff\t1\t1\r\n");
  w_->WheelIniLoadPicked(file);
  EXPECT_TRUE(Setting.Changing);
  ASSERT_EQ(Setting.WheelAppList.size(), 4u);
  EXPECT_EQ(Setting.WheelAppList[1], (TACFAppList{L"Foo", dmNone, L"Bar", smNone, smScrollBar}));
  EXPECT_EQ(Setting.WheelAppList[2].AppName, L"");
  EXPECT_EQ(Cell(1, 1), L"(無し)");
  EXPECT_EQ(Cell(0, 3).substr(0, 2), std::wstring(L"\x01\x02"));

  WriteBytes(file, "just text, not an ini\r\n\x01\x02\r\n");
  w_->WheelIniLoadPicked(file);
  EXPECT_EQ(Setting.WheelAppList.size(), 1u);
  EXPECT_EQ(grid_->Model().RowCount(), 2);

  // Unreadable: nothing changes.
  Setting.WheelAppList = {TACFAppList{}, {L"K", 0, L"k", 0, 0}};
  w_->WheelIniLoadPicked(dir_.File(L"missing.ini"));
  EXPECT_EQ(Setting.WheelAppList.size(), 2u);
}

// A definition file that cannot be written (held open by another program,
// or in a folder that is not there) says so; the file is left as it was.
TEST_F(AppListWindow, AFailedDefinitionSaveSaysSo) {
  static std::vector<std::wstring> texts;
  texts.clear();
  SettingMessageBox = [](HWND, const wchar_t* text, const wchar_t* caption, UINT flags) {
    EXPECT_STREQ(caption, L"Error");
    EXPECT_TRUE(flags & MB_ICONERROR);
    texts.push_back(text);
    return IDOK;
  };
  gNext = {L"Doc", dmClassExact, L"Doc", smWheel, smWheel};
  w_->popAppAddClick();
  const std::wstring held = dir_.File(L"held.ini");
  WriteBytes(held, "[AppList]\r\n1=Old\t0\told\t0\t0\r\n");
  HANDLE lock = CreateFileW(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  const std::wstring nowhere = dir_.File(L"no folder\\def.ini");
  for (const std::wstring& file : {held, nowhere}) w_->WheelIniSavePicked(file);
  CloseHandle(lock);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], std::wstring(kDefinitionSaveFailedText) + held);
  EXPECT_EQ(texts[1], std::wstring(kDefinitionSaveFailedText) + nowhere);
  EXPECT_EQ(ReadBytes(held), "[AppList]\r\n1=Old\t0\told\t0\t0\r\n");
  // A save that works says nothing.
  w_->WheelIniSavePicked(dir_.File(L"ok.ini"));
  EXPECT_EQ(texts.size(), 2u);
}

TEST_F(AppListWindow, ALargeDefinitionFileLoads) {
  const std::wstring file = dir_.File(L"large.ini");
  std::string text = "[AppList]\r\n";
  for (int i = 1; i <= 10000; ++i)
    text += std::to_string(i) + "=App" + std::to_string(i) + "\t1\tCls" + std::to_string(i) + "\t1\t0\r\n";
  text += "[Junk]\r\n";
  while (text.size() < 10u * 1024 * 1024) text += "noise without tabs \x01\x7f\xfe padding padding padding\r\n";
  WriteBytes(file, text);
  const auto t0 = std::chrono::steady_clock::now();
  UnansweredMeter meter(w_->Handle());
  w_->WheelIniLoadPicked(file);
  const unsigned longest = meter.Stop();
  const auto took = std::chrono::steady_clock::now() - t0;
  ASSERT_EQ(Setting.WheelAppList.size(), 10001u);
  EXPECT_EQ(Setting.WheelAppList[10000], (TACFAppList{L"App10000", 1, L"Cls10000", 1, 0}));
  EXPECT_EQ(grid_->Model().RowCount(), 10001);
  // A figure, not a limit: on a loaded machine any limit is a coin toss.
  RecordProperty("load_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  RecordProperty("longest_unanswered_ms", static_cast<int>(longest));
  std::printf("10,000 entries: loaded in %d ms, main thread unanswered for at most %u ms\n",
              static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()), longest);
}

namespace {

// What the window asked of its file dialog, and the file the "user" picks.
struct TDialogCall {
  bool save = false;
  DWORD flags = 0;
  std::wstring filter, defExt, initialDir;
  HWND owner = nullptr;
};
std::vector<TDialogCall> gDialogCalls;
std::wstring gPicked;  // empty: the user cancels

bool FakeFileDialog(OPENFILENAMEW& ofn, bool save) {
  TDialogCall c;
  c.save = save;
  c.flags = ofn.Flags;
  for (const wchar_t* f = ofn.lpstrFilter; f && *f; f += wcslen(f) + 1) c.filter += std::wstring(f) + L"|";
  c.defExt = ofn.lpstrDefExt ? ofn.lpstrDefExt : L"";
  c.initialDir = ofn.lpstrInitialDir ? ofn.lpstrInitialDir : L"";
  c.owner = ofn.hwndOwner;
  gDialogCalls.push_back(c);
  if (gPicked.empty() || gPicked.size() >= ofn.nMaxFile) return false;
  wcscpy(ofn.lpstrFile, gPicked.c_str());
  return true;
}

std::wstring ProgramFolder() {
  wchar_t buf[MAX_PATH * 4];
  std::wstring p(buf, GetModuleFileNameW(nullptr, buf, MAX_PATH * 4));
  return p.substr(0, p.find_last_of(L"\\/"));
}

// The real common dialog: found among the windows the settings window owns
// while it is up, then closed as a user's Cancel would.
std::wstring gSeenDialogTitle;
DWORD gSeenDialogThread = 0;
HWND gDialogOwner = nullptr;
int gTicks = 0;
BOOL CALLBACK CloseIfCommonDialog(HWND w, LPARAM) {
  wchar_t cls[32]{};
  GetClassNameW(w, cls, 32);
  if (wcscmp(cls, L"#32770") != 0 || GetWindow(w, GW_OWNER) != gDialogOwner) return TRUE;
  if (!IsWindowVisible(w)) {
    // Never left hanging: an invisible dialog is closed after a while, and fails the test.
    if (gTicks > 50) PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  wchar_t title[128]{};
  GetWindowTextW(w, title, 128);
  gSeenDialogTitle = std::wstring(L"[") + title + L"]";
  gSeenDialogThread = GetWindowThreadProcessId(w, nullptr);
  PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
  return FALSE;
}

void CALLBACK CloseCommonDialog(HWND, UINT, UINT_PTR id, DWORD) {
  ++gTicks;
  EnumWindows(CloseIfCommonDialog, 0);
  if (!gSeenDialogTitle.empty()) KillTimer(nullptr, id);
}

}  // namespace

TEST_F(AppListWindow, DefinitionButtonsAskTheirDialogAndLoadOrSaveThePickedFile) {
  const TFileDialogFn savedDialog = SettingFileDialog;
  SettingFileDialog = FakeFileDialog;
  gDialogCalls.clear();
  gNext = {L"Doc", dmCaptionPart, L"Doc - Viewer", smScrollBar, smWheel};
  w_->popAppAddClick();
  const auto list = Setting.WheelAppList;
  HWND save = w_->Control("btnWheelIniSave")->Handle();
  HWND load = w_->Control("btnWheelIniLoad")->Handle();
  ASSERT_TRUE(IsWindowEnabled(save));

  // Cancelled: no file, no change.
  gPicked.clear();
  Setting.Changing = false;
  SendMessageW(save, BM_CLICK, 0, 0);
  SendMessageW(load, BM_CLICK, 0, 0);
  ASSERT_EQ(gDialogCalls.size(), 2u);
  EXPECT_FALSE(Setting.Changing) << "a cancelled load changes nothing";
  EXPECT_EQ(Setting.WheelAppList, list);

  const TDialogCall& s = gDialogCalls[0];
  const TDialogCall& l = gDialogCalls[1];
  EXPECT_TRUE(s.save);
  EXPECT_FALSE(l.save);
  for (const TDialogCall* c : {&s, &l}) {
    EXPECT_EQ(c->filter, L"INIファイル(*.INI)|*.INI|");
    EXPECT_EQ(c->initialDir, ProgramFolder());
    EXPECT_EQ(c->owner, w_->Handle());
    EXPECT_EQ(c->flags & (OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_ENABLESIZING),
              static_cast<DWORD>(OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_ENABLESIZING));
  }
  EXPECT_EQ(s.defExt, L"ini");
  EXPECT_TRUE(s.flags & OFN_OVERWRITEPROMPT);
  EXPECT_FALSE(s.flags & OFN_FILEMUSTEXIST);
  EXPECT_TRUE(l.flags & OFN_FILEMUSTEXIST);

  // Saved through the button, emptied, loaded back through the other.
  gPicked = dir_.File(L"保存.ini");
  SendMessageW(save, BM_CLICK, 0, 0);
  EXPECT_FALSE(Setting.Changing);
  EXPECT_EQ(TIniText(DecodeIniBytes(ReadBytes(gPicked))).Read(L"AppList", L"1", L""), L"Doc\t3\tDoc - Viewer\t1\t0");
  Setting.WheelAppList.resize(1);
  w_->SettingRefresh();
  SendMessageW(load, BM_CLICK, 0, 0);
  EXPECT_TRUE(Setting.Changing);
  EXPECT_EQ(Setting.WheelAppList, list);
  EXPECT_EQ(Cell(0, 1), L"Doc");
  SettingFileDialog = savedDialog;
}

TEST_F(AppListWindow, TheRealCommonDialogsOpenOverTheWindow) {
  for (const char* button : {"btnWheelIniSave", "btnWheelIniLoad"}) {
    gSeenDialogTitle.clear();
    gSeenDialogThread = 0;
    gDialogOwner = w_->Handle();
    gTicks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, CloseCommonDialog);
    const auto before = Setting.WheelAppList;
    UnansweredMeter meter(w_->Handle());
    SendMessageW(w_->Control(button)->Handle(), BM_CLICK, 0, 0);
    const unsigned longest = meter.Stop();
    KillTimer(nullptr, timer);
    RecordProperty(std::string(button) + "_longest_unanswered_ms", static_cast<int>(longest));
    std::printf("%s: main thread unanswered for at most %u ms\n", button, longest);
    EXPECT_FALSE(gSeenDialogTitle.empty()) << button << ": no dialog came up, error " << CommDlgExtendedError();
    // Building the dialog takes long under Wine; on the main thread the hooks would wait.
    EXPECT_NE(gSeenDialogThread, GetCurrentThreadId()) << button << ": the dialog runs on the hooks' thread";
    EXPECT_EQ(Setting.WheelAppList, before) << button;
  }
}
