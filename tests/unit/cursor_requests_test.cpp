// The engine asks for cursor changes by raising flags and CursorRefresh; the
// tracker makes them happen on its next tick. These cases drive the real
// engine with a user's gestures and then let the tracker tick, and read what
// the system cursors show.
#include <gtest/gtest.h>

#include <string>

#include "shell/logic/idle_timer.h"
#include "tracker_world.h"

namespace {

constexpr std::int32_t kArrowId = 32512;

class CursorRequests : public TrackerWorld {
 protected:
  void SetUp() override {
    TrackerWorld::SetUp();
    Tick();  // settled at the start position
  }
  // What the arrow's system slot shows: "default", "mark", "blank" or "variant".
  std::string Shows() const {
    auto it = fake::Cursors.slots.find(kArrowId);
    if (it == fake::Cursors.slots.end()) return "default";
    const std::wstring& w = it->second.what;
    if (w.find(L"MARK") != std::wstring::npos) return "mark";
    if (w.find(L"NONE") != std::wstring::npos) return "blank";
    return "variant";
  }
};

TEST_F(CursorRequests, WheelModeCursorsComeAndGoWithinOneTick) {
  struct Row {
    std::int32_t mode;
    const char* inWheelMode;
  } rows[] = {{0, "default"}, {1, "mark"}, {2, "mark"}, {3, "blank"}};
  for (const Row& r : rows) {
    SetUp();
    Setting.WheelCursorMode = r.mode;
    world.PressWheelButton();
    world.HoldUntilArmed();
    Tick();
    EXPECT_EQ(Shows(), "mark") << "armed, mode " << r.mode;
    world.ReleaseIntoWheelMode();
    Tick();
    EXPECT_EQ(Shows(), "mark") << "entered, not yet scrolled, mode " << r.mode;
    world.MoveBy(0, 30);  // scrolls; the pointer stays at the anchor
    world.Settle();
    Tick();
    EXPECT_EQ(Shows(), r.inWheelMode) << "scrolling, mode " << r.mode;
    world.Click(codes::mbLeft);  // any click ends wheel mode
    world.Settle();
    Tick();
    EXPECT_EQ(Shows(), "default") << "after, mode " << r.mode;
  }
}

TEST_F(CursorRequests, TheMarkDoesNotStayAfterAnAbandonedStart) {
  world.PressWheelButton();
  world.HoldUntilArmed();
  Tick();
  ASSERT_EQ(Shows(), "mark");
  // Moving while armed gives the press back to the application as a drag.
  world.MoveBy(40, 0);
  world.Settle();
  Tick();
  world.Release(world.WheelButton());
  world.Settle();
  Tick();
  EXPECT_EQ(Shows(), "default");
  EXPECT_TRUE(world.problems.empty());
}

TEST_F(CursorRequests, IdleHidingTakesEffectAndMovementEndsIt) {
  Setting.CursorHideTime = 2;
  plat::TimerSetTag(plat::MainTimer::CursorHide, 2);
  for (int second = 0; second < 3; ++second) CursorHideTick();
  Tick();
  EXPECT_EQ(Shows(), "blank");
  world.MoveBy(1, 0);
  Tick();
  EXPECT_EQ(Shows(), "default");
  EXPECT_EQ(plat::TimerTag(plat::MainTimer::CursorHide), 2);
}

TEST_F(CursorRequests, SessionUnlockGetsTheProperCursorsBackWithinOneTick) {
  // What the main window does on lock and unlock.
  ForceSysCursor = true;
  set_.HideCursor(false);
  ForceSysCursor = false;
  set_.HideCursor(true);
  ASSERT_EQ(Shows(), "blank");
  Tick();
  EXPECT_EQ(Shows(), "default");
}

}  // namespace
