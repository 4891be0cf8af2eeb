#include <gtest/gtest.h>

#include "fake_window.h"
#include "overlays/logic/cursor_state.h"
#include "overlays/logic/idle_countdown.h"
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

namespace {

// tmCursorHide as the program runs it: set for the moment, fired by hand.
class IdleMoment : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::ResetWindows();
    ResetCursorState();
    Setting = DefaultSetting();
    Setting.CursorHideTime = 3;
    fake::NowMs = 100000;
  }
  static const fake::TimerState& Timer() { return fake::Timers[plat::MainTimer::CursorHide]; }
  static void FireAt(std::uint32_t ms) {
    fake::NowMs = ms;
    ASSERT_TRUE(Timer().running) << "fired while not set";
    CursorHideTimer();
  }
};

TEST_F(IdleMoment, HidesAtItsMomentAndActivityMovesTheMoment) {
  StartIdleCountdown();
  EXPECT_EQ(Timer().interval, 3000u);
  fake::NowMs = 101500;
  RestartIdleCountdown();  // a move: only the time is written
  EXPECT_EQ(Timer().starts, 1u);
  FireAt(103000);
  EXPECT_FALSE(CursorAutoHidden);
  EXPECT_EQ(Timer().interval, 1500u);  // set again for the moment that moved
  FireAt(104500);
  EXPECT_TRUE(CursorAutoHidden);
  EXPECT_TRUE(CursorRefresh);
  EXPECT_FALSE(Timer().running);  // hidden: nothing fires until activity
  EXPECT_EQ(Timer().tag, -1);
  fake::NowMs = 110000;
  CursorAutoHidden = false;  // the move that shows it again
  RestartIdleCountdown();
  EXPECT_TRUE(Timer().running);
  EXPECT_EQ(Timer().interval, 3000u);
}

TEST_F(IdleMoment, AMoveOnlyTheTrackerSawCountsFromItsTime) {
  StartIdleCountdown();
  CursorHideRestartAt = 102000;
  CursorHideRestart = true;
  FireAt(103000);
  EXPECT_FALSE(CursorAutoHidden);
  EXPECT_EQ(Timer().interval, 2000u);
  FireAt(105000);
  EXPECT_TRUE(CursorAutoHidden);
}

TEST_F(IdleMoment, OffItIsSetForNoMomentUntilTheSettingChanges) {
  Setting.CursorHideTime = 0;
  StartIdleCountdown();
  EXPECT_TRUE(Timer().running);
  EXPECT_EQ(Timer().interval, 0u);  // never fires
  RestartIdleCountdown();
  EXPECT_EQ(Timer().interval, 0u);
  fake::NowMs = 120000;
  Setting.CursorHideTime = 2;
  IdleCountdownFollowSetting();
  EXPECT_EQ(Timer().interval, 2000u);
  FireAt(122000);
  EXPECT_TRUE(CursorAutoHidden);
}

}  // namespace
