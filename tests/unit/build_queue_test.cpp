// Building on a worker and installing on the main thread: the cursor set as
// the queue drives it (the test runs the worker's part by hand, so the test
// double is touched by one thread at a time), and the queue's own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "fake_cursor.h"
#include "fake_platform.h"
#include "overlays/logic/build_queue.h"
#include "overlays/logic/cursor_set.h"
#include "settings/settings_file.h"
#include "variant_handles.h"

namespace {

constexpr std::int32_t kArrowId = 32512;

class CursorSetBuilds : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    fake::ResetCursor();
    ResetCursorState();
    Setting = DefaultSetting();
    set_.UseBuildWorker([this] { ++wakes_; }, false);
  }

  // The worker's part, then the main thread's message.
  void FinishBuild() {
    ASSERT_TRUE(set_.RunWaitingBuild());
    set_.DeliverBuild();
  }
  // What the arrow's system slot shows now.
  std::wstring ArrowShows() const {
    auto it = fake::Cursors.slots.find(kArrowId);
    return it == fake::Cursors.slots.end() ? L"default" : it->second.what;
  }

  TCursorSet set_;
  int wakes_ = 0;
};

TEST_F(CursorSetBuilds, TheOldSetStaysInForceUntilTheNewOneIsInstalled) {
  set_.CursorInitialization();
  FinishBuild();
  ASSERT_EQ(set_.VariantsBuilt(), 112);
  const plat::CursorHandle oldMirrored = set_.VariantHandle(1, 0, 0);

  Setting.ImeMarkNLst[0] = {L"A", 1, 1};
  set_.CursorInitialization();  // a Control Panel refresh, say
  EXPECT_TRUE(set_.BuildPending());
  EXPECT_EQ(fake::Cursors.restores, 2) << "the defaults are copied, not the program's own cursors";
  EXPECT_EQ(DefaultCursorHolds, 1);
  EXPECT_EQ(set_.VariantHandle(1, 0, 0), oldMirrored) << "nothing of the old set is freed while the new one builds";
  EXPECT_FALSE(set_.DeliverBuild()) << "nothing is finished: nothing to install";

  // Until the worker has copied the defaults they stay in force...
  CurRevStatus = 1;
  set_.HideCursor(false);
  EXPECT_EQ(ArrowShows(), L"default");
  CursorRefresh = false;
  ASSERT_TRUE(set_.RunWaitingBuild());
  EXPECT_EQ(wakes_, 2);
  EXPECT_EQ(DefaultCursorHolds, 0);
  EXPECT_TRUE(CursorRefresh) << "the tracker is asked to put the set in force back";
  // ...then the tracker's next tick puts the old set back until the new one is in.
  set_.HideCursor(false);
  EXPECT_EQ(ArrowShows(), L"copy of " + fake::Cursors.live.at(oldMirrored).what);
  EXPECT_EQ(set_.VariantHandle(1, 0, 0), oldMirrored) << "built but not installed: the old set is in force";
  EXPECT_EQ(set_.SetsInstalled(), 1u);
  CursorRefresh = false;
  EXPECT_TRUE(set_.DeliverBuild());
  EXPECT_EQ(set_.SetsInstalled(), 2u);
  EXPECT_FALSE(set_.BuildPending());
  EXPECT_TRUE(CursorRefresh) << "the tracker installs the new set on its next tick";
  EXPECT_EQ(fake::Cursors.live.count(oldMirrored), 0u) << "the old handles go with the install";
  EXPECT_EQ(fake::Cursors.live.at(set_.VariantHandle(0, 1, 0)).request.Mark, L"A");
  EXPECT_EQ(fake::Cursors.badDestroys, 0);
}

