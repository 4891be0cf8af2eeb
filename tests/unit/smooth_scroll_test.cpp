// Wheel mode finer than a notch: the arithmetic on its own, then whole
// wheel-mode cycles through the engine with the clock moved by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine_world.h"
#include "hooks/smooth_scroll.h"
#include "hooks/wheel_machine.h"
#include "ring_items.h"

namespace {

TEST(SmoothUnits, TheTotalOverAPathIsItsShareWithinOneUnit) {
  struct Case {
    const char* name;
    std::int32_t perNotch;
    std::vector<std::int32_t> moves;
    std::int32_t gain = kGainOne;
  };
  const auto repeat = [](std::vector<std::int32_t> part, int times) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
    return out;
  };
  const auto legs = [](std::vector<std::int32_t> a, const std::vector<std::int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"400 single pixels at 25", 25, repeat({1}, 400)},
      {"the other sign", 25, repeat({-1}, 400)},
      {"a reversed axis", -25, repeat({1}, 400)},
      {"uneven moves at 7", 7, repeat({3, 7, 1, 9, 2}, 20)},
      {"uneven moves against -7", -7, repeat({-3, -7, -1, -9, -2}, 20)},
      {"one reversal", 7, legs(repeat({1}, 10), repeat({-1}, 4))},
      {"one reversal, the other way", 25, legs(repeat({-2}, 13), repeat({3}, 5))},
      {"one long move", 3, {500}},
      {"four times the gain", 25, repeat({1}, 100), 4 * kGainOne},
      {"a gain of 1.5", 9, repeat({2, 5}, 30), kGainOne * 3 / 2},
  };
  for (const Case& c : cases) {
    TSmoothAxis axis;
    long long total = 0, pixels = 0;
    for (std::int32_t m : c.moves) {
      total += SmoothUnits(axis, m, c.perNotch, c.gain);
      pixels += m;
    }
    const double exact = static_cast<double>(pixels) * 120 * c.gain / kGainOne / c.perNotch;
    EXPECT_LT(std::fabs(static_cast<double>(total) - exact), 1.0) << c.name << ": " << total << " for " << exact;
  }
}

// At the default 25 pixels a notch one pixel is 4.8 units: the 0.8 carried
// makes every fifth pixel worth 5. A turn starts over, as the notch count does.
TEST(SmoothUnits, TheRestCarriesUntilTheDirectionTurns) {
  TSmoothAxis a;
  std::vector<std::int32_t> got;
  for (std::int32_t m : {1, 1, 1, 1, 1, -1, -1, 0, -1}) got.push_back(SmoothUnits(a, m, 25));
  EXPECT_EQ(got, (std::vector<std::int32_t>{4, 5, 5, 5, 5, -4, -5, 0, -5}));
}

TEST(SmoothUnits, WholeNotchesAddTheUnitsUpTo120) {
  TSmoothAxis a;
  std::vector<std::int32_t> got;
  for (std::int32_t u : {50, 50, 50, 200, -30, -100, -100}) got.push_back(WholeNotchUnits(a, u));
  // 150: a notch, 30 kept; 230: a notch, 110 kept; the turn drops them; -130: a notch, -10 kept.
  EXPECT_EQ(got, (std::vector<std::int32_t>{0, 0, 120, 120, 0, -120, 0}));
}

TEST(AccelGain, MonotoneBoundedAndLinearWhenOff) {
  const std::int32_t top[] = {kGainOne, 2 * kGainOne, 4 * kGainOne};
  for (std::int32_t accel = 0; accel <= 2; ++accel) {
    std::int32_t last = 0;
    for (std::int64_t pps = 0; pps <= 20000; pps += 25) {
      const std::int32_t g = AccelGain(accel, pps);
      EXPECT_GE(g, last) << "accel " << accel << " at " << pps;
      EXPECT_GE(g, kGainOne);
      EXPECT_LE(g, top[accel]);
      if (accel > 0) EXPECT_GE(g, AccelGain(accel - 1, pps));
      last = g;
    }
    EXPECT_EQ(AccelGain(accel, 100), kGainOne) << "a slow scroll is never scaled";
    EXPECT_EQ(AccelGain(accel, 20000), top[accel]) << "a flick reaches the top";
  }
  EXPECT_EQ(AccelGain(7, 20000), kGainOne);  // an unknown setting is off
  // Accel off scales nothing, so the units are the plain share.
  TSmoothAxis a;
  EXPECT_EQ(SmoothUnits(a, 50, 25, AccelGain(0, 1000000)), 240);
}

