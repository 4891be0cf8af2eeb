#include <gtest/gtest.h>

#include "fake_window.h"
#include "hooks/engine_host.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/wheel_machine.h"
#include "settings/setting.h"

namespace {

using In = plat::MouseInput;

class InputRing : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::ResetWindows();
    QueueWriteIndex = QueueReadIndex = 0;
    WheelState = wsIdle;
    // Middle button as the wheel button.
    WheelBtnDownFlag = 0x20;
    WheelBtnUpFlag = 0x40;
    WheelBtnXButton = 0;
    hides = 0;
    EngineHost.HideCursorWindowSync = [] { ++hides; };
  }
  void TearDown() override { EngineHost.HideCursorWindowSync = nullptr; }
  // Every event injected, in order, flattened over the calls.
  std::vector<In> Injected() const {
    std::vector<In> all;
    for (const auto& call : fake::Injections) {
      EXPECT_EQ(call.extraInfo, InjectMarker);
      all.insert(all.end(), call.inputs.begin(), call.inputs.end());
    }
    return all;
  }
  static inline int hides = 0;
};

TEST_F(InputRing, HoldsOneLessThanItsSlotsAndWraps) {
  constexpr int kHeld = InputQueueSize - 1;
  for (int i = 0; i < InputQueueSize + 5; ++i) QueueInput(qkButton, 0x1000 + i);
  EXPECT_EQ(QueueWriteIndex, kHeld);  // the rest were dropped
  int passes = 0;
  while (SenderPass()) ++passes;
  EXPECT_EQ(passes, kHeld);
  ASSERT_EQ(Injected().size(), std::size_t(kHeld));
  EXPECT_EQ(Injected().back().Flags, std::uint32_t(0x1000 + kHeld - 1));

  // Across the wrap: the last slot is followed by slot 0.
  QueueWriteIndex = QueueReadIndex = InputQueueSize - 3;
  fake::Injections.clear();
  for (int i = 0; i < 5; ++i) QueueInput(qkButton, 0x100 + i);
  EXPECT_EQ(QueueWriteIndex, 2);
  while (SenderPass()) {
  }
  std::vector<In> expected;
  for (int i = 0; i < 5; ++i) expected.push_back({std::uint32_t(0x100 + i), 0});
  EXPECT_EQ(Injected(), expected);
}

// With the ring nearly full, a click is held back whole or not at all.
TEST_F(InputRing, AWaitingPressKeepsASlotForItsRelease) {
  constexpr std::int32_t kLeftDown = 0x2, kLeftUp = 0x4, kRightDown = 0x8, kRightUp = 0x10;
  for (int i = 0; i < InputQueueSize - 4; ++i) QueueInput(qkButton, 0x1000);  // three slots left
  const std::uint32_t dropped = QueueDropped;
  EXPECT_TRUE(HoldBackButton(kLeftDown));    // two left after it, one of them kept
  EXPECT_FALSE(HoldBackButton(kRightDown));  // its own release would find no room: it goes now
  EXPECT_TRUE(QueueInput(qkButton, 0x1000));
  EXPECT_FALSE(HoldBackButton(kRightUp));  // only the kept slot is left, and it is not for this
  EXPECT_TRUE(HoldBackButton(kLeftUp));    // takes the kept slot
  EXPECT_EQ(PendingQueueItems(), InputQueueSize - 1);
  EXPECT_EQ(QueueDropped - dropped, 2u);

  // The ring full and a left click waiting in it: a new left press would
  // overtake it, so it is dropped, and its release with it.
  EXPECT_TRUE(HoldBackButton(kLeftDown));
  EXPECT_EQ(PendingQueueItems(), InputQueueSize - 1);
  EXPECT_TRUE(TakeLostPress(kLeftUp));
  EXPECT_FALSE(TakeLostPress(kLeftUp));
  EXPECT_FALSE(TakeLostPress(kRightUp));
}