TEST_F(CursorSetBuilds, ANewerRequestSupersedesAnOlderBuild) {
  // Waiting: the second request replaces the first before it ran.
  Setting.ImeMarkNLst[0] = {L"1", 0, 0};
  set_.CursorInitialization();
  Setting.ImeMarkNLst[0] = {L"2", 0, 0};
  set_.CursorInitialization();
  FinishBuild();
  EXPECT_FALSE(set_.RunWaitingBuild()) << "the first request never runs";
  EXPECT_EQ(set_.SetsInstalled(), 1u);
  EXPECT_EQ(fake::Cursors.live.at(set_.VariantHandle(0, 1, 0)).request.Mark, L"2");
  // The first request was dropped before it copied anything: the set in
  // force holds everything that lives.
  EXPECT_EQ(fake::Cursors.live.size(), DistinctVariantHandles(set_) + 14u + 2u);

  // Finished but not installed: a newer request makes it stale.
  Setting.ImeMarkNLst[0] = {L"3", 0, 0};
  set_.CursorInitialization();
  ASSERT_TRUE(set_.RunWaitingBuild());
  Setting.ImeMarkNLst[0] = {L"4", 0, 0};
  set_.CursorInitialization();
  EXPECT_FALSE(set_.DeliverBuild()) << "the finished build is no longer the newest request";
  EXPECT_EQ(fake::Cursors.live.at(set_.VariantHandle(0, 1, 0)).request.Mark, L"2");
  FinishBuild();
  EXPECT_EQ(fake::Cursors.live.at(set_.VariantHandle(0, 1, 0)).request.Mark, L"4");
  EXPECT_EQ(set_.SetsInstalled(), 2u);
  EXPECT_EQ(fake::Cursors.live.size(), DistinctVariantHandles(set_) + 14u + 2u) << "the stale build was freed, not leaked";
  EXPECT_EQ(fake::Cursors.badDestroys, 0);
}

TEST_F(CursorSetBuilds, AfterStoppingRequestsAreBuiltInPlaceAndNothingPendingSurvives) {
  set_.CursorInitialization();  // requested, never run
  set_.StopBuilds();
  EXPECT_FALSE(set_.BuildPending());
  EXPECT_FALSE(set_.RunWaitingBuild()) << "the unfinished request was dropped";
  EXPECT_EQ(set_.VariantsBuilt(), 0);
  EXPECT_EQ(fake::Cursors.live.size(), 0u);
  EXPECT_EQ(DefaultCursorHolds, 0) << "a dropped request gives the defaults back";
  set_.CursorFinalization();
  EXPECT_EQ(fake::Cursors.badDestroys, 0);
}

// ---- The queue's own worker thread ------------------------------------------

TEST(BuildQueue, BuildsOnTheWorkerAndInstallsOnlyWhenTheMainThreadDelivers) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<int> wakes{0};
  std::thread::id builtOn, installedOn;
  TBuildQueue q([&] { ++wakes; });
  const std::uint32_t gen = q.Request([&](const TBuildCancel&) -> TBuildQueue::Install {
    builtOn = std::this_thread::get_id();
    return [&] { installedOn = std::this_thread::get_id(); };
  });
  EXPECT_EQ(gen, 1u);
  while (wakes == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_NE(builtOn, mainThread);
  EXPECT_EQ(installedOn, std::thread::id{}) << "nothing is installed behind the main thread's back";
  EXPECT_TRUE(q.Pending());
  EXPECT_TRUE(q.Deliver());
  EXPECT_EQ(installedOn, mainThread);
  EXPECT_EQ(q.Installed(), gen);
  EXPECT_FALSE(q.Pending());
}

TEST(BuildQueue, ShutDownDuringABuildCancelsItWaitsForItAndTakesNoMoreRequests) {
  std::atomic<bool> started{false}, sawCancel{false};
  std::atomic<int> wakes{0};
  bool installed = false;
  TBuildQueue q([&] { ++wakes; });
  q.Request([&](const TBuildCancel& cancel) -> TBuildQueue::Install {
    started = true;
    while (!cancel()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sawCancel = true;
    return [&] { installed = true; };  // offered anyway: it must be dropped
  });
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  q.Shutdown();
  EXPECT_TRUE(sawCancel) << "shut-down returns only after the build in flight ended";
  EXPECT_EQ(wakes, 0);
  EXPECT_FALSE(q.Deliver());
  EXPECT_FALSE(installed);
  EXPECT_EQ(q.Request([](const TBuildCancel&) { return TBuildQueue::Install{}; }), 0u);
  EXPECT_FALSE(q.Pending());
}

TEST(BuildQueue, ARequestArrivingDuringABuildCancelsItAndIsBuiltNext) {
  std::atomic<bool> firstStarted{false}, firstCancelled{false};
  std::atomic<int> wakes{0};
  int installedValue = 0;
  TBuildQueue q([&] { ++wakes; });
  q.Request([&](const TBuildCancel& cancel) -> TBuildQueue::Install {
    firstStarted = true;
    while (!cancel()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    firstCancelled = true;
    return [&] { installedValue = 1; };
  });
  while (!firstStarted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  q.Request([&](const TBuildCancel&) -> TBuildQueue::Install { return [&] { installedValue = 2; }; });
  while (wakes == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(firstCancelled);
  EXPECT_EQ(wakes, 1) << "the cancelled build never asked to be installed";
  EXPECT_TRUE(q.Deliver());
  EXPECT_EQ(installedValue, 2);
  EXPECT_EQ(q.Installed(), 2u);
}

}  // namespace
