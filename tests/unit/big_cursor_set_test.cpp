// The big cursor's numbered picture sets: how a file name splits into base,
// number and hot spot, and which sibling files a configured picture brings
// along, against the in-memory file search.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "fake_cursor.h"
#include "fake_platform.h"
#include "overlays/logic/big_cursor_set.h"

namespace {

struct NameCase {
  const wchar_t* path;
  bool splits;
  const wchar_t* folder;
  const wchar_t* base;
  const wchar_t* number;
  std::int32_t x, y;  // ReadHotField of the X and Y fields
  const wchar_t* ext;
  const wchar_t* sibling3;  // StaticSiblingPattern(name, 3)
};

TEST(BigCurName, SplitsAtEveryDotFromTheEnd) {
  const NameCase cases[] = {
      {L"C:\\pics\\arrow.01.3.2.png", true, L"C:\\pics\\", L"arrow", L"01", 3, 2, L".png",
       L"C:\\pics\\arrow.03.*.*.png"},
      {L"C:\\pics\\my.cursor.01.5.5.png", true, L"C:\\pics\\", L"my.cursor", L"01", 5, 5, L".png",
       L"C:\\pics\\my.cursor.03.*.*.png"},
      {L"a.b.c.d.e.f.01.9999.0.PNG", true, L"", L"a.b.c.d.e.f", L"01", 9999, 0, L".PNG", L"a.b.c.d.e.f.03.*.*.PNG"},
      {L"D:/x.y/big.01.x.5.png", true, L"D:/x.y/", L"big", L"01", -1, 5, L".png", L"D:/x.y/big.03.*.*.png"},
      {L"big.01.-1.10000.png", true, L"", L"big", L"01", -1, -1, L".png", L"big.03.*.*.png"},
      {L"big.01.0005.+5.png", true, L"", L"big", L"01", 5, -1, L".png", L"big.03.*.*.png"},
      {L"big.01.99999999999999999999.7.png", true, L"", L"big", L"01", -1, 7, L".png", L"big.03.*.*.png"},
      {L"big.01..7.png", true, L"", L"big", L"01", -1, 7, L".png", L"big.03.*.*.png"},
      {L"g.1.4.4.gif", true, L"", L"g", L"1", 4, 4, L".gif", L"g.03.*.*.gif"},
      {L".01.1.1.png", true, L"", L"", L"01", 1, 1, L".png", L".03.*.*.png"},
      // Fewer than five fields: not a set.
      {L"C:\\pics.d.e.f.g\\01.5.5.png", false},
      {L"C:\\pics\\cursor.png", false},
      {L"C:\\pics\\cursor", false},
      {L"", false},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.path, c.path + std::wcslen(c.path)));
    const auto name = SplitBigCurName(c.path);
    ASSERT_EQ(name.has_value(), c.splits);
    if (!name) continue;
    EXPECT_EQ(name->Folder, c.folder);
    EXPECT_EQ(name->Base, c.base);
    EXPECT_EQ(name->Number, c.number);
    EXPECT_EQ(ReadHotField(name->XField), c.x);
    EXPECT_EQ(ReadHotField(name->YField), c.y);
    EXPECT_EQ(name->Ext, c.ext);
    EXPECT_EQ(StaticSiblingPattern(*name, 3), c.sibling3);
  }
}

TEST(BigCurName, SiblingPatternsNumberStaticSetsWithTwoDigitsAndGifSetsPlainly) {
  const auto name = SplitBigCurName(L"C:\\p\\my.cursor.01.5.5.png");
  ASSERT_TRUE(name);
  EXPECT_EQ(StaticSiblingPattern(*name, 2), L"C:\\p\\my.cursor.02.*.*.png");
  EXPECT_EQ(StaticSiblingPattern(*name, 14), L"C:\\p\\my.cursor.14.*.*.png");
  EXPECT_EQ(GifSiblingPattern(*name, 4), L"C:\\p\\my.cursor.4.*.*.png");
}

class BigCurPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    fake::ResetCursor();
  }
  static constexpr plat::Point kSettingsHot{7, 8};
};

