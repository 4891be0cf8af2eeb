// The application entry dialog on real controls: the check messages and
// where the focus goes, the mode rule, and the pick-a-window countdown with
// its timer steps fired by hand. Windows only.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "settings/setting.h"
#include "ui/app_entry_dialog.h"
#include "ui/setting_form.h"
#include "win_test_util.h"

namespace {

struct Shown {
  std::wstring text, caption;
  UINT flags;
};
std::vector<Shown> gBoxes;

int RecordBox(HWND, const wchar_t* text, const wchar_t* caption, UINT flags) {
  gBoxes.push_back({text, caption, flags});
  return IDOK;
}

bool Topmost(HWND w) { return (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

class AppEntryDialog : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = SettingMessageBox;
    SettingMessageBox = RecordBox;
    gBoxes.clear();
    savedList_ = Setting.WheelAppList;
    Setting.WheelAppList = {TACFAppList{}, {L"Foo", dmClassExact, L"FooWnd", 0, 0}, {L"Bar", dmCaptionPart, L"Bar", 1, 1}};
    owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 300, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  void TearDown() override {
    SettingMessageBox = saved_;
    Setting.WheelAppList = savedList_;
    DestroyWindow(owner_);
  }
  HWND owner_ = nullptr;
  TMessageBoxFn saved_ = nullptr;
  std::vector<TACFAppList> savedList_;
};

}  // namespace

TEST_F(AppEntryDialog, EntryChecksShowTheirMessageAndFocusTheField) {
  TMV_SettingSubF f(owner_, 0);
  ShowWindow(f.Handle(), SW_SHOW);
  struct Step {
    const wchar_t* name;
    int mode;
    const wchar_t* disc;
    int v, h;
    const wchar_t* msg;
    HWND focus;
  } steps[] = {
      {L"  ", -1, L"", -1, -1, L"アプリケーション名を入力してください。", f.edtAppName.Handle()},
      {L"New", -1, L"", -1, -1, L"識別方法を選択してください。", f.cmbDiscMode.Handle()},
      {L"New", 1, L" ", -1, -1, L"クラス名／キャプション名を指定してください。", f.btnDiscName.Handle()},
      {L"New", 1, L"NewWnd", -1, -1, L"実現方法(縦)を選択してください。", f.cmbMethodV.Handle()},
      {L"New", 1, L"NewWnd", 0, -1, L"実現方法(横)を選択してください。", f.cmbMethodH.Handle()},
      {L"Bar", 1, L"NewWnd", 0, 0, L"すでに同じアプリケーション名が登録されています。", f.edtAppName.Handle()},
      {L"New", 1, L"FooWnd", 0, 0, L"すでに同じクラス名／キャプション名が登録されています。", f.btnDiscName.Handle()},
  };
  for (const Step& s : steps) {
    gBoxes.clear();
    SetFocus(f.btnEntry.Handle());
    f.edtAppName.SetText(s.name);
    f.cmbDiscMode.SetItemIndex(s.mode);
    f.edtDiscName.SetText(s.disc);
    f.cmbMethodV.SetItemIndex(s.v);
    f.cmbMethodH.SetItemIndex(s.h);
    f.btnEntry.Click();
    ASSERT_EQ(gBoxes.size(), 1u) << s.msg;
    EXPECT_EQ(gBoxes[0].text, s.msg);
    EXPECT_EQ(gBoxes[0].caption, L"Error");
    EXPECT_EQ(gBoxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(GetFocus(), s.focus) << s.msg;
    EXPECT_FALSE(f.Closed());
  }
  gBoxes.clear();
  f.edtAppName.SetText(L" New\tOne");
  f.edtDiscName.SetText(L"NewWnd");
  f.btnEntry.Click();
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_TRUE(f.Closed());
  EXPECT_EQ(EntryFromInput(f.Input()), (TACFAppList{L" New One", 1, L"NewWnd", 0, 0}));
}

TEST_F(AppEntryDialog, ModifyKeepsItsOwnNamesAndTheModeRuleEmptiesOnChange) {
  TMV_SettingSubF f(owner_, 2);
  f.Fill(Setting.WheelAppList[2]);
  EXPECT_EQ(f.edtDiscName.Text(), L"Bar");
  EXPECT_EQ(GetWindowLongPtrW(f.edtDiscName.Handle(), GWL_STYLE) & ES_READONLY, 0);  // a partial mode is typed
  f.btnEntry.Click();
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_TRUE(f.Closed());

  TMV_SettingSubF g(owner_, 2);
  g.Fill(Setting.WheelAppList[2]);
  g.cmbDiscMode.SetItemIndex(3);
  g.cmbDiscModeChange();  // the same mode again
  EXPECT_EQ(g.edtDiscName.Text(), L"Bar");
  g.cmbDiscMode.SetItemIndex(1);
  g.cmbDiscModeChange();
  EXPECT_EQ(g.edtDiscName.Text(), L"");
  g.cmbDiscMode.SetItemIndex(0);
  g.cmbDiscModeChange();
  EXPECT_NE(GetWindowLongPtrW(g.edtDiscName.Handle(), GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(AppEntryDialog, CountdownReadsTheWindowUnderThePointerAndEscapeCancels) {
  TMV_SettingSubF f(owner_, 0);
  ShowWindow(f.Handle(), SW_SHOW);
  f.btnDiscName.Click();  // no mode yet
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_EQ(gBoxes[0].text, L"識別方法を選択してください。");
  EXPECT_FALSE(f.Counting());

  // A target far from the dialog, with a TAB in its caption.
  HWND target = CreateWindowExW(WS_EX_TOPMOST, L"BUTTON", L"Doc\t1 - Viewer", WS_POPUP | WS_VISIBLE, 600, 400, 200,
                                100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(target, nullptr);
  PumpFor(100);
  f.cmbDiscMode.SetItemIndex(dmCaptionExact);
  f.cmbDiscModeChange();
  f.edtDiscName.SetText(L"before");
  f.btnDiscName.Click();
  ASSERT_TRUE(f.Counting());
  EXPECT_NE(f.MessageText().find(L"5秒後に情報を取得します。"), std::wstring::npos);
  EXPECT_TRUE(f.pnlMsg.Visible());
  EXPECT_FALSE(IsWindowEnabled(f.pnlMain.Handle()));
  EXPECT_TRUE(Topmost(f.Handle()));
  EXPECT_TRUE(Topmost(owner_));
  f.FormKeyPress(VK_ESCAPE);
  EXPECT_FALSE(f.Counting());
  EXPECT_FALSE(f.Closed());
  EXPECT_EQ(f.edtDiscName.Text(), L"before");
  // Wine keeps WS_EX_TOPMOST on the owned dialog after HWND_NOTOPMOST (both
  // orders tried); the owner, lowered by the same call, shows it ran.
  EXPECT_FALSE(Topmost(owner_));
  EXPECT_FALSE(f.pnlMsg.Visible());

  f.btnDiscName.Click();
  SetCursorPos(700, 450);
  for (int s = 4; s >= 1; --s) {
    f.Timer1Timer();
    EXPECT_EQ(f.MessageText(), CountdownText(s));
  }
  f.Timer1Timer();
  EXPECT_FALSE(f.Counting());
  EXPECT_EQ(f.edtDiscName.Text(), L"Doc 1 - Viewer");
  EXPECT_TRUE(IsWindowEnabled(f.pnlMain.Handle()));
  EXPECT_FALSE(Topmost(owner_));
  EXPECT_EQ(GetFocus(), f.btnDiscName.Handle());

  f.cmbDiscMode.SetItemIndex(dmClassExact);
  f.cmbDiscModeChange();
  f.btnDiscName.Click();
  for (int s = 0; s < 5; ++s) f.Timer1Timer();
  EXPECT_EQ(f.edtDiscName.Text(), L"Button");
  DestroyWindow(target);

  f.FormKeyPress(VK_ESCAPE);  // not counting: closes
  EXPECT_TRUE(f.Closed());
}

namespace {

RECT ClientRectOf(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  return r;
}

// A control's place in the dialog's client area.
RECT PlaceOf(HWND dialog, HWND c) {
  RECT r{};
  GetWindowRect(c, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

TEST_F(AppEntryDialog, FollowsAResolutionChangeEvenWhileCounting) {
  TMV_SettingSubF f(owner_, 0, 96);
  ShowWindow(f.Handle(), SW_SHOW);
  EXPECT_EQ(ClientRectOf(f.Handle()).right, 404);
  EXPECT_EQ(ClientRectOf(f.Handle()).bottom, 156);
  f.cmbDiscMode.SetItemIndex(0);
  f.btnDiscNameClick();
  ASSERT_TRUE(f.Counting());
  const RECT panel96 = PlaceOf(f.Handle(), f.pnlMsg.Handle());

  // The monitor goes to 150 %: the system suggests a place and size.
  RECT suggested{};
  GetWindowRect(f.Handle(), &suggested);
  suggested.right = suggested.left + 620;
  suggested.bottom = suggested.top + 280;
  SendMessageW(f.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(f.Dpi(), 144);
  EXPECT_EQ(ClientRectOf(f.Handle()).right, 606);
  EXPECT_EQ(ClientRectOf(f.Handle()).bottom, 234);
  const RECT edit = PlaceOf(f.Handle(), f.edtAppName.Handle());
  EXPECT_EQ(edit.left, 210);
  EXPECT_EQ(edit.top, 12);
  EXPECT_EQ(edit.right - edit.left, 384);
  const RECT cancel = PlaceOf(f.Handle(), f.btnCancel.Handle());
  EXPECT_EQ(cancel.right, 594);
  EXPECT_EQ(cancel.bottom, 221);  // 147 × 1.5, rounded
  // The text grows with it: the font is 18 pixels high now.
  LOGFONTW lf{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(f.edtAppName.Handle(), WM_GETFONT, 0, 0)), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -18);

  // The countdown's panel stays in the middle, larger.
  const RECT panel = PlaceOf(f.Handle(), f.pnlMsg.Handle());
  EXPECT_GT(panel.right - panel.left, panel96.right - panel96.left);
  EXPECT_NEAR((panel.left + panel.right) / 2, 303, 1);
  EXPECT_NEAR((panel.top + panel.bottom) / 2, 117, 1);
  EXPECT_TRUE(IsWindowVisible(f.pnlMsg.Handle()));
  f.FormKeyPress(VK_ESCAPE);
  EXPECT_FALSE(f.Counting());
}

TEST_F(AppEntryDialog, TheCountdownMessageIsRed) {
  TMV_SettingSubF f(owner_, 0, 96);
  // The label asks its own parent, the message panel, for its colours.
  HDC dc = CreateCompatibleDC(nullptr);
  SendMessageW(f.pnlMsg.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(f.lblMsg.Handle()));
  EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
  DeleteDC(dc);
}

// The kinds by program file name: listed after the four others, filled in
// and read back as their own values, typed or picked from a window.
TEST_F(AppEntryDialog, FileNameKindsAreOfferedFilledAndPicked) {
  TMV_SettingSubF f(owner_, 0);
  ShowWindow(f.Handle(), SW_SHOW);
  HWND combo = f.cmbDiscMode.Handle();
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 6);
  wchar_t item[64]{};
  SendMessageW(combo, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(item));
  EXPECT_STREQ(item, L"ファイル名-完全");
  SendMessageW(combo, CB_GETLBTEXT, 5, reinterpret_cast<LPARAM>(item));
  EXPECT_STREQ(item, L"ファイル名-曖昧");

  f.Fill({L"Pad", dmFilePart, L"pad", 1, 0});
  EXPECT_EQ(f.cmbDiscMode.ItemIndex(), 5);
  EXPECT_EQ(f.Input().DiscMode, dmFilePart);
  EXPECT_EQ(GetWindowLongPtrW(f.edtDiscName.Handle(), GWL_STYLE) & ES_READONLY, 0);  // file names may be typed

  // Picked over a window of this program: its own file name.
  HWND target = CreateWindowExW(WS_EX_TOPMOST, L"BUTTON", L"target", WS_POPUP | WS_VISIBLE, 600, 400, 200, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(target, nullptr);
  PumpFor(100);
  f.cmbDiscMode.SetItemIndex(4);
  f.cmbDiscModeChange();
  EXPECT_EQ(f.Input().DiscMode, dmFileExact);
  f.btnDiscName.Click();
  SetCursorPos(700, 450);
  for (int s = 0; s < 5; ++s) f.Timer1Timer();
  wchar_t path[MAX_PATH]{};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring own(path);
  EXPECT_EQ(f.edtDiscName.Text(), own.substr(own.find_last_of(L"\\/") + 1));
  DestroyWindow(target);
}
