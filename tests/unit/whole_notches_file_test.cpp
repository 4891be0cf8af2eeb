// An application's fallback to whole notches in the settings file and in
// definition files: a section of its own beside the list, so that the list's
// lines keep the five fields every earlier reader knows. Portable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/ini_text.h"
#include "settings/settings_file.h"
#include "ui/logic/app_list.h"

namespace {

std::string Bytes(const std::wstring& text) { return EncodeIniText(text); }

std::vector<bool> WholeNotchesOf(const std::vector<TACFAppList>& list) {
  std::vector<bool> w;
  for (std::size_t i = 1; i < list.size(); ++i) w.push_back(list[i].WholeNotches);
  return w;
}

TACFSetting Loaded(const std::string& bytes) {
  TACFSetting s = DefaultSetting();
  ParseSettingFile(s, bytes, 32);
  return s;
}

// Three entries; the first and the third take whole notches.
TACFSetting WithFallbacks() {
  TACFSetting s = DefaultSetting();
  s.WheelAppList.push_back({L"Editor", 0, L"Notepad", 0, 2, true});
  s.WheelAppList.push_back({L"Viewer", 3, L"- Viewer", 1, 0, false});
  s.WheelAppList.push_back({L"Pad", 5, L"wordpad.exe", 0, 0, true});
  return s;
}

const wchar_t* const kList = L"[AppList]\r\n7=A\t0\ta\t0\t0\r\nx=B\t0\tb\t0\t0\r\n1=C\t0\tc\t0\t0\r\n";

// The section's keys are the entries' positions as the list is read, not
// the list's own key names; what is not 1..n, or not a number, is no.
TEST(WholeNotchesFile, KeysArePositionsOfTheListAsItIsRead) {
  const struct {
    const char* what;
    std::wstring after;
    std::vector<bool> expected;
  } cases[] = {
      {"no section: an earlier file", L"", {false, false, false}},
      {"position 2, whatever the list calls it", L"[AppWholeNotches]\r\n2=1\r\n", {false, true, false}},
      {"the list's key name 7 is position 1", L"[AppWholeNotches]\r\n1=1\r\n7=1\r\n", {true, false, false}},
      {"0 and text are no; other numbers yes", L"[appwholenotches]\r\n1=0\r\n2=yes\r\n3=2\r\n", {false, false, true}},
      {"beyond the list", L"[AppWholeNotches]\r\n4=1\r\n0=1\r\n-1=1\r\n", {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = Bytes(kList + c.after);
    EXPECT_EQ(WholeNotchesOf(Loaded(bytes).WheelAppList), c.expected);
    EXPECT_EQ(WholeNotchesOf(AppListFromFileBytes(bytes)), c.expected) << "as a definition file";
  }
  // Before the list in the file, or with the list split in two sections.
  const std::string early = Bytes(L"[AppWholeNotches]\r\n3=1\r\n[AppList]\r\n1=A\t0\ta\t0\t0\r\n[X]\r\n[AppList]\r\n"
                                  L"1=B\t0\tb\t0\t0\r\n2=C\t0\tc\t0\t0\r\n");
  EXPECT_EQ(WholeNotchesOf(Loaded(early).WheelAppList), (std::vector<bool>{false, false, true}));
}

TEST(WholeNotchesFile, SavedOnlyForEntriesThatHaveItAndReplacedWithTheList) {
  const TACFSetting s = WithFallbacks();
  const std::string saved = ComposeSettingFile(s, "");
  const TIniText text(DecodeIniBytes(saved));
  EXPECT_EQ(text.Keys(WholeNotchesSection), (std::vector<std::wstring>{L"1", L"3"}));
  EXPECT_EQ(text.Read(WholeNotchesSection, L"3", L""), L"1");
  EXPECT_EQ(Loaded(saved).WheelAppList, s.WheelAppList);

  // The list changes: the old section goes with the old list.
  TACFSetting t = s;
  t.WheelAppList.erase(t.WheelAppList.begin() + 1);  // the third entry is now the second
  const TIniText again(DecodeIniBytes(ComposeSettingFile(t, saved)));
  EXPECT_EQ(again.Keys(WholeNotchesSection), (std::vector<std::wstring>{L"2"}));
  for (auto& e : t.WheelAppList) e.WholeNotches = false;
  const std::string none = ComposeSettingFile(t, saved);
  EXPECT_FALSE(TIniText(DecodeIniBytes(none)).HasSection(WholeNotchesSection));

  // Without the fallback a save is byte for byte what it was before the
  // fallback existed: the bytes of a list without it, fresh or over a file.
  TACFSetting plain = s;
  for (auto& e : plain.WheelAppList) e.WholeNotches = false;
  const std::string fresh = ComposeSettingFile(plain, "");
  EXPECT_EQ(DecodeIniBytes(fresh).find(WholeNotchesSection), std::wstring::npos);
  EXPECT_EQ(ComposeSettingFile(plain, fresh), fresh);
  EXPECT_EQ(none, ComposeSettingFile(t, fresh));
}

// The list's lines read with the rules of the line format alone, written out
// here apart from the program's reader: five fields split at TABs, the last
// the whole rest. A file saved with fallbacks (and smooth scrolling on) must
// read exactly as the same list without them, and differ from that file by
// the new section and keys only.
std::vector<std::vector<std::wstring>> ListLinesByTheLineRules(const std::wstring& text) {
  std::vector<std::vector<std::wstring>> entries;
  bool inList = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of(L"\r\n", at);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    if (line[0] == L'[') {
      inList = line == L"[AppList]";
      continue;
    }
    const std::size_t eq = line.find(L'=');
    if (!inList || eq == std::wstring::npos) continue;
    std::wstring rest = line.substr(eq + 1);
    std::vector<std::wstring> fields;
    for (int f = 0; f < 4; ++f) {
      const std::size_t tab = rest.find(L'\t');
      if (tab == std::wstring::npos) {
        fields.emplace_back();
        continue;
      }
      fields.push_back(rest.substr(0, tab));
      rest.erase(0, tab + 1);
    }
    fields.push_back(rest);
    entries.push_back(fields);
  }
  return entries;
}

// The text without the whole-notch section and without the wheel section's
// keys of the same version (smooth scrolling and its curve).
std::wstring WithoutNewSettings(const std::wstring& text) {
  std::wstring out;
  bool skip = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(L"\r\n", at);
    end = end == std::wstring::npos ? text.size() : end + 2;
    const std::wstring line = text.substr(at, end - at);
    at = end;
    if (line.starts_with(L"[")) skip = line.starts_with(L"[AppWholeNotches]");
    if (!skip && !line.starts_with(L"Smooth=") && !line.starts_with(L"Accel=")) out += line;
  }
  return out;
}

TEST(WholeNotchesFile, AFileSavedWithFallbacksReadsByTheLineRulesWithUnchangedMeanings) {
  TACFSetting s = WithFallbacks();
  TACFSetting plain = s;
  for (auto& e : plain.WheelAppList) e.WholeNotches = false;
  s.WheelSmooth = 1;
  s.WheelAccel = 2;
  for (const std::string& old : {std::string(), Bytes(L"[AppList]\r\n1=Old\t0\told\t0\t0\r\n[Keep]\r\nk=v\r\n")}) {
    const std::wstring with = DecodeIniBytes(ComposeSettingFile(s, old));
    const std::wstring without = DecodeIniBytes(ComposeSettingFile(plain, old));
    const auto lines = ListLinesByTheLineRules(with);
    ASSERT_EQ(lines.size(), s.WheelAppList.size() - 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const TACFAppList& e = s.WheelAppList[i + 1];
      EXPECT_EQ(lines[i], (std::vector<std::wstring>{e.AppName, std::to_wstring(e.DiscMode), e.DiscName,
                                                      std::to_wstring(e.MethodV), std::to_wstring(e.MethodH)}))
          << "entry " << i + 1;
    }
    EXPECT_EQ(lines, ListLinesByTheLineRules(without));
    EXPECT_NE(with, without);
    EXPECT_EQ(WithoutNewSettings(with), without);
  }
}

// A definition file carries the fallback the same way, keeps the sections
// of others, and either file reads as the other's list.
TEST(WholeNotchesFile, DefinitionFilesCarryItAndReadAsTheSettingsFile) {
  const TACFSetting s = WithFallbacks();
  const std::string other = Bytes(L"[Keep]\r\na=1\r\n[AppWholeNotches]\r\n9=1\r\n[AppList]\r\n1=Old\t0\to\t0\t0\r\n");
  const std::string def = ComposeAppListFile(s.WheelAppList, other);
  EXPECT_EQ(AppListFromFileBytes(def), s.WheelAppList);
  const TIniText text(DecodeIniBytes(def));
  EXPECT_EQ(text.Read(L"Keep", L"a", L""), L"1");
  EXPECT_EQ(text.Keys(WholeNotchesSection), (std::vector<std::wstring>{L"1", L"3"}));
  EXPECT_EQ(Loaded(def).WheelAppList, s.WheelAppList);
  EXPECT_EQ(AppListFromFileBytes(ComposeSettingFile(s, "")), s.WheelAppList);
  // A definition file written before the fallback existed: every entry no.
  const auto old = AppListFromFileBytes(Bytes(kList));
  EXPECT_EQ(WholeNotchesOf(old), (std::vector<bool>{false, false, false}));
}

}  // namespace
