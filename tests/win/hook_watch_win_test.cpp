// The main window finds hooks the system removed and installs them again,
// with real hooks and injected input under the running message loop; the
// suspend hotkey and a change of hook kind are not taken for removal.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

#include "hooks/hook_state.h"
#include "hooks/hook_watch.h"
#include "hooks/mouse_engine.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "shell/main_form.h"
#include "shell/test_seams.h"
#include "ui/setting_window.h"
#include "main_form_run.h"

namespace {

void Inject(DWORD flags, LONG dx = 0) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = dx;
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof in);
}

// A user moving the mouse back and forth, about 100 moves a second, for ms
// or until done() holds; the hooks are answered in between.
template <class Done>
bool MoveUntil(DWORD ms, Done done) {
  const DWORD start = GetTickCount();
  for (int i = 0; GetTickCount() - start < ms; ++i) {
    Inject(MOUSEEVENTF_MOVE, i % 2 ? 1 : -1);
    PumpFor(10);
    if (done()) return true;
  }
  return false;
}
void MoveFor(DWORD ms) { MoveUntil(ms, [] { return false; }); }

TEST(HookWatchWin, ADroppedHookIsInstalledAgainButSuspendAndAChangeOfKindAreNoRemoval) {
  TACFSetting s = DefaultSetting();
  s.WheelButton = 3;
  s.WheelStartTime = 50;
  MainFormRun run(L"\u30D5\u30C3\u30AF", s);
  ASSERT_TRUE(run.Saved());
  {
    TMV_MainF& form = run.Form();
    form.Create();
    ASSERT_FALSE(Application.Terminated());
    ASSERT_NE(MouseHookHandle, 0u);
    const auto reinstalls = [&] { return SendMessageW(form.Handle(), WM_HOOKWATCH, 0, 0); };

    // Twice the silence the watch allows, each time.
    const DWORD kWhile = 2 * kHookSilenceMs + kHookWatchPeriodMs;
    std::uint32_t calls = HookWatch.Calls;
    MoveFor(kWhile);
    ASSERT_GT(HookWatch.Calls - calls, 20u) << "injected moves do not reach the hook";
    EXPECT_EQ(reinstalls(), 0);

    ToggleHookSuspend();
    ASSERT_EQ(WheelButtonInForce(), 0);
    MoveFor(kWhile);
    EXPECT_EQ(reinstalls(), 0) << "suspended";
    ToggleHookSuspend();
    ASSERT_EQ(WheelButtonInForce(), 3);

    Setting.UseHookExW = !Setting.UseHookExW;
    ASSERT_TRUE(SettingHost.ReinstallHooks);
    SettingHost.ReinstallHooks();
    MoveFor(kWhile);
    EXPECT_EQ(reinstalls(), 0) << "after a change of hook kind";

    // Taken out the way the system drops a hook: no call any more, our
    // handle unchanged.
    const std::uintptr_t dropped = MouseHookHandle;
    EXPECT_EQ(SendMessageW(form.Handle(), WM_HOOKWATCH, 1, 0), 0);
    calls = HookWatch.Calls;
    MoveFor(200);
    ASSERT_EQ(HookWatch.Calls, calls) << "the seam did not take the hook out";
    ASSERT_EQ(MouseHookHandle, dropped);

    const DWORD start = GetTickCount();
    EXPECT_TRUE(MoveUntil(10000, [&] { return reinstalls() == 1; }));
    std::printf("hooks found removed and installed again %lu ms after they went (allowed silence %u ms)\n",
                GetTickCount() - start + 200, kHookSilenceMs);
    EXPECT_EQ(reinstalls(), 1);
    calls = HookWatch.Calls;
    MoveFor(300);
    EXPECT_GT(HookWatch.Calls, calls) << "the hook is not called again";

    // And the engine behind it acts: a middle press starts the wheel mode.
    Inject(MOUSEEVENTF_MIDDLEDOWN);
    PumpFor(50);
    EXPECT_EQ(WheelState, wsWaitStart);
    Inject(MOUSEEVENTF_MIDDLEUP);
    PumpFor(300);

    // Nothing more to find once the hooks are answered again.
    MoveFor(kWhile);
    EXPECT_EQ(reinstalls(), 1);
    form.Destroy();
  }
}

}  // namespace
