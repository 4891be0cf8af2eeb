/*
 * Checks how pointer moves are altered before they reach the applications: slowed by a divisor,
 * held to one axis, or replaced by single steps from the arrow keys. MoveTo() offers the engine a
 * target position; the engine either passes it or swallows it and places the fake cursor itself.
 * The remainders SlowAccX and SlowAccY, the axis origin and the cursor carry over from one move to
 * the next, so the order of moves within a test matters. Clearing fake::KeyStates is how the tests
 * switch a control off.
 */
#include "hook_fixture.h"
#include "hooks/motion_control.h"

namespace {

constexpr std::uint32_t VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_CAPITAL = 0x14, VK_NUMLOCK = 0x90,
                        VK_SCROLL = 0x91, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;

class MotionControl : public HookEngineTest {
 protected:
  void SetUp() override {
    HookEngineTest::SetUp();
    Setting.WheelButton = 3;
    UpdateButtonMessages();
    Setting.CursorSlowValue = 100;
  }
  // Adds its key to the map without replacing it, so SlowDownOn() and AxisOn() can be active
  // together.
  static void SlowDownOn() {
    Setting.CursorSlowDown = kcScrollLock;
    fake::KeyStates[VK_SCROLL] = fake::kLamp;
  }
  static void AxisOn() {
    Setting.CursorAjustKey = kcShiftHeld;
    fake::KeyStates[VK_SHIFT] = fake::kHeld;
  }
};

TEST_F(MotionControl, ConditionCodes) {
  struct Row {
    std::int32_t code;
    std::uint32_t vk;
    std::int16_t state;  // of vk
    bool active;
  };
  // Lock keys count by their lamp and modifiers by being held; the other state bit alone does
  // nothing. An unknown code such as 9 is simply inactive.
  const Row rows[] = {
      {kcNone, VK_SCROLL, fake::kLamp, false},
      {kcScrollLock, VK_SCROLL, fake::kLamp, true},
      {kcScrollLock, VK_SCROLL, fake::kHeld, false},  // held but the lamp is off
      {kcScrollLock, VK_CAPITAL, fake::kLamp, false},
      {kcCapsLock, VK_CAPITAL, fake::kLamp | fake::kHeld, true},
      {kcNumLock, VK_NUMLOCK, fake::kLamp, true},
      {kcNumLock, VK_NUMLOCK, 0, false},
      {kcShiftHeld, VK_SHIFT, fake::kHeld, true},
      {kcShiftHeld, VK_SHIFT, fake::kLamp, false},  // toggled, not held
      {kcShiftHeld, VK_CONTROL, fake::kHeld, false},
      {kcCtrlHeld, VK_CONTROL, fake::kHeld, true},
      {kcShiftTwice, VK_SHIFT, fake::kHeld, false},  // the gestures count only through the toggle
      {kcCtrlTwice, VK_CONTROL, fake::kHeld, false},
      {kcPause, 0x13, fake::kLamp, false},
      {9, VK_SCROLL, fake::kLamp, false},
  };
  for (const Row& r : rows) {
    // Replaces the whole map, so no key from an earlier row can satisfy the condition.
    fake::KeyStates = {{r.vk, r.state}};
    EXPECT_EQ(KeyConditionActive(r.code, false), r.active) << "code " << r.code << " vk " << r.vk;
  }
  fake::KeyStates.clear();
  // With the toggle on, the code no longer matters and no key needs to be down.
  for (std::int32_t code = 0; code <= 8; ++code) EXPECT_TRUE(KeyConditionActive(code, true)) << code;
}

TEST_F(MotionControl, SlowDownMovesOnePixelPerDivisor) {
  SlowDownOn();
  for (int i = 1; i < 100; ++i) {
    // A swallowed move leaves the cursor at 100, so asking for 101 again is a fresh movement of
    // one pixel each time. The remainder grows to 99, and the hundredth move turns it into one
    // step.
    ASSERT_EQ(MoveTo({101, 100}), TVerdict::Swallow) << i;
    ASSERT_EQ(fake::Cursor, (plat::Point{100, 100})) << i;
  }
  EXPECT_EQ(SlowAccX, 99);
  EXPECT_EQ(MoveTo({101, 100}), TVerdict::Swallow);
  EXPECT_EQ(fake::Cursor, (plat::Point{101, 100}));
  EXPECT_EQ(SlowAccX, 0);
  EXPECT_EQ(SlowAccY, 0);
}

TEST_F(MotionControl, SlowDownRemaindersKeepTheirSign) {
  SlowDownOn();
  struct Row {
    plat::Point delta;
    std::int32_t divisor;
    plat::Point moved, acc;
  };
  // The division cuts toward zero and the remainder takes the sign of the movement: -250 by 100 is
  // a step of -2 with -50 left over, not -3 with 50.
  const Row rows[] = {
      {{-250, 130}, 100, {-2, 1}, {-50, 30}},
      {{250, -130}, 100, {2, -1}, {50, -30}},
      {{-99, 0}, 100, {0, 0}, {-99, 0}},
      {{-100, 100}, 100, {-1, 1}, {0, 0}},
      {{35, -12}, 10, {3, -1}, {5, -2}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.delta.x << "," << r.delta.y << " / " << r.divisor);
    Setting.CursorSlowValue = r.divisor;
    // Whatever an earlier row left over would be added to this row's movement.
    SlowAccX = SlowAccY = 0;
    fake::Cursor = {500, 500};
    EXPECT_EQ(MoveTo({500 + r.delta.x, 500 + r.delta.y}), TVerdict::Swallow);
    EXPECT_EQ(fake::Cursor, (plat::Point{500 + r.moved.x, 500 + r.moved.y}));
    EXPECT_EQ((plat::Point{SlowAccX, SlowAccY}), r.acc);
  }
  // Opposite movement eats into the remainder before it moves the cursor.
  Setting.CursorSlowValue = 100;
  SlowAccX = SlowAccY = 0;
  fake::Cursor = {500, 500};
  // The first move leaves 60. The second is -90 from the unmoved cursor, and 60 - 90 = -30 is
  // still short of a full step.
  MoveTo({560, 500});
  MoveTo({410, 500});
  EXPECT_EQ(SlowAccX, -30);
  EXPECT_EQ(fake::Cursor, (plat::Point{500, 500}));

  // Switched off, the next move passes and the remainders are forgotten.
  fake::KeyStates.clear();
  EXPECT_EQ(MoveTo({503, 500}), TVerdict::Pass);
  EXPECT_EQ(SlowAccX, 0);
}

TEST_F(MotionControl, AxisCorrectionHoldsTheNearerAxis) {
  AxisOn();
  struct Row {
    plat::Point to, placed;
    TVerdict verdict;
  };
  // Distances are measured from the origin (100, 100), not from the last placed point, so the rows
  // can follow one another without a reset. (110, 103) is 10 across and 3 down, so y goes back to
  // 100. A target already on its axis needs no correction and passes.
  const Row rows[] = {
      {{110, 103}, {110, 100}, TVerdict::Swallow},
      {{103, 110}, {100, 110}, TVerdict::Swallow},
      {{105, 105}, {100, 105}, TVerdict::Swallow},  // a tie counts as vertical
      {{95, 105}, {100, 105}, TVerdict::Swallow},
      {{90, 100}, {90, 100}, TVerdict::Pass},  // already on the axis
      {{100, 60}, {100, 60}, TVerdict::Pass},
  };
  // The origin is where the cursor stood when the correction came on.
  EXPECT_EQ(MoveTo({100, 100}), TVerdict::Pass);
  ASSERT_TRUE(AxisLockActive);
  ASSERT_EQ(AxisOrigin, (plat::Point{100, 100}));
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.to.x << "," << r.to.y);
    EXPECT_EQ(MoveTo(r.to), r.verdict);
    EXPECT_EQ(fake::Cursor, r.placed);
  }
  EXPECT_EQ(AxisOrigin, (plat::Point{100, 100}));

  // Let go: the lock ends; the next activation takes a new origin.
  fake::KeyStates.clear();
  EXPECT_EQ(MoveTo({130, 70}), TVerdict::Pass);
  EXPECT_FALSE(AxisLockActive);
  AxisOn();
  // The new origin is the place the pointer is leaving, (130, 70), and not the target (131, 70).
  MoveTo({131, 70});
  EXPECT_EQ(AxisOrigin, (plat::Point{130, 70}));
}

