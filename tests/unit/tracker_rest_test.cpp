// When the cursor tracker may rest without looking, and the signal that
// wakes it: a feature the tracker serves that it let sleep would stop
// following the pointer; a lost wake would leave it asleep with work.
#include <gtest/gtest.h>

#include <functional>

#include "overlays/logic/cursor_state.h"
#include "overlays/logic/tracker_rest.h"
#include "platform/wake_signal.h"
#include "settings/key_condition.h"
#include "tracker_world.h"

namespace {

class TrackerRest : public TrackerWorld {};

TEST_F(TrackerRest, SleepsOnlyWhenNothingItServesIsOn) {
  struct Row {
    const char* name;
    std::function<void()> on;
    bool serves;
  };
  const Row rows[] = {
      {"defaults", [] {}, false},
      {"caret highlight only", [] { Setting.ImeCaret = true; }, false},
      {"IME marks", [] { Setting.ImeMark = true; }, true},
      {"big cursor", [] { BigCurOn = true; }, true},
      {"cross line on a lamp", [] { Setting.CursorCrossLine = kcCapsLock; }, true},
      {"cross line toggled", [] { CrossLineToggle = true; }, true},
      {"edge reversal", [] { Setting.CursorReverse = true; }, true},
      {"left-handed cursors", [] { Setting.CursorLeftHand = true; }, true},
      {"idle hiding", [] { Setting.CursorHideTime = 5; }, true},
      {"hidden by a key", [] { CursorKeyHidden = true; }, true},
      {"wheel-mode mark", [] { WheelStartMark = true; }, true},
      {"mark editor preview", [] { ImeMarkPreview = true; }, true},
  };
  for (const Row& r : rows) {
    SetUp();
    Tick();  // the first look: the state in force is known
    r.on();
    Tick();
    CursorRefresh = false;
    EXPECT_EQ(TrackerServes(t_), r.serves) << r.name;
    TearDown();
  }
}

TEST(WakeSignal, NoRequestIsLostBetweenTheLastLookAndTheWait) {
  static int woken = 0;
  woken = 0;
  TWakeSignal s;
  s.Wake = [] { ++woken; };
  s.Raise();  // while looking: no system call, but the next sleep is refused
  EXPECT_EQ(woken, 0);
  EXPECT_FALSE(s.BeginSleep());
  EXPECT_TRUE(s.Take());
  ASSERT_TRUE(s.BeginSleep());
  s.Raise();
  s.Raise();  // one wake for the sleep, however many requests
  EXPECT_EQ(woken, 1);
  EXPECT_TRUE(s.Take());
  EXPECT_FALSE(s.Take());
  // Pointer input counts only while the sleeper wants it.
  ASSERT_TRUE(s.BeginSleep());
  s.RaiseInput(true);
  EXPECT_EQ(woken, 1);
  EXPECT_EQ(s.Inputs.load(), 0u);
  s.Wanted = true;
  s.RaiseInput(false);
  EXPECT_EQ(woken, 2);
  EXPECT_EQ(s.Inputs.load(), 1u);
  EXPECT_EQ(s.Moves.load(), 0u);  // a click: no pointer to wait for
}

}  // namespace
