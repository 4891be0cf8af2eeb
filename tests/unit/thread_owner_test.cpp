// The owner check of the test builds: a write to a shared word from a thread
// other than the one the thread map gives it to is counted; the same write
// from its owner is not. And no test of the suite makes one.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "fake_platform.h"
#include "hook_fixture.h"
#include "hooks/input_ring.h"
#include "hooks/wheel_machine.h"
#include "overlays/logic/big_cursor_tracker.h"
#include "overlays/logic/cursor_set.h"
#include "overlays/logic/ime_caret.h"
#include "platform/thread_owner.h"
#include "settings/setting.h"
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
  fake::Registry[L"Control Panel\\Desktop"] = {};  // the caret blink time is read
  const std::function<void()> none = [] {};
  const struct {
    const char* name;
    std::function<void()> write;
    // A writer it calls, whose own mismatches it must exceed.
    std::function<void()> inner;
  } writers[] = {
      {"UpdateButtonMessages", [] { UpdateButtonMessages(); }, none},
      {"the wheel state", [] { WheelOnEvent(TWheelEvent::Reset); }, none},
      {"the ring's write index", [] { QueueInput(qkWheel, 120); }, none},
      {"the trackers' settings", [] { PublishTrackerSetting(); }, none},
      {"the user's caret blink time", [] { ReadSystemMouseParams(); }, [] { UpdateButtonMessages(); }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(Mismatches(w.write, false), 0u);
    EXPECT_GT(Mismatches(w.write, true), Mismatches(w.inner, true));
  }
  // The writes themselves are what they were.
  EXPECT_EQ(WheelBtnDownFlag, 0x20);
  EXPECT_EQ(WheelState, wsIdle);
  EXPECT_EQ(PendingQueueItems(), 2);
}

// The workers' own words: until a thread claims the role (and once it lets
// go) the main thread stands in, which is how the tests run the workers' work.
TEST_F(ThreadOwner, WorkerWritersBelongToTheThreadThatClaimedTheRole) {
  TCursorSet set;
  set.CursorInitialization();
  const struct {
    const char* name;
    TThreadRole role;
    std::function<void()> write;
  } writers[] = {
      {"the sender's pass", TThreadRole::Sender, [] { SenderPass(); }},
      {"the cursor tracker's tick", TThreadRole::CursorTracker,
       [&set] {
         TBigCursorTracker t;
         TrackerTick(t, set, [](TBigCursorTracker&) {});
       }},
      {"the IME caret tracker's tick", TThreadRole::ImeCaretTracker,
       [] {
         TImeCaretThread t;
         ImeCaretTick(t, [](TImeCaretThread&) {});
       }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(Mismatches(w.write, false), 0u);
    EXPECT_GT(Mismatches(w.write, true), 0u);
    // A thread claims the role: its writes are no mismatch; while it holds
    // the role, any other thread's are.
    const auto claimed = [&w] {
      const TOwnerBinding owner(w.role);
      w.write();
    };
    EXPECT_EQ(Mismatches(claimed, true), 0u);
    EXPECT_EQ(OwnerThreads[static_cast<int>(w.role)].load(), std::thread::id{}) << "the role is let go";
    std::uint32_t fromHere = 0;
    std::thread([&w, &fromHere] {
      const TOwnerBinding owner(w.role);
      std::thread([&w, &fromHere] { fromHere = Mismatches(w.write, false); }).join();
    }).join();
    EXPECT_GT(fromHere, 0u);
  }
}

}  // namespace
