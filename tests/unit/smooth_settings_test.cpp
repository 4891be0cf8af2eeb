// The smooth-scrolling keys of the settings file: read with their ranges,
// written only once they are used, and around the application list's lines,
// which keep the five fields every earlier reader knows.
#include <gtest/gtest.h>

#include <string>

#include "settings/ini_text.h"
#include "settings/settings_file.h"

namespace {

constexpr int kWidth = 32;


TACFSetting Parse(const std::string& bytes) {
  TACFSetting s{};
  ParseSettingFile(s, bytes, kWidth);
  return s;
}

std::wstring Text(const std::string& bytes) { return DecodeIniBytes(bytes); }

TEST(SmoothSettings, ReadWithDefaultsAndRanges) {
  struct Case { const char* wheel; std::int32_t smooth, accel; };
  const Case cases[] = {
      {"", 0, 0},
      {"Smooth=1\r\nAccel=2\r\n", 1, 2},
      {"Smooth=0x1\r\nAccel=1\r\n", 1, 1},
      {"Smooth=2\r\nAccel=3\r\n", 0, 0},
      {"Smooth=-1\r\nAccel=-1\r\n", 0, 0},
      {"Smooth=on\r\nAccel=strong\r\n", 0, 0},
  };
  for (const Case& c : cases) {
    const TACFSetting s = Parse(std::string("[Wheel]\r\nButton=3\r\n") + c.wheel);
    EXPECT_EQ(s.WheelSmooth, c.smooth) << c.wheel;
    EXPECT_EQ(s.WheelAccel, c.accel) << c.wheel;
    EXPECT_EQ(s.WheelButton, 3);
  }
}

// A file of the earlier format loads as it always did, and a save with the
// new settings at their defaults writes exactly what an earlier save wrote.
TEST(SmoothSettings, OldFilesAndDefaultSavesStayAsTheyWere) {
  const std::string old = "[Wheel]\r\nButton=2\r\nVertical=-10\r\n[AppList]\r\n1=Ed\t0\tNotepad\t1\t2\r\n";
  const TACFSetting s = Parse(old);
  TACFSetting expected = DefaultSetting();
  expected.WheelButton = 2;
  expected.WheelVertical = -10;
  expected.WheelAppList.push_back({L"Ed", 0, L"Notepad", 1, 2});
  EXPECT_TRUE(s == expected);
  const std::wstring saved = Text(ComposeSettingFile(s, old));
  EXPECT_EQ(saved.find(L"Smooth"), std::wstring::npos);
  EXPECT_EQ(saved.find(L"Accel"), std::wstring::npos);
}

TEST(SmoothSettings, OnceSetTheKeysAreWrittenAndTurnedOffAgain) {
  TACFSetting s = DefaultSetting();
  s.WheelSmooth = 1;
  s.WheelAccel = 2;
  const std::string on = ComposeSettingFile(s, "");
  EXPECT_NE(Text(on).find(L"Smooth=1\r\n"), std::wstring::npos);
  EXPECT_NE(Text(on).find(L"Accel=2\r\n"), std::wstring::npos);
  EXPECT_TRUE(Parse(on) == s);
  s.WheelSmooth = 0;
  s.WheelAccel = 0;
  const std::string off = ComposeSettingFile(s, on);
  EXPECT_NE(Text(off).find(L"Smooth=0\r\n"), std::wstring::npos) << "a key left at 1 would turn it back on";
  EXPECT_NE(Text(off).find(L"Accel=0\r\n"), std::wstring::npos);
  EXPECT_TRUE(Parse(off) == s);
}

// Read by an earlier reader's rules (keys by name, the list's values by
// position, five fields each), a file with the new keys means what it meant:
// the list's lines hold exactly their five fields.
TEST(SmoothSettings, TheListKeepsItsFiveFieldsAndTheFallbackStandsApart) {
  const std::string file =
      "[Wheel]\r\nSmooth=1\r\n[AppList]\r\n1=Notepad\t0\tNotepad\t0\t0\r\n2=Ed\t1\tedit\t1\t2\r\n"
      "[AppWholeNotches]\r\n1=1\r\n";
  const TACFSetting s = Parse(file);
  ASSERT_EQ(s.WheelAppList.size(), 3u);
  EXPECT_TRUE(s.WheelAppList[1].WholeNotches);
  EXPECT_FALSE(s.WheelAppList[2].WholeNotches);
  const TIniText ini(Text(ComposeSettingFile(s, file)));
  const std::vector<std::wstring> values = ini.ListValues(L"AppList");
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0], L"Notepad\t0\tNotepad\t0\t0");
  const TACFAppList e = ParseAppListEntry(values[1]);
  EXPECT_EQ(e.MethodH, 2) << "nothing folded into the last field";
  EXPECT_EQ(ini.Read(L"Wheel", L"Smooth", L""), L"1");
}

}  // namespace