TEST_F(BigCurPlan, StaticSetFillsTheSlotsOfTheSiblingsFound) {
  fake::AddCursorFile(L"C:\\p\\big.01.5.5.png");
  fake::AddCursorFile(L"C:\\p\\big.02.1.1.png");
  fake::AddCursorFile(L"C:\\p\\big.05.0.0.png");
  fake::AddCursorFile(L"C:\\p\\big.06.3.3.bmp");   // other extension
  fake::AddCursorFile(L"C:\\p\\other.07.3.3.png");  // other base
  fake::AddFolder(L"C:\\p\\big.08.2.2.png");        // a folder is no picture
  fake::AddCursorFile(L"C:\\p\\big.09.x.40000.png"); // found, hot spot unreadable

  const TBigCurFilePlan plan = PlanBigCurFiles(L"C:\\p\\big.01.5.5.png", kSettingsHot, false);

  EXPECT_TRUE(plan.Info.SetReady);
  EXPECT_FALSE(plan.Info.GifMode);
  for (int s = 0; s < CursorKindCount; ++s) {
    SCOPED_TRACE(s);
    const auto slot = static_cast<std::size_t>(s);
    switch (s) {
      case 0: EXPECT_EQ(plan.SlotFile[slot], L"C:\\p\\big.01.5.5.png"); break;
      case 1: EXPECT_EQ(plan.SlotFile[slot], L"C:\\p\\big.02.1.1.png"); break;
      case 4: EXPECT_EQ(plan.SlotFile[slot], L"C:\\p\\big.05.0.0.png"); break;
      case 8: EXPECT_EQ(plan.SlotFile[slot], L"C:\\p\\big.09.x.40000.png"); break;
      default: EXPECT_EQ(plan.SlotFile[slot], L"");
    }
  }
  // Slot 0 keeps the settings' hot spot; siblings bring their own (0 when unreadable).
  EXPECT_EQ(plan.Info.HotPoint[0], kSettingsHot);
  EXPECT_EQ(plan.Info.HotPoint[1], (plat::Point{1, 1}));
  EXPECT_EQ(plan.Info.HotPoint[4], (plat::Point{0, 0}));
  EXPECT_EQ(plan.Info.HotPoint[8], (plat::Point{0, 0}));
  ASSERT_EQ(fake::Cursors.searches.size(), 13u);
  EXPECT_EQ(fake::Cursors.searches.front(), L"C:\\p\\big.02.*.*.png");
  EXPECT_EQ(fake::Cursors.searches.back(), L"C:\\p\\big.14.*.*.png");
}

TEST_F(BigCurPlan, NamesOutsideTheStaticPatternShowOnePicture) {
  const wchar_t* const files[] = {
      L"C:\\p\\big.01.x.5.png", L"C:\\p\\big.01.5.10000.png", L"C:\\p\\big.01.-1.5.png", L"C:\\p\\big.1.5.5.png",
      L"C:\\p\\big.02.5.5.png", L"C:\\p\\big.png",           L"C:\\p\\big",
  };
  fake::AddCursorFile(L"C:\\p\\big.02.1.1.png");
  for (const wchar_t* f : files) {
    SCOPED_TRACE(testing::Message() << std::string(f, f + std::wcslen(f)));
    fake::Cursors.searches.clear();
    const TBigCurFilePlan plan = PlanBigCurFiles(f, kSettingsHot, false);
    EXPECT_FALSE(plan.Info.SetReady);
    EXPECT_EQ(plan.SlotFile[0], f);
    EXPECT_EQ(plan.SlotFile[1], L"");
    EXPECT_EQ(plan.Info.HotPoint[0], kSettingsHot);
    EXPECT_TRUE(fake::Cursors.searches.empty());
  }
}

TEST_F(BigCurPlan, GifSetTakesTheFirstFilesPlaceForMissingStatuses) {
  fake::AddCursorFile(L"C:\\p\\g.1.4.4.gif");
  fake::AddCursorFile(L"C:\\p\\g.2.0.0.gif");
  fake::AddCursorFile(L"C:\\p\\g.03.9.9.gif");  // two digits: not status 3's file

  const TBigCurFilePlan plan = PlanBigCurFiles(L"C:\\p\\g.1.4.4.gif", kSettingsHot, true);

  EXPECT_TRUE(plan.Info.SetReady);
  EXPECT_TRUE(plan.Info.GifMode);
  const std::wstring first = L"C:\\p\\g.1.4.4.gif";
  EXPECT_EQ(plan.Info.GifFile, (std::array<std::wstring, 4>{first, L"C:\\p\\g.2.0.0.gif", first, first}));
  const plat::Point four{4, 4};
  EXPECT_EQ(plan.Info.HotPoint[0], four);
  EXPECT_EQ(plan.Info.HotPoint[1], (plat::Point{0, 0}));
  EXPECT_EQ(plan.Info.HotPoint[2], four);
  EXPECT_EQ(plan.Info.HotPoint[3], four);
  EXPECT_EQ(fake::Cursors.searches,
            (std::vector<std::wstring>{L"C:\\p\\g.2.*.*.gif", L"C:\\p\\g.3.*.*.gif", L"C:\\p\\g.4.*.*.gif"}));
}

TEST_F(BigCurPlan, GifSetReadsUnreadableHotSpotsAsZeroAndNeedsNumberOne) {
  fake::AddCursorFile(L"C:\\p\\g.2.a.12345.gif");
  const TBigCurFilePlan plan = PlanBigCurFiles(L"C:\\p\\g.1.x.-3.gif", kSettingsHot, true);
  EXPECT_TRUE(plan.Info.SetReady);
  EXPECT_EQ(plan.Info.HotPoint[0], (plat::Point{0, 0}));
  EXPECT_EQ(plan.Info.GifFile[1], L"C:\\p\\g.2.a.12345.gif");
  EXPECT_EQ(plan.Info.HotPoint[1], (plat::Point{0, 0}));

  // A multi-frame GIF that does not follow the pattern is shown alone, with
  // the settings' hot spot; a static set's "01" is no GIF set.
  for (const wchar_t* f : {L"C:\\p\\g.01.4.4.gif", L"C:\\p\\g.gif", L"C:\\p\\g.2.4.4.gif"}) {
    const TBigCurFilePlan alone = PlanBigCurFiles(f, kSettingsHot, true);
    EXPECT_FALSE(alone.Info.SetReady);
    EXPECT_EQ(alone.Info.HotPoint[0], kSettingsHot);
    EXPECT_EQ(alone.Info.GifFile[0], L"");
  }
}

}  // namespace
