// The tray menu, the left-click actions, the cleaning overlay and the
// Control Panel monitor, on a real main window.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

#include "hooks/hook_state.h"
#include "hooks/wheel_machine.h"
#include "platform/window.h"
#include "overlays/cursor_form.h"
#include "overlays/logic/cursor_state.h"
#include "platform/timers.h"
#include "platform/win32/thread.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "settings/system_params.h"
#include "shell/main_form.h"
#include "shell/test_seams.h"
#include "shell/reg_monitor.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"
#include "main_form_run.h"

namespace {

std::wstring MenuText(HMENU menu, UINT pos) {
  wchar_t buf[128]{};
  GetMenuStringW(menu, pos, buf, 128, MF_BYPOSITION);
  return buf;
}

// Whether the shell knows the main window's icon: changing nothing of an
// icon it does not have fails.
bool IconInShell(HWND w) {
  NOTIFYICONDATAW d{};
  d.cbSize = sizeof d;
  d.hWnd = w;
  d.uID = 1;
  d.uFlags = NIF_MESSAGE;
  d.uCallbackMessage = WM_TRAYNOTIFY;
  return Shell_NotifyIconW(NIM_MODIFY, &d) != FALSE;
}

// What a restarting shell does to every icon: forgets it, then broadcasts.
void ShellRestarts(HWND w) {
  NOTIFYICONDATAW d{};
  d.cbSize = sizeof d;
  d.hWnd = w;
  d.uID = 1;
  Shell_NotifyIconW(NIM_DELETE, &d);
  SendMessageW(w, TTrayIcon::TaskbarCreatedMessage(), 0, 0);
}

class ShellWin : public ::testing::Test {
 protected:
  void SetUp() override {
    TACFSetting s = DefaultSetting();
    s.TermHotKeyModi = MOD_CONTROL | MOD_ALT;
    s.TermHotKeyCode = 'Q';
    run_ = std::make_unique<MainFormRun>(L"\u30B7\u30A7\u30EB", s, L"MovalyShellTest");
    ASSERT_TRUE(run_->Saved());
    // A hotkey some other program of the session holds would be named in a
    // box after WM_SETTINGCLOSED; nobody here would answer it.
    savedBox_ = SettingMessageBox;
    SettingMessageBox = [](HWND, const wchar_t*, const wchar_t*, UINT) { return IDOK; };
    form_ = &run_->Form();
    form_->Create();
    ASSERT_FALSE(Application.Terminated());
  }
  void TearDown() override {
    form_ = nullptr;
    run_.reset();
    SettingMessageBox = savedBox_;
  }
  void TrayClick(UINT mouseMessage) {
    SendMessageW(form_->Handle(), WM_TRAYNOTIFY, 1, static_cast<LPARAM>(mouseMessage));
  }

