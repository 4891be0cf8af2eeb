// The owner checks are live in the Windows test build: a write off its
// thread is counted and named here, and ends the end-to-end program with
// its word on stderr. No suite of this program makes one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "main_form_run.h"
#include "overlays/big_cursor_form.h"
#include "overlays/logic/cursor_state.h"
#include "platform/thread_owner.h"
#include "settings/setting.h"
#include "settings/settings_file.h"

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

// The writers only the Windows build has, through the real main window:
// each names its words, on its owner's thread and on no other.
TEST(OwnerChecksWin, WindowsWritersNameTheirWords) {
  MainFormRun run(L"\u6240\u6709", DefaultSetting());
  ASSERT_TRUE(run.Saved());
  run.Form().Create();
  ASSERT_FALSE(Application.Terminated());
  ASSERT_NE(MV_BigCurF, nullptr);
  TMV_MainF& form = run.Form();
  const struct {
    const char* name;
    std::function<void()> write;
    const char* word;
  } writers[] = {
      {"the tray menu's big cursor", [&form] { form.popBigCursorClick(); }, "CursorKeyHidden, BigCurOn, CursorRefresh"},
      {"the big cursor's mirroring distances", [] { MV_BigCurF->UpdateRevDots(); }, "BigCurRevStaDot, BigCurRevRetDot"},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    const std::uint32_t before = OwnerMismatches.load();
    w.write();
    EXPECT_EQ(OwnerMismatches.load(), before);
    FirstOwnerMismatch = nullptr;
    std::thread(w.write).join();
    const char* word = FirstOwnerMismatch.exchange(nullptr);
    EXPECT_EQ(std::string(word ? word : ""), w.word);
    OwnerMismatches = before;  // planted
  }
  PumpFor(100);
  BigCurOn = false;
}

}  // namespace
