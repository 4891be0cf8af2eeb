// A handler of the wheel machine never runs inside another: what a handler
// tells the main window by a sent message comes back to the machine only
// once the handler has returned, with the cycle ending as before.
#include <gtest/gtest.h>

#include <functional>

#include "engine_world.h"
#include "hooks/wheel_machine.h"

namespace {

// Whatever the process ran, no handler re-entered the machine.
class NoNestedHandlers : public ::testing::Environment {
 public:
  void TearDown() override { EXPECT_EQ(WheelNestedEntries, 0u) << "a wheel-mode handler re-entered the machine"; }
};
[[maybe_unused]] const auto* const kNoNestedHandlers = ::testing::AddGlobalTestEnvironment(new NoNestedHandlers);

class WheelReentry : public ::testing::Test, protected EngineWorld {};

// Every gesture whose handler sends to the main window: the sent message is
// handled (the window procedure runs at once), and at no depth but the first.
TEST_F(WheelReentry, SentMessagesReachTheMachineAfterTheHandler) {
  using W = EngineWorld;
  const struct {
    const char* name;
    std::function<void(W&)> gesture;
    std::int32_t stateAfter;
  } cases[] = {
      {"a quick click is given back", [](W& w) { w.PressWheelButton(); w.Release(w.WheelButton()); }, wsPassThrough},
      {"a move before the start time", [](W& w) { w.PressWheelButton(); w.MoveBy(5, 0); }, wsCancelled},
      {"another button while waiting", [](W& w) { w.PressWheelButton(); w.Press(codes::mbLeft); }, wsPassThrough},
      {"a move while armed", [](W& w) { w.PressWheelButton(); w.HoldUntilArmed(); w.MoveBy(5, 0); }, wsCancelled},
      {"another button while armed",
       [](W& w) {
         w.PressWheelButton();
         w.HoldUntilArmed();
         w.Press(codes::mbRight);
       },
       wsPassThrough},
      {"a click ends wheel mode",
       [](W& w) {
         w.EnterWheelMode();
         w.Click(codes::mbLeft);
       },
       wsIdle},
      {"the wheel button pressed again, all given back",
       [](W& w) {
         WheelState = wsPassThrough;
         w.Press(w.WheelButton());
       },
       wsIdle},
      // Not a handler's: the engine's own, between events.
      {"the last replayed event of a quick click",
       [](W& w) {
         w.PressWheelButton();
         w.Release(w.WheelButton());
         w.SenderPassAndReplay();
       },
       wsIdle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    const std::uint32_t before = WheelNestedEntries;
    c.gesture(*this);
    EXPECT_EQ(WheelState, c.stateAfter);
    EXPECT_EQ(WheelNestedEntries, before);
    WheelNestedEntries = before;
    bool sent = false;
    for (const fake::Message& m : fake::Messages) sent = sent || (m.sent && m.wnd == kMain && m.msg == WM_APP_);
    EXPECT_TRUE(sent) << "the gesture sends nothing to the main window";
    Settle();
    EXPECT_TRUE(problems.empty());
  }
}

}  // namespace
