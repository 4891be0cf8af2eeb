// The owner check of the test builds: a write to a shared word from a thread
// other than the one the thread map gives it to is counted; the same write
// from its owner is not. And no test of the suite makes one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "fake_platform.h"
#include "hook_fixture.h"
#include "hooks/input_ring.h"
#include "hooks/keyboard_engine.h"
#include "hooks/mouse_engine.h"
#include "hooks/wheel_machine.h"
#include "overlays/logic/big_cursor_tracker.h"
#include "overlays/logic/cursor_set.h"
#include "overlays/logic/ime_caret.h"
#include "platform/thread_owner.h"
#include "settings/setting.h"
#include "settings/system_params.h"
#include "shell/logic/idle_timer.h"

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
  // The word the first mismatch of one run on another thread names, or "".
  // A writer's own check comes first, so the row fails when it goes.
  static std::string FirstMismatch(const std::function<void()>& write, TThreadRole claimed = TThreadRole::Count) {
    const std::uint32_t before = OwnerMismatches.load();
    FirstOwnerMismatch = nullptr;
    std::thread([&] {
      if (claimed == TThreadRole::Count) return write();
      const TOwnerBinding owner(claimed);
      write();
    }).join();
    const char* word = FirstOwnerMismatch.exchange(nullptr);
    OwnerMismatches = before;
    return word ? word : "";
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

namespace {

// The cursor flags and the other words the main thread writes from many
// paths: each path's own check names them.
TEST_F(ThreadOwner, CursorFlagWritersNameTheirWords) {
  TCursorSet set;
  set.CursorInitialization();
  const struct {
    const char* name;
    std::function<void()> write;
    const char* word;
  } writers[] = {
      {"the mouse hook's resets", [] { MouseHookEngine({codes::kMove, {5, 5}, 0, 0, 0}); }, "the cursor flags"},
      {"the keyboard hook's toggles", [] { KeyboardHookEngine(WM_KEYDOWN_, codes::VkLShift); }, "the cursor flags"},
      {"the wheel mode's handlers", [] { WheelOnEvent(TWheelEvent::Reset); }, "the cursor flags the wheel mode sets"},
      {"the idle countdown", [] { CursorHideTick(); },
       "CursorHideRestart, CursorAutoHidden, WheelCursorMark, CursorRefresh"},
      {"the edge reversal", [&set] { set.ChangeCursor(5, 5); }, "CurRevStatus, CursorRefresh"},
      {"a set installed", [&set] { set.CursorInitialization(); }, "CursorRefresh"},
      {"the tracker's update", [&set] {
         TBigCursorTracker t;
         BigCursorUpdate(t, set);
       },
       "the cursor flags, BigCurRevStaDot, BigCurRevRetDot"},
      {"a hold on the default cursors taken", [] { TDefaultsHold hold; }, "DefaultCursorHolds"},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(Mismatches(w.write, false), 0u);
    EXPECT_EQ(FirstMismatch(w.write), w.word);
    // No worker's role makes it theirs.
    EXPECT_EQ(FirstMismatch(w.write, TThreadRole::CursorTracker), w.word);
  }
}

// A word with two writers: either may write it, any third thread may not.
TEST_F(ThreadOwner, TwoWriterWordsAllowEachOfTheirWriters) {
  TCursorSet set;
  set.CursorInitialization();
  auto hold = std::make_shared<std::unique_ptr<TDefaultsHold>>();
  const struct {
    const char* name;
    std::function<void()> write;
    const char* word;
    TThreadRole worker;  // the writer besides the main thread
    TThreadRole stranger;
  } words[] = {
      {"the cursor set hidden", [&set] { set.HideCursor(false); }, "CurHidden", TThreadRole::CursorTracker,
       TThreadRole::ImeCaretTracker},
      {"the caret blink time in force", [] { ChangeCaretBlinkTime(530); }, "CaretBlinkNow",
       TThreadRole::ImeCaretTracker, TThreadRole::CursorTracker},
      {"a hold on the default cursors given back",
       [hold] {
         if (*hold) (*hold)->Release();
       },
       "DefaultCursorHolds, CursorRefresh", TThreadRole::Builder, TThreadRole::Sender},
  };
  for (const auto& w : words) {
    SCOPED_TRACE(w.name);
    const auto fresh = [&] { *hold = std::make_unique<TDefaultsHold>(); };
    fresh();
    EXPECT_EQ(Mismatches(w.write, false), 0u);
    fresh();
    EXPECT_EQ(FirstMismatch(w.write, w.worker), "");
    fresh();
    EXPECT_EQ(FirstMismatch(w.write), w.word);
    fresh();
    EXPECT_EQ(FirstMismatch(w.write, w.stranger), w.word);
  }
  hold->reset();
  EXPECT_EQ(DefaultCursorHolds.load(), 0);
}

}  // namespace