TEST(AccelGain, SpeedIsPixelsOverTheMovesIntervalWithinItsBounds) {
  EXPECT_EQ(MoveSpeed(8, 8000), 1000);
  EXPECT_EQ(MoveSpeed(-8, 8000), 1000);
  EXPECT_EQ(MoveSpeed(8, 0), 2000) << "moves handled together count as 4 ms apart";
  EXPECT_EQ(MoveSpeed(8, 3'000'000), 160) << "after a pause, as 50 ms";
}

// Whole cycles: each move 1 ms after the last, the program's loop after each
// move and the sender right after it, as a waiting sender would be. The
// sender's naps here leave the clock where it is: an item held for its
// axis's gap waits for a pass at a later millisecond, where a nap would end.
class SmoothWheel : public ::testing::Test, public EngineWorld {
 protected:
  void SetUp() override {
    Start();
    Setting.WheelSmooth = 1;
  }
  // One injected event, when it went out; fine: from a fine ring item.
  struct Sent {
    std::int64_t us;
    std::int32_t kind, value;
    bool fine;
  };
  // Moves by (dx, dy) `count` times, 1 ms apart; returns what was injected.
  std::vector<Sent> Moves(int count, std::int32_t dx, std::int32_t dy) {
    std::vector<Sent> sent;
    for (int i = 0; i < count; ++i) {
      fake::NowUs += 1000;
      MoveBy(dx, dy);
      RunLoop();
      Take(sent);
    }
    return sent;
  }
  // No more moves: time runs on in 1 ms steps, the sender looking each
  // step and the smooth timer firing every 10 ms while it runs, until
  // nothing waits.
  void LetTimeRun(std::vector<Sent>& sent) {
    for (int ms = 1; ms <= 200; ++ms) {
      const bool timer = fake::Timers[plat::MainTimer::Smooth].running;
      if (!timer && QueueWriteIndex == QueueReadIndex) break;
      fake::NowUs += 1000;
      if (timer && ms % 10 == 0) tmSmoothTimer();
      Take(sent);
    }
  }
  void Take(std::vector<Sent>& sent) {
    for (int pass = 0; pass < 10 && QueueWriteIndex != QueueReadIndex; ++pass) {
      const std::int32_t before = QueueReadIndex;
      const bool fine = InputQueue[NextQueueIndex(before)].Fine;
      SenderPassAndReplay();
      for (const auto& call : fake::Injections)
        for (const plat::MouseInput& in : call.inputs)
          if (in.Flags == codes::kFlagWheel || in.Flags == codes::kFlagHWheel)
            sent.push_back({fake::NowUs, in.Flags == codes::kFlagWheel ? qkWheel : qkHWheel,
                            static_cast<std::int32_t>(in.Data), fine});
      if (QueueReadIndex == before) break;  // held for its gap
    }
  }
  int Total(const char* prefix) const {
    int total = 0;
    const std::string p = prefix;
    for (const auto& line : appLog)
      if (line.rfind(p, 0) == 0) total += std::stoi(line.substr(p.size()));
    return total;
  }
  bool AllWhole() const {
    for (const auto& line : appLog)
      if (line.find("wheel") != std::string::npos && std::abs(std::stoi(line.substr(line.find(' ') + 1))) % 120 != 0)
        return false;
    return true;
  }
};