  std::unique_ptr<MainFormRun> run_;
  TMV_MainF* form_ = nullptr;
  TMessageBoxFn savedBox_ = nullptr;
};

TEST_F(ShellWin, MenuCaptionsOrderAndBigCursorCheck) {
  HMENU menu = form_->PopupMenu1();
  ASSERT_EQ(GetMenuItemCount(menu), 6);
  EXPECT_EQ(MenuText(menu, 0), L"再初期化(&R)");
  EXPECT_EQ(MenuText(menu, 1), L"巨大マウスカーソル(&B)");
  EXPECT_EQ(MenuText(menu, 2), L"掃除(&C)");
  EXPECT_EQ(MenuText(menu, 3), L"設定(&S)");
  EXPECT_EQ(MenuText(menu, 4), L"管理者として再起動(&A)");
  EXPECT_EQ(MenuText(menu, 5), L"終了(&X)");
  HMENU cleaning = GetSubMenu(menu, 2);
  ASSERT_NE(cleaning, nullptr);
  ASSERT_EQ(GetMenuItemCount(cleaning), 2);
  EXPECT_EQ(MenuText(cleaning, 0), L"キーボード(&K)");
  EXPECT_EQ(MenuText(cleaning, 1), L"マウス／トラックボール(&M)");

  const bool before = BigCurOn;
  CursorKeyHidden = true;
  form_->RunMenuItem(popBigCursor);
  EXPECT_NE(BigCurOn.load(), before);
  EXPECT_EQ((GetMenuState(menu, popBigCursor, MF_BYCOMMAND) & MF_CHECKED) != 0, BigCurOn.load());
  EXPECT_FALSE(CursorKeyHidden);
  EXPECT_TRUE(CursorRefresh);
  form_->RunMenuItem(popBigCursor);
  EXPECT_EQ(BigCurOn.load(), before);
  EXPECT_EQ(GetMenuState(menu, popBigCursor, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(ShellWin, LeftClickActions) {
  // 0: nothing; 5: big cursor; 6: reset reinstalls the hooks.
  Setting.TrayLeftClick = 0;
  const bool big = BigCurOn;
  TrayClick(WM_LBUTTONUP);
  EXPECT_EQ(BigCurOn.load(), big);
  Setting.TrayLeftClick = 5;
  TrayClick(WM_LBUTTONUP);
  EXPECT_NE(BigCurOn.load(), big);
  TrayClick(WM_LBUTTONDOWN);  // only the release counts
  EXPECT_NE(BigCurOn.load(), big);
  form_->RunMenuItem(popBigCursor);

  Setting.TrayLeftClick = 6;
  TrayClick(WM_LBUTTONUP);
  EXPECT_NE(MouseHookHandle, 0u);
  EXPECT_NE(KeyboardHookHandle, 0u);

  // 2: the settings window takes the icon and the hotkeys while it is open.
  Setting.TrayLeftClick = 2;
  ASSERT_TRUE(form_->TrayIcon1.Visible());
  ASSERT_NE(TermHotKeyAtom, 0);
  TrayClick(WM_LBUTTONUP);
  ASSERT_NE(MV_SettingF, nullptr);
  PumpFor(50);
  EXPECT_FALSE(form_->TrayIcon1.Visible());
  EXPECT_EQ(TermHotKeyAtom, 0);
  SendMessageW(MV_SettingF->Handle(), WM_CLOSE, 0, 0);  // the close box
  PumpFor(50);  // closing gives them back
  EXPECT_EQ(MV_SettingF, nullptr);
  EXPECT_TRUE(form_->TrayIcon1.Visible());
  EXPECT_NE(TermHotKeyAtom, 0);

  // 7: exit.
  Setting.TrayLeftClick = 7;
  TrayClick(WM_LBUTTONUP);
  EXPECT_TRUE(Application.Terminated());
}

TEST_F(ShellWin, CleaningOverlayCoversEveryMonitorAndGoesAway) {
  for (int tag : {1, 2}) {
    form_->popCleaningClick(tag);
    EXPECT_EQ(CleaningMode, tag);
    EXPECT_EQ(MV_CursorF->AlphaBlendValue(), CursorFormCleaning);
    const RECT r = MV_CursorF->BoundsRect();
    EXPECT_EQ(r.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EXPECT_TRUE(MV_CursorF->CursorNone());
    // The screen itself is hit by the pointer, so its blank cursor is the
    // one that shows, not the cursor of the window below.
    const plat::Point corner{r.left + 3, r.top + 3};
    PumpFor(30);
    EXPECT_FALSE(GetWindowLongPtrW(MV_CursorF->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    EXPECT_EQ(plat::WindowAtPoint(corner), plat::CursorWindow());

    const auto& labels = form_->CleaningLabels();
    ASSERT_EQ(static_cast<int>(labels.size()), GetSystemMetrics(SM_CMONITORS));
    EXPECT_EQ(labels[0].name, L"lblCleaningMsg0");
    wchar_t text[128]{};
    GetWindowTextW(labels[0].wnd, text, 128);
    EXPECT_STREQ(text, tag == 1 ? L"掃除が終了したらクリックして下さい。" : L"掃除が終了したら何かキーを押下して下さい。");
    ExpectCentredOnItsMonitor(labels[0].wnd);

    const HWND first = labels[0].wnd;
    form_->popCleaningClick(0);
    EXPECT_EQ(CleaningMode, 0);
    EXPECT_TRUE(form_->CleaningLabels().empty());
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(MV_CursorF->AlphaBlendValue(), CursorFormParked);
    const RECT parked = MV_CursorF->BoundsRect();
    EXPECT_EQ(parked.right - parked.left, 1);
    // Afterwards nothing of it may catch a click.
    EXPECT_TRUE(GetWindowLongPtrW(MV_CursorF->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  }
}

TEST_F(ShellWin, SessionLockAndHotkeys) {
  HWND w = form_->Handle();
  SendMessageW(w, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0);
  EXPECT_TRUE(ForceSysCursor);
  EXPECT_FALSE(CurHidden);  // the defaults are in force while locked
  SendMessageW(w, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0);
  EXPECT_FALSE(ForceSysCursor);
  EXPECT_TRUE(CurHidden);  // blank until the tracker's next pass
  // Which then puts the proper cursors back: nothing hides the pointer here.
  for (DWORD start = GetTickCount(); CurHidden && GetTickCount() - start < 5000;) PumpFor(10);
  EXPECT_FALSE(CurHidden) << "the pointer stayed hidden after the unlock";
  SendMessageW(w, WM_WTSSESSION_CHANGE, WTS_SESSION_LOGON, 0);  // others change nothing
  EXPECT_FALSE(ForceSysCursor);

  // The suspend hotkey is registered only with a wheel button.
  Setting.WheelButton = 3;
  Setting.ChatChangeMode = 2;
  Setting.HookHotKeyModi = MOD_CONTROL | MOD_ALT;
  Setting.HookHotKeyCode = 'J';
  RegisterHotKeys(true);
  ASSERT_NE(HookHotKeyAtom, 0);
  SendMessageW(w, WM_HOTKEY, HookHotKeyAtom, 0);
  EXPECT_EQ(WheelButtonInForce(), 0);
  EXPECT_EQ(ChatModeInForce(), 0);
  SendMessageW(w, WM_HOTKEY, HookHotKeyAtom, 0);
  EXPECT_EQ(WheelButtonInForce(), 3);
  EXPECT_EQ(ChatModeInForce(), 2);

  // Unknown private messages are swallowed and change nothing.
  WheelState = wsArmed;
  EXPECT_EQ(SendMessageW(w, WM_APP, 7, 0), 0);
  EXPECT_EQ(SendMessageW(w, WM_APP, 5, 99), 0);
  EXPECT_EQ(WheelState, wsArmed);
  SendMessageW(w, WM_APP, 9, 0);
  EXPECT_EQ(WheelState, wsIdle);

  // A settings window closing while the program ends brings nothing back.
  RegisterHotKeys(false);
  Application.Terminate();
  SendMessageW(w, WM_SETTINGCLOSED, 0, 0);
  EXPECT_EQ(TermHotKeyAtom, 0);
}

// The icon comes back when the shell restarts; while the settings window
// has it hidden it stays away, and comes back to the new shell when the
// window closes.
TEST_F(ShellWin, TheTrayIconComesBackAfterTheShellRestarts) {
  const HWND w = form_->Handle();
  ASSERT_TRUE(IconInShell(w)) << "no icon after start-up";
  ShellRestarts(w);
  EXPECT_TRUE(IconInShell(w));

  form_->TrayIcon1.SetVisible(false);  // what opening the settings window does
  ASSERT_FALSE(IconInShell(w));
  ShellRestarts(w);
  EXPECT_FALSE(IconInShell(w)) << "shown while the settings window is open";
  SendMessageW(w, WM_SETTINGCLOSED, 0, 0);
  EXPECT_TRUE(IconInShell(w));
  EXPECT_TRUE(form_->TrayIcon1.Visible());
}

// The shipped wiring: the monitor thread, the synchronised restart of
// tmRegChange and its handler, through the real main window. A burst of
// changes under "\Control Panel" gives one refresh, 300 ms after the last.
TEST_F(ShellWin, ABurstOfControlPanelChangesGivesOneRefresh) {
  const HWND w = form_->Handle();
  const auto refreshes = [w] { return SendMessageW(w, WM_TESTQUERY, tcRegRefreshes, 0); };
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\MovalyWinTest", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The monitor's thread arms its notification some time after start (over
  // a second on a loaded machine with a new prefix); changes made before that
  // are never seen. Change a value until one refresh shows it is armed.
  LRESULT armed = refreshes();
  for (DWORD start = GetTickCount(), i = 100; refreshes() == armed && GetTickCount() - start < 10000; ++i) {
    RegSetValueExW(key, L"Warm", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i);
    for (DWORD t = GetTickCount(); refreshes() == armed && GetTickCount() - t < 2000;) PumpFor(5);
  }
  ASSERT_NE(refreshes(), armed) << "the registry monitor never saw a change";
  PumpFor(700);  // any refresh still due from the warm-up is over
  const LRESULT before = refreshes();
  DWORD lastChange = 0;
  for (DWORD i = 0; i < 10; ++i) {
    RegSetValueExW(key, L"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i);
    lastChange = GetTickCount();
    PumpFor(50);
    EXPECT_EQ(refreshes(), before) << "a refresh inside the burst, after change " << i;
  }
  DWORD refreshedAt = 0;
  for (DWORD start = GetTickCount(); GetTickCount() - start < 10000 && refreshedAt == 0;) {
    PumpFor(5);
    if (refreshes() != before) refreshedAt = GetTickCount();
  }
  // No second one follows: 700 ms is over twice the refresh's delay plus
  // the monitor's 100 ms poll.
  PumpFor(700);
  RegCloseKey(key);
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Control Panel\\MovalyWinTest");
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Control Panel\\MovalyWinTest");
  ASSERT_NE(refreshedAt, 0u) << "no refresh after the changes";
  EXPECT_EQ(refreshes(), before + 1);
  EXPECT_GE(refreshedAt - lastChange, 290u);
  PumpFor(700);  // the deletion's own refresh
}

}  // namespace

namespace {

// The hook's notice about a window of higher rights becomes a balloon from
// the tray icon, whole: the shell cuts what does not fit its fields.
TEST_F(ShellWin, NoticeOfAShieldedWindowIsABalloon) {
  EXPECT_LT(wcslen(kUnreachableNoticeTitle), 64u);
  EXPECT_LT(wcslen(kUnreachableNoticeText), 256u);
  ASSERT_TRUE(form_->TrayIcon1.Visible());
  EXPECT_TRUE(form_->ShowNotice(NOTICE_UNREACHABLE));
  EXPECT_FALSE(form_->ShowNotice(NOTICE_UNREACHABLE + 1));
  form_->TrayIcon1.SetVisible(false);  // the settings window has it
  EXPECT_FALSE(form_->ShowNotice(NOTICE_UNREACHABLE));
  // A notice the hidden icon could not show is asked for again.
  Wheel.UnreachableNoticed = true;
  SendMessageW(form_->Handle(), WM_APP, APP_NOTICE, NOTICE_UNREACHABLE);
  EXPECT_FALSE(Wheel.UnreachableNoticed);
  form_->TrayIcon1.SetVisible(true);
  Wheel.UnreachableNoticed = true;
  SendMessageW(form_->Handle(), WM_APP, APP_NOTICE, NOTICE_UNREACHABLE);
  EXPECT_TRUE(Wheel.UnreachableNoticed);
}

}  // namespace
