// The owner checks are live in the Windows test build: a write off its
// thread is counted and named here, and ends the end-to-end program with
// its word on stderr. No suite of this program makes one.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/thread_owner.h"
#include "settings/setting.h"

namespace {

class NoStrayWrites : public ::testing::Environment {
 public:
  void TearDown() override {
    const char* word = FirstOwnerMismatch.load();
    EXPECT_EQ(OwnerMismatches.load(), 0u) << "written off its thread: " << (word ? word : "?");
  }
};
[[maybe_unused]] const auto* const kNoStrayWrites = ::testing::AddGlobalTestEnvironment(new NoStrayWrites);

TEST(OwnerChecksWin, AWriteOffItsThreadIsCountedAndNamed) {
  const std::uint32_t before = OwnerMismatches.load();
  PublishTrackerSetting();
  EXPECT_EQ(OwnerMismatches.load(), before);
  std::thread([] { PublishTrackerSetting(); }).join();
  EXPECT_EQ(OwnerMismatches.load(), before + 1);
  EXPECT_EQ(std::string(FirstOwnerMismatch.exchange(nullptr)), "TrackerSetting");
  OwnerMismatches = before;  // planted
}

TEST(OwnerChecksWin, TheEndToEndProgramEndsAtTheFirstMismatch) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        OwnerMismatchAborts = true;
        std::thread([] { PublishTrackerSetting(); }).join();
      },
      ::testing::ExitedWithCode(3), "owner check: TrackerSetting written on a worker thread .roles held: none.; its writers: main");
}

}  // namespace