TEST_F(SmoothWheel, FineUnitsReachTheApplicationOneEventPerAxisPer4MsAddingUpToThePath) {
  EnterWheelMode();
  // 100 pixels up and to the left: 480 units each way at 25 pixels a notch.
  std::vector<Sent> sent = Moves(100, -1, -1);
  LetTimeRun(sent);
  Settle();
  EXPECT_EQ(Total("wheel "), 480);
  EXPECT_EQ(Total("hwheel "), -480);  // moving left scrolls left
  std::int64_t last[2] = {-1'000'000, -1'000'000};
  for (const Sent& s : sent) {
    ASSERT_TRUE(s.fine);
    EXPECT_LT(std::abs(s.value), 120);
    std::int64_t& l = last[s.kind == qkWheel ? 0 : 1];
    EXPECT_GE(s.us - l, kSmoothGapUs) << "two events of one axis within 4 ms";
    l = s.us;
  }
  EXPECT_LE(sent.size(), 2u * (100 / 4 + 2));
  EXPECT_TRUE(problems.empty());
}

TEST_F(SmoothWheel, WhatWaitsAtTheEndOfWheelModeStillArrives) {
  EnterWheelMode();
  std::vector<Sent> sent = Moves(2, 0, -1);  // the second move's units wait for the gap
  Click(WheelButton());
  EXPECT_EQ(WheelState, wsIdle);
  LetTimeRun(sent);
  Settle();
  EXPECT_EQ(Total("wheel "), 9);  // 4.8 + 4.8 units, the 0.6 below a unit dropped
  EXPECT_FALSE(fake::Timers[plat::MainTimer::Smooth].running);
}

TEST_F(SmoothWheel, OverTheAnchorWindowThePostedWheelCarriesTheFineDelta) {
  EnterWheelMode();
  fake::CursorAlpha = plat::cwAnchor;
  fake::WindowUnderPointer = fake::CursorWnd;
  const std::size_t before = fake::Messages.size();
  std::vector<Sent> sent = Moves(20, 0, -1);
  LetTimeRun(sent);
  EXPECT_TRUE(sent.empty()) << "nothing injected over the anchor window";
  int total = 0, posts = 0;
  for (std::size_t i = before; i < fake::Messages.size(); ++i) {
    const fake::Message& m = fake::Messages[i];
    if (m.msg != codes::kWheel) continue;
    EXPECT_EQ(m.wnd, target);
    const auto delta = static_cast<std::int16_t>(m.wParam >> 16);
    EXPECT_LT(std::abs(delta), 120);
    EXPECT_EQ(m.wParam & 0xFFFF, 0u);
    total += delta;
    ++posts;
  }
  EXPECT_EQ(total, 96);
  EXPECT_LE(posts, 20 / 4 + 2);
}

