// Start-up and shut-down of the main window inside one test process.
#include <gtest/gtest.h>
#include <windows.h>

#include "hooks/engine_host.h"
#include "hooks/hook_state.h"
#include "overlays/big_cursor_form.h"
#include "overlays/cursor_form.h"
#include "overlays/cross_line_form.h"
#include "platform/overlay.h"
#include "platform/ini.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "shell/main_form.h"
#include "main_form_run.h"

namespace {

TEST(MainFormWin, ChangeFileExt) {
  struct Case { const wchar_t* path; const wchar_t* expected; };
  const Case cases[] = {
      {L"C:\\Tools\\Movaly.exe", L"C:\\Tools\\Movaly.ini"},
      {L"C:\\\u30C4\u30FC\u30EB.v2\\Movaly", L"C:\\\u30C4\u30FC\u30EB.v2\\Movaly.ini"},
      {L"C:\\a.b\\Movaly.tar.exe", L"C:\\a.b\\Movaly.tar.ini"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeFileExt(c.path, L".ini"), c.expected);
}

TEST(MainFormWin, StartsHiddenWithHooksAndHotkeysAndShutsDownClean) {
  TACFSetting s = DefaultSetting();
  s.TermHotKeyModi = MOD_CONTROL | MOD_ALT;
  s.TermHotKeyCode = 'Q';
  s.UseHookExW = true;
  s.CurInterval = 300;
  MainFormRun run(L"\u8D77\u52D5", s);
  ASSERT_TRUE(run.Saved());  // a settings file: no first-run box
  {
    TMV_MainF& form = run.Form();
    form.Create();
    ASSERT_FALSE(Application.Terminated());
    EXPECT_EQ(MainWndHandle, reinterpret_cast<std::uintptr_t>(form.Handle()));
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    EXPECT_TRUE(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_NE(MouseHookHandle, 0u);
    EXPECT_NE(KeyboardHookHandle, 0u);
    EXPECT_EQ(Setting.TermHotKeyCode, static_cast<std::uint32_t>('Q'));
    EXPECT_NE(TermHotKeyAtom, 0);
    EXPECT_TRUE(form.tmCursorHide.Enabled());
    EXPECT_FALSE(form.tmScroll.Enabled());
    EXPECT_FALSE(form.tmChat.Enabled());
    ASSERT_NE(MV_BigCurF, nullptr);
    EXPECT_NE(MV_CrossLineH, nullptr);
    EXPECT_NE(MV_CrossLineV, nullptr);
    ASSERT_TRUE(EngineHost.CrossLineShown);
    EXPECT_FALSE(EngineHost.CrossLineShown());

    // A Control Panel change rebuilds the magnified pictures at the new size.
    ASSERT_TRUE(WaitOverlayBuilds());
    const plat::Size before = plat::BigCursorPictureSize(0);
    Setting.BigCurExpRatio += 2;
    form.tmRegChange.SetEnabled(true);
    // Up to 20 s: the worker takes seconds on an emulated machine.
    for (int i = 0; i < 1000 && plat::BigCursorPictureSize(0) == before; ++i) PumpFor(20);
    EXPECT_EQ(plat::BigCursorPictureSize(0).Width, before.Width / (s.BigCurExpRatio + 2) * (s.BigCurExpRatio + 4));

    // A second copy (a process of its own, see the end-to-end scenario) finds the mutex.
    HANDLE other = CreateMutexW(nullptr, FALSE, L"MovalyTestInstance");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(other);

    // The emergency-exit hotkey asks the application to end.
    SendMessageW(form.Handle(), WM_HOTKEY, TermHotKeyAtom, 0);
    EXPECT_TRUE(Application.Terminated());

    const DWORD start = GetTickCount();
    form.Destroy();
    EXPECT_GE(GetTickCount() - start, 290u);  // the shut-down pause follows CursorInterval
    EXPECT_EQ(MouseHookHandle, 0u);
    EXPECT_EQ(KeyboardHookHandle, 0u);
    EXPECT_EQ(TermHotKeyAtom, 0);
    EXPECT_EQ(GlobalFindAtomW(L"MovalyTerminate"), 0);
    EXPECT_EQ(MV_BigCurF, nullptr);
    EXPECT_EQ(MV_CrossLineH, nullptr);
    EXPECT_EQ(MV_CrossLineV, nullptr);
  }
}

// Closing the main window (taskkill without /f, an uninstaller) ends the
// message loop and leaves the window for the shut-down that follows it.
TEST(MainFormWin, CloseEndsTheProgramThroughTheFullShutDown) {
  TACFSetting s = DefaultSetting();
  s.TermHotKeyModi = MOD_CONTROL | MOD_ALT;
  s.TermHotKeyCode = 'Q';
  MainFormRun run(L"\u9589\u3058\u308B", s);
  ASSERT_TRUE(run.Saved());
  {
    TMV_MainF& form = run.Form();
    form.Create();
    ASSERT_FALSE(Application.Terminated());
    ASSERT_NE(MouseHookHandle, 0u);

    // Logging off must not be vetoed.
    EXPECT_NE(SendMessageW(form.Handle(), WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_FALSE(Application.Terminated());

    ASSERT_TRUE(PostMessageW(form.Handle(), WM_CLOSE, 0, 0));
    Application.ProcessMessages();
    EXPECT_TRUE(Application.Terminated());
    EXPECT_TRUE(IsWindow(form.Handle()));

    form.Destroy();
    EXPECT_EQ(MouseHookHandle, 0u);
    EXPECT_EQ(KeyboardHookHandle, 0u);
    EXPECT_EQ(TermHotKeyAtom, 0);
  }
}

// With start-up at logon on, WinStartDelay holds the start back after the
// settings file is read: nothing is installed before it has passed. A lower
// bound only: a loaded machine can make the start later, never earlier.
TEST(MainFormWin, TheStartDelayComesBeforeTheHooks) {
  TACFSetting s = DefaultSetting();
  s.WinStartup = true;
  s.WinStartDelay = 2;
  MainFormRun run(L"\u9045\u5EF6", s);
  ASSERT_TRUE(run.Saved());
  {
    TMV_MainF& form = run.Form();
    const DWORD start = GetTickCount();
    form.Create();
    const DWORD took = GetTickCount() - start;
    ASSERT_FALSE(Application.Terminated());
    EXPECT_EQ(Setting.WinStartDelay, 2);
    EXPECT_NE(MouseHookHandle, 0u);
    EXPECT_GE(took, 1990u);  // GetTickCount steps by up to 16 ms
    RecordProperty("create_ms", static_cast<int>(took));
    Application.Terminate();
    form.Destroy();
  }
}

}  // namespace