TEST_F(InputRing, SenderDecodesEveryKind) {
  struct Case {
    const char* name;
    std::vector<TInputQueueItem> items;  // queued in one go
    std::vector<std::vector<In>> calls;  // SendInput calls expected, all passes
    int hides;
  };
  const Case cases[] = {
      {"wheel click", {{qkWheelClick, 0}, {qkWheelClick, 1}}, {{{0x20, 0}}, {{0x40, 0}}}, 0},
      {"wheel press", {{qkWheelPress, 0}}, {{{0x20, 0}}}, 1},
      {"button with X ids", {{qkButton, 0x10080}, {qkButton, 0x20100}, {qkButton, 0x30080}, {qkButton, 0x4}},
       {{{0x80, 1}}, {{0x100, 2}}, {{0x80, 2}}, {{0x4, 0}}}, 0},
      {"pair in one call", {{qkWheelPressPair, 0}, {qkWheelPressPair, 0x10080}}, {{{0x20, 0}, {0x80, 1}}}, 1},
      {"wheel run", {{qkWheel, 360}, {qkHWheel, -240}, {qkWheel, 100}},
       {{{0x800, 120}}, {{0x800, 120}}, {{0x800, 120}}, {{0x1000, -120}}, {{0x1000, -120}}}, 0},
      {"unknown kind", {{99, 1}}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (const auto& it : c.items) QueueInput(it.Kind, it.Value);
    while (SenderPass()) {
    }
    std::vector<std::vector<In>> calls;
    for (const auto& call : fake::Injections) calls.push_back(call.inputs);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(hides, c.hides);
    EXPECT_EQ(QueueReadIndex, QueueWriteIndex);
  }
}

TEST_F(InputRing, AReplayedClickReleasesWhatItPressed) {
  // Left as the wheel button; the user swaps the buttons between the passes.
  WheelBtnDownFlag = 0x2;
  WheelBtnUpFlag = 0x4;
  QueueInput(qkWheelClick, 0);
  QueueInput(qkWheelClick, 1);
  SenderPass();
  WheelBtnDownFlag = 0x8;
  WheelBtnUpFlag = 0x10;
  SenderPass();
  EXPECT_EQ(Injected(), (std::vector<In>{{0x2, 0}, {0x4, 0}}));
  // The next click follows the swap.
  QueueInput(qkWheelClick, 0);
  QueueInput(qkWheelClick, 1);
  SenderPass();
  SenderPass();
  EXPECT_EQ(Injected(), (std::vector<In>{{0x2, 0}, {0x4, 0}, {0x8, 0}, {0x10, 0}}));
}

TEST_F(InputRing, WheelRunIsOnePassAndPausesPerNotch) {
  QueueInput(qkWheel, 240);
  QueueInput(qkHWheel, 120);
  QueueInput(qkButton, 2);
  EXPECT_TRUE(SenderPass());
  EXPECT_EQ(fake::Injections.size(), 3u);
  EXPECT_EQ(fake::SleptMs, 3u);
  EXPECT_EQ(QueueReadIndex, 2);  // the button waits for the next pass
  EXPECT_TRUE(SenderPass());
  EXPECT_FALSE(SenderPass());
}

TEST_F(InputRing, ReplayedPressEndsTheCancelledState) {
  WheelState = wsCancelled;
  QueueInput(qkWheelPress, 0);
  SenderPass();
  EngineBeforeEvent();  // the machine's next entry takes the sender's report in
  EXPECT_EQ(WheelState, wsPassThrough);
  WheelState = wsWheel;  // any other state is left alone
  QueueInput(qkWheelPress, 0);
  SenderPass();
  EngineBeforeEvent();
  EXPECT_EQ(WheelState, wsWheel);
}

// The sender thread never writes the machine's state: its replay is a count
// in the ring that the main thread's next entry of the engine takes in, once.
TEST_F(InputRing, SenderReportsTheReplayThroughTheRing) {
  std::vector<TWheelState> seen;
  static std::vector<TWheelState>* trace;
  trace = &seen;
  WheelTraceProc = [](TWheelState, TWheelEvent, TWheelState to) { trace->push_back(to); };
  WheelState = wsCancelled;
  const std::uint32_t before = Ring.PressesReplayed.load();
  QueueInput(qkWheelPress, 0);
  SenderPass();
  EXPECT_EQ(WheelState, wsCancelled);
  EXPECT_EQ(Ring.PressesReplayed.load(), before + 1);
  EXPECT_TRUE(seen.empty());
  RunEngineWork();  // the main loop after a hook call is an entry too
  RunEngineWork();
  EXPECT_EQ(WheelState, wsPassThrough);
  EXPECT_EQ(seen, std::vector<TWheelState>{wsPassThrough});
  WheelTraceProc = nullptr;
}

TEST_F(InputRing, PairIsWrittenWholeOrNotAtAll) {
  for (int i = 0; i < InputQueueSize - 2; ++i) QueueInput(qkButton, 0x1000);
  QueueInputPair(0x8);  // one slot left: neither half goes in
  EXPECT_EQ(QueueWriteIndex, InputQueueSize - 2);
  QueueInput(qkButton, 0x1000);
  EXPECT_EQ(QueueWriteIndex, InputQueueSize - 1);
  EXPECT_EQ(InputQueue[InputQueueSize - 1].Kind, qkButton);

  // A pair whose second half is not there yet waits for it.
  QueueWriteIndex = QueueReadIndex = 5;
  InputQueue[6] = {qkWheelPressPair, 0};
  QueueWriteIndex = 6;
  fake::Injections.clear();
  EXPECT_TRUE(SenderPass());
  EXPECT_TRUE(fake::Injections.empty());
  EXPECT_EQ(QueueReadIndex, 5);
  InputQueue[7] = {qkWheelPressPair, 0x8};
  QueueWriteIndex = 7;
  SenderPass();
  ASSERT_EQ(fake::Injections.size(), 1u);
  EXPECT_EQ(fake::Injections[0].inputs, (std::vector<In>{{0x20, 0}, {0x8, 0}}));
  EXPECT_EQ(QueueReadIndex, 7);
}

// The sender sleeps until told: every item the hook publishes wakes it once
// the item is visible, a pair once for both halves, and an item that finds
// no room wakes nothing (the sender would find nothing new).
TEST_F(InputRing, EveryPublishedItemWakesTheSenderAfterItIsVisible) {
  static int wakes;
  static std::int32_t seenWritten;
  wakes = 0;
  EngineHost.WakeSender = [] {
    ++wakes;
    seenWritten = QueueWriteIndex;
  };
  EXPECT_TRUE(QueueInput(qkButton, 0x1000));
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(seenWritten, 1) << "woken before the item was published";
  EXPECT_TRUE(QueueInputPair(0x8));
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(seenWritten, 3);
  while (QueueInput(qkButton, 0x1000)) {
  }
  const int full = wakes;
  EXPECT_FALSE(QueueInput(qkButton, 0x1000));
  EXPECT_FALSE(QueueInputPair(0x8));
  EXPECT_EQ(wakes, full);
  EngineHost.WakeSender = nullptr;
}

}  // namespace