// What only takes whole steps gets whole steps: an entry that asks for
// notches, the scroll-bar method, and notch mode with the speed curve on.
TEST_F(SmoothWheel, WholeStepsWhereFineOnesDoNotFit) {
  struct Case {
    const char* name;
    int smooth, accel, method;
    bool entry;
  };
  const Case cases[] = {
      {"the entry's fallback", 1, 0, smWheel, true},
      {"notches with the curve on", 0, 1, smWheel, false},
      {"the scroll-bar method", 1, 0, smScrollBar, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Setting.WheelSmooth = c.smooth;
    Setting.WheelAccel = c.accel;
    Setting.WheelMethodV = Setting.WheelMethodH = c.method;
    WheelScrollLines = 3;
    if (c.entry) Setting.WheelAppList.push_back({L"Old", dmClassExact, L"Target", smWheel, smWheel, true});
    EnterWheelMode();
    const std::size_t before = fake::Messages.size();
    std::vector<Sent> sent = Moves(110, 0, -1);  // 528 units: four notches and 48 left over
    LetTimeRun(sent);
    Settle();
    for (const Sent& s : sent) EXPECT_FALSE(s.fine);
    EXPECT_TRUE(AllWhole());
    int scrolls = 0;
    for (std::size_t i = before; i < fake::Messages.size(); ++i)
      scrolls += fake::Messages[i].msg == codes::kVScroll && fake::Messages[i].wParam == 0;
    EXPECT_EQ(c.method == smScrollBar ? scrolls : Total("wheel "), c.method == smScrollBar ? 4 * 3 : 480);
  }
}

TEST_F(SmoothWheel, NothingBelowANotchIsCarriedIntoTheNextWheelMode) {
  Setting.WheelAppList.push_back({L"Old", dmClassExact, L"Target", smWheel, smWheel, true});
  EnterWheelMode();
  Moves(20, 0, -1);  // 96 units: no notch yet
  Click(WheelButton());
  EnterWheelMode();
  std::vector<Sent> sent = Moves(10, 0, -1);  // 48 more; together they would make one
  LetTimeRun(sent);
  Settle();
  EXPECT_EQ(Total("wheel "), 0);
}

// A flick moves further than a slow scroll over the same pixels.
TEST_F(SmoothWheel, AFlickScrollsFurtherWithTheCurve) {
  auto scroll = [&](int accel, std::int32_t pixelsPerMove) {
    Start();
    Setting.WheelSmooth = 1;
    Setting.WheelAccel = accel;
    EnterWheelMode();
    std::vector<Sent> sent = Moves(200 / pixelsPerMove, 0, -pixelsPerMove);
    LetTimeRun(sent);
    Settle();
    return Total("wheel ");
  };
  EXPECT_EQ(scroll(0, 1), 960);
  EXPECT_EQ(scroll(0, 10), 960);  // linear: speed does not matter
  EXPECT_EQ(scroll(2, 1), 960);   // 0.25 px/ms: below the curve
  // 2.5 px/ms: the top, but for the first move, which follows a pause.
  const int light = scroll(1, 10), strong = scroll(2, 10);
  EXPECT_EQ(light, (19 * 2 + 1) * 48);
  EXPECT_EQ(strong, (19 * 4 + 1) * 48);
  EXPECT_LE(strong, 960 * 4);
}

// A 1,000 Hz mouse in wheel mode with the sender passing every 30 ms: the
// ring's wheel slots run out between passes, and what did not fit waits in
// the axis, added to its next event; at the end everything owed arrived.
TEST_F(SmoothWheel, AtAThousandHertzNothingIsDroppedAndEverythingArrives) {
  for (int pixelsPerMs : {1, 3}) {
    SCOPED_TRACE(pixelsPerMs);
    Start();
    Setting.WheelSmooth = 1;
    EnterWheelMode();
    long v = 0, h = 0, events = 0;
    const auto pass = [&] {
      fake::Injections.clear();
      SenderPass();
      for (const auto& call : fake::Injections)
        for (const plat::MouseInput& in : call.inputs) {
          (in.Flags == codes::kFlagWheel ? v : h) += in.Data;
          ++events;
        }
    };
    for (int ms = 1; ms <= 3000; ++ms) {
      fake::NowUs += 1000;
      MoveBy(-pixelsPerMs, -pixelsPerMs);
      RunLoop();
      if (ms % 10 == 0 && fake::Timers[plat::MainTimer::Smooth].running) tmSmoothTimer();
      if (ms % 30 == 0) pass();
    }
    for (int i = 0; i < 50; ++i) {
      fake::NowUs += 10000;
      if (fake::Timers[plat::MainTimer::Smooth].running) tmSmoothTimer();
      pass();
    }
    EXPECT_EQ(QueueDropped, 0u);
    EXPECT_GT(Ring.Deferred, 0u) << "the case meant to fill the ring's wheel slots did not";
    EXPECT_EQ(v, 3000L * pixelsPerMs * 120 / 25);
    EXPECT_EQ(h, -3000L * pixelsPerMs * 120 / 25);
    EXPECT_LE(events, 2L * 3000 / 4 + 4) << "at most one event per axis per 4 ms";
  }
}

}  // namespace
