#include <gtest/gtest.h>

#include "fake_window.h"
#include "overlays/logic/cursor_state.h"
#include "settings/settings_file.h"
#include "shell/logic/idle_timer.h"

namespace {

using plat::MainTimer;

TEST(IdleTimer, HidesOnTheTickThatFindsZeroThenStops) {
  fake::ResetWindows();
  ResetCursorState();
  Setting = DefaultSetting();
  Setting.CursorHideTime = 3;
  fake::Timers[MainTimer::CursorHide].tag = 3;
  int hiddenAfter = 0;
  for (int tick = 1; tick <= 6 && !CursorAutoHidden; ++tick) {
    CursorHideTick();
    hiddenAfter = tick;
  }
  EXPECT_TRUE(CursorAutoHidden);
  EXPECT_EQ(hiddenAfter, 4);  // between 3 and 4 seconds after the restart
  EXPECT_EQ(fake::Timers[MainTimer::CursorHide].tag, -1);
  EXPECT_TRUE(CursorRefresh);
  CursorRefresh = false;
  CursorHideTick();  // not counting any more
  EXPECT_EQ(fake::Timers[MainTimer::CursorHide].tag, -1);
  EXPECT_FALSE(CursorRefresh);
}

TEST(IdleTimer, OffAndWheelMarkRules) {
  struct Case { int hideTime, cursorMode; bool markAfter, hidden; };
  const Case cases[] = {{0, 1, true, false}, {5, 1, false, true}, {5, 2, true, true}};
  for (const Case& c : cases) {
    fake::ResetWindows();
    ResetCursorState();
    Setting = DefaultSetting();
    Setting.CursorHideTime = c.hideTime;
    Setting.WheelCursorMode = c.cursorMode;
    WheelCursorMark = true;
    fake::Timers[MainTimer::CursorHide].tag = 0;
    CursorHideTick();
    EXPECT_EQ(CursorAutoHidden.load(), c.hidden) << c.hideTime << "/" << c.cursorMode;
    EXPECT_EQ(WheelCursorMark.load(), c.markAfter) << c.hideTime << "/" << c.cursorMode;
  }
}

}  // namespace
