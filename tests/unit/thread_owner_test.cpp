// The owner check of the test builds: a write to a word the thread map gives
// to the main thread, made from another thread, is counted; the same write
// from the main thread is not. And no test of the suite makes one.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "hook_fixture.h"
#include "hooks/input_ring.h"
#include "hooks/wheel_machine.h"
#include "platform/thread_owner.h"
#include "settings/system_params.h"

namespace {

// Whatever the process ran, no write came from a thread other than its owner.
class NoStrayWrites : public ::testing::Environment {
 public:
  void TearDown() override { EXPECT_EQ(OwnerMismatches.load(), 0u) << "a shared word was written off its thread"; }
};
[[maybe_unused]] const auto* const kNoStrayWrites = ::testing::AddGlobalTestEnvironment(new NoStrayWrites);

class ThreadOwner : public HookEngineTest {
 protected:
  // The mismatches one run of the writer adds, on this thread or another.
  static std::uint32_t Mismatches(const std::function<void()>& write, bool elsewhere) {
    const std::uint32_t before = OwnerMismatches.load();
    if (elsewhere)
      std::thread(write).join();
    else
      write();
    const std::uint32_t added = OwnerMismatches.load() - before;
    OwnerMismatches = before;  // planted on purpose: not the suite's fault
    return added;
  }
};

TEST_F(ThreadOwner, MainThreadWritersCountAWriteFromAnotherThread) {
  Setting.WheelButton = 3;
  const struct {
    const char* name;
    std::function<void()> write;
  } writers[] = {
      {"UpdateButtonMessages", [] { UpdateButtonMessages(); }},
      {"the wheel state", [] { WheelOnEvent(TWheelEvent::Reset); }},
      {"the ring's write index", [] { QueueInput(qkWheel, 120); }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(Mismatches(w.write, false), 0u);
    EXPECT_GT(Mismatches(w.write, true), 0u);
  }
  // The writes themselves are what they were.
  EXPECT_EQ(WheelBtnDownFlag, 0x20);
  EXPECT_EQ(WheelState, wsIdle);
  EXPECT_EQ(PendingQueueItems(), 2);
}

}  // namespace
