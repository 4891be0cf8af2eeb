// The idle countdown with the real main window and its timer: the pointer
// hides CursorHideTime seconds after the last activity (not before, and
// within the second after), the timer is then off until activity sets it
// for the next moment, and activity meanwhile moves the moment.
#include <gtest/gtest.h>
#include <windows.h>

#include "main_form_run.h"
#include "overlays/logic/cursor_state.h"
#include "overlays/logic/idle_countdown.h"
#include "settings/settings_file.h"

namespace {

TEST(IdleCountdownWin, HidesAtItsMomentThenWaitsForActivity) {
  TACFSetting s = DefaultSetting();
  s.CursorHideTime = 1;
  MainFormRun run(L"\u5F85\u6A5F", s);
  ASSERT_TRUE(run.Saved());
  TMV_MainF& form = run.Form();
  const DWORD started = GetTickCount();
  form.Create();
  ASSERT_FALSE(Application.Terminated());
  // Activity half-way moves the moment.
  PumpFor(500);
  const DWORD restarted = GetTickCount();
  RestartIdleCountdown();
  ASSERT_TRUE(PumpUntil(4000, [] { return CursorAutoHidden.load(); }));
  const DWORD hiddenAfter = GetTickCount() - restarted;
  std::printf("hidden %lu ms after the last activity (start %lu ms before it)\n",
              static_cast<unsigned long>(hiddenAfter), static_cast<unsigned long>(restarted - started));
  EXPECT_GE(hiddenAfter, 990u);  // the tick count's own grain
  EXPECT_LT(hiddenAfter, 2000u);
  EXPECT_FALSE(form.tmCursorHide.Enabled()) << "a timer fires while the pointer is hidden";

  // The move that shows the pointer sets the timer for the next moment.
  CursorAutoHidden = false;
  RestartIdleCountdown();
  EXPECT_TRUE(form.tmCursorHide.Enabled());
  EXPECT_TRUE(PumpUntil(4000, [] { return CursorAutoHidden.load(); }));
  form.Destroy();
}

}  // namespace