TEST_F(MotionControl, AxisFollowsTheSlowedPoint) {
  SlowDownOn();
  AxisOn();
  Setting.CursorSlowValue = 10;
  // Raw, (139, 130) lies nearer the horizontal; slowed it is (103, 103), a
  // tie, so the vertical line wins.
  EXPECT_EQ(MoveTo({139, 130}), TVerdict::Swallow);
  EXPECT_EQ(fake::Cursor, (plat::Point{100, 103}));
  // The movement (39, 30) by 10 gives steps (3, 3) and remainders (9, 0). The axis then drops the
  // three pixels in x, but they are not returned to SlowAccX.
  EXPECT_EQ((plat::Point{SlowAccX, SlowAccY}), (plat::Point{9, 0}));
}

TEST_F(MotionControl, APressRestartsTheLineAtThePointer) {
  AxisOn();
  MoveTo({100, 100});
  MoveTo({150, 104});
  ASSERT_EQ(fake::Cursor, (plat::Point{150, 100}));
  EXPECT_EQ(Hook(LDOWN), TVerdict::Pass);
  EXPECT_EQ(AxisOrigin, (plat::Point{150, 100}));
  EXPECT_EQ(Hook(LUP), TVerdict::Pass);
  // From the new origin this is 2 across and 30 down, so x is held at 150. From the old one, (100,
  // 100), it would be 52 across, and y would have been held instead.
  MoveTo({152, 130});
  EXPECT_EQ(fake::Cursor, (plat::Point{150, 130}));

  // Without the lock a press leaves the origin alone.
  fake::KeyStates.clear();
  MoveTo({400, 400});
  Hook(RDOWN);
  EXPECT_EQ(AxisOrigin, (plat::Point{150, 100}));
}

