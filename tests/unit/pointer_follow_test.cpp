// What a moving pointer may never lose, however cheaply the program follows
// it: every tick that finds the pointer moved brings each overlay shown to
// its new place (so nothing lags by more than one tick), and every event and
// every move the tracker sees starts the idle countdown over.
#include <gtest/gtest.h>

#include <vector>

#include "platform/timers.h"
#include "settings/key_condition.h"
#include "shell/logic/idle_timer.h"
#include "tracker_world.h"

namespace {

constexpr plat::CursorHandle kAppCursor = 0x7A0123;
constexpr plat::Point kHot{6, 4};

// The big cursor on with a single 48x48 picture.
void BigCursor() {
  BigCurOn = true;
  fake::Overlay.pictures[0] = {48, 48};
  Setting.BigCurHotPointX = kHot.x;
  Setting.BigCurHotPointY = kHot.y;
}

class PointerFollow : public TrackerWorld {
 protected:
  void SetUp() override {
    TrackerWorld::SetUp();
    Setting.CursorHideTime = 3;
  }
  // Ticks of the cursor-hide timer until it hides the cursor; 0 if it did not
  // within `most`.
  static int TicksUntilHidden(int most) {
    for (int n = 1; n <= most; ++n) {
      CursorHideTick();
      if (CursorAutoHidden) return n;
    }
    return 0;
  }
};

// A path with moves along one axis, along both, back and forth, and a jump.
const std::vector<plat::Point> kPath = {{510, 500}, {510, 530}, {470, 490}, {471, 490}, {300, 700}, {510, 500}};

TEST_F(PointerFollow, EveryTickThatSeesAMoveBringsTheOverlaysToThePointer) {
  struct Row {
    const char* name;
    void (*setUp)(PointerFollow&);
    bool big, lines;
    void (*afterFirstTick)() = nullptr;
  } rows[] = {
      {"big cursor", [](PointerFollow&) { BigCursor(); }, true, false},
      {"big cursor over an application's own cursor",
       [](PointerFollow&) {
         BigCursor();
         Setting.BigCurOrgCur = 3;
         fake::Cursors.pointer = kAppCursor;
       },
       true, false},
      {"cross lines toggled on", [](PointerFollow&) { CrossLineToggle = true; }, false, true},
      // The key's state is only read in the update: a move with Shift held
      // and nothing else changed must still reach it.
      {"cross lines while Shift is held",
       [](PointerFollow&) {
         Setting.CursorCrossLine = kcShiftHeld;
         fake::KeyStates[codes::VkShift] = fake::kHeld;
       },
       false, true},
      // A lamp another program switched on, with no request to the tracker:
      // the next move shows the lines.
      {"cross lines when the lamp came on unannounced",
       [](PointerFollow&) { Setting.CursorCrossLine = kcCapsLock; }, false, true,
       [] { fake::KeyStates[codes::VkCapital] = fake::kLamp; }},
      {"both",
       [](PointerFollow&) {
         BigCursor();
         Setting.CursorCrossLine = kcCapsLock;
         fake::KeyStates[codes::VkCapital] = fake::kLamp;
       },
       true, true},
  };
  for (const Row& r : rows) {
    SetUp();
    r.setUp(*this);
    ASSERT_TRUE(Tick()) << r.name;
    if (r.afterFirstTick) r.afterFirstTick();
    const int movesBefore = fake::Overlay.bigMoves;
    for (const plat::Point p : kPath) {
      fake::Cursor = p;
      ASSERT_TRUE(Tick()) << r.name;
      if (r.big) EXPECT_EQ(fake::Overlay.bigOrigin, (plat::Point{p.x - kHot.x, p.y - kHot.y})) << r.name;
      if (r.lines) {
        EXPECT_TRUE(fake::Overlay.crossShown) << r.name;
        EXPECT_EQ(fake::Overlay.crossAt, p) << r.name;
      }
    }
    if (r.big) EXPECT_EQ(fake::Overlay.bigMoves - movesBefore, static_cast<int>(kPath.size())) << r.name;
    EXPECT_FALSE(Tick()) << r.name << ": nothing moved since";
  }
}

// With nothing drawn at the pointer the tick may skip the update, but never
// what a move does besides the countdown: reversing the cursors at an edge,
// and ending a hiding.
TEST_F(PointerFollow, WithEverythingOffAMoveStillDoesWhatItMust) {
  Setting.CursorReverse = true;
  fake::Cursors.monitors = {{0, 0, 1024, 768}};
  ASSERT_TRUE(Tick());
  fake::Cursor = {1020, 300};  // into the right edge's band
  Tick();
  EXPECT_EQ(CurRevStatus & 1, 1) << "the cursors did not turn at the edge";

  SetUp();
  ASSERT_TRUE(Tick());
  CursorAutoHidden = true;
  CurHidden = true;
  fake::Cursor = {520, 500};  // an application moved it: no hook event
  Tick();
  EXPECT_FALSE(CursorAutoHidden) << "a move the tracker saw did not end the idle hiding";
}

TEST_F(PointerFollow, EveryHookEventStartsTheIdleCountdownOver) {
  using codes::TButton;
  struct Row {
    const char* name;
    void (*act)(EngineWorld&);
  } rows[] = {
      {"move", [](EngineWorld& w) { w.MoveBy(3, 0); }},
      {"left press", [](EngineWorld& w) { w.Press(codes::mbLeft); }},
      {"left release", [](EngineWorld& w) { w.Release(codes::mbLeft); }},
      {"right click", [](EngineWorld& w) { w.Click(codes::mbRight); }},
      {"X button click", [](EngineWorld& w) { w.Click(codes::mbX1); }},
      {"wheel", [](EngineWorld&) { MouseHookEngine({codes::kWheel, fake::Cursor, 120u << 16, 0, 0}); }},
      {"tilt", [](EngineWorld&) { MouseHookEngine({codes::kHWheel, fake::Cursor, 120u << 16, 0, 0}); }},
  };
  for (const Row& r : rows) {
    SetUp();
    Setting.WheelButton = 0;  // no wheel mode: every button passes straight on
    plat::TimerSetTag(plat::MainTimer::CursorHide, Setting.CursorHideTime);
    for (int n = 0; n < Setting.CursorHideTime; ++n) CursorHideTick();  // the next tick would hide
    ASSERT_FALSE(CursorAutoHidden) << r.name;
    r.act(world);
    EXPECT_EQ(TicksUntilHidden(10), Setting.CursorHideTime + 1) << r.name;
  }
}

TEST_F(PointerFollow, AMoveOnlyTheTrackerSawStartsTheIdleCountdownOver) {
  for (const bool bigCursor : {false, true}) {
    SetUp();
    if (bigCursor) BigCursor();
    ASSERT_TRUE(Tick());
    plat::TimerSetTag(plat::MainTimer::CursorHide, Setting.CursorHideTime);
    for (int n = 0; n < Setting.CursorHideTime; ++n) CursorHideTick();
    fake::Cursor = {fake::Cursor.x + 5, fake::Cursor.y};  // an application moved it: no hook event
    ASSERT_TRUE(Tick());
    EXPECT_EQ(TicksUntilHidden(10), Setting.CursorHideTime + 1) << (bigCursor ? "big cursor" : "everything off");
  }
}

}  // namespace