TEST_F(MotionControl, OnlyIdleMovesAreControlled) {
  SlowDownOn();
  AxisOn();
  for (std::int32_t state : {wsWaitStart, wsWheel, wsCancelled}) {
    WheelState = state;
    // A marker value: it survives only if the move neither adds to the remainder nor clears it, as
    // a move with the slow-down off would.
    SlowAccX = 7;
    AxisLockActive = false;
    MouseHookEngine(Ev(MOVE, {180, 190}));
    EXPECT_EQ(SlowAccX, 7) << state;
    EXPECT_FALSE(AxisLockActive) << state;
  }
}

TEST_F(MotionControl, CursorKeysStepWithinTheDesktop) {
  // The desktop may start at negative coordinates. Its right and bottom edges are exclusive, so
  // 1919 and 1079 are the last positions the cursor can take.
  fake::Desktop = {-1280, -200, 1920, 1080};
  Setting.CursorKeyMove = true;
  SlowDownOn();
  struct Row {
    std::uint32_t vk;
    plat::Point from, to;
  };
  const Row rows[] = {
      {VK_LEFT, {10, 10}, {9, 10}},          {VK_RIGHT, {10, 10}, {11, 10}},
      {VK_UP, {10, 10}, {10, 9}},            {VK_DOWN, {10, 10}, {10, 11}},
      {VK_LEFT, {-1280, 5}, {-1280, 5}},     {VK_UP, {5, -200}, {5, -200}},
      {VK_RIGHT, {1919, 5}, {1919, 5}},      {VK_DOWN, {5, 1079}, {5, 1079}},
  };
  for (const Row& r : rows) {
    fake::Cursor = r.from;
    // At an edge the key is swallowed too, although the cursor has nowhere to go.
    EXPECT_EQ(CursorKeyStep(r.vk), TVerdict::Swallow) << r.vk;
    EXPECT_EQ(fake::Cursor, r.to) << r.vk << " from " << r.from.x << "," << r.from.y;
  }
  fake::Cursor = {10, 10};
  // Three reasons to pass: not an arrow key, slow-down off, setting off. The cursor check at the
  // end covers all three.
  EXPECT_EQ(CursorKeyStep(0x41), TVerdict::Pass);
  fake::KeyStates.clear();
  EXPECT_EQ(CursorKeyStep(VK_LEFT), TVerdict::Pass);
  SlowDownOn();
  Setting.CursorKeyMove = false;
  EXPECT_EQ(CursorKeyStep(VK_LEFT), TVerdict::Pass);
  EXPECT_EQ(fake::Cursor, (plat::Point{10, 10}));
}

}  // namespace
