// The settings file through the real private-profile API.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

#include "ini_cases.h"
#include "platform/ini.h"
#include "setting_checks.h"
#include "settings/settings_file.h"
#include "win_test_util.h"

namespace {

const std::wstring kA = L"\u3042";
constexpr int kWidth = 32;

TACFSetting MarkedRecord() {
  TACFSetting s = DefaultSetting();
  s.ImeMarkNLst[0].Mark = kA + L"\u30A2";
  s.ImeMarkNLst[4].Mark = L"\u6F22";
  s.ImeMarkBLst[13].Mark = kA;
  s.BigCurFile = L"C:\\\u753B\u50CF\\big cursor.png";
  s.ImeCursorFile = L"D:\\\u30AB\u30FC\u30BD\u30EB\\set01.ani";
  s.WheelAppList.push_back({L"\u30E1\u30E2\u5E33", 0, L"Notepad", 1, 2});
  s.WheelAppList.push_back({L"Browser", 3, L"- \u30D6\u30E9\u30A6\u30B6", 0, 2});
  s.WheelButton = 3;
  s.WheelBtnSave = 3;
  s.CursorKeyHideFlag[65] = 2;
  s.TermHotKeyCode = 75;
  s.TermHotKeyModi = 3;
  return s;
}

// Drops the system's cached copy, so the next read parses the file's text.
void Reread(const std::wstring& file) { WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.c_str()); }

// The same cases the test double passes natively.
TEST(SettingsFileWin, PrivateProfileTextRulesMatchTheTestDouble) {
  ScratchDir dir(L"\u898F\u5247");
  ini_cases::RunAll(
      dir.File(L"cases.ini"),
      [](const std::wstring& file, const std::optional<std::wstring>& text) {
        Reread(file);
        DeleteFileW(file.c_str());
        if (text) {
          std::string bytes("\xFF\xFE");
          bytes.append(reinterpret_cast<const char*>(text->data()), text->size() * sizeof(wchar_t));
          WriteBytes(file, bytes);
        }
        Reread(file);
      },
      Reread);
}

// Values the reader would trim, unquote or split, saved and loaded from the
// file's text.
TEST(SettingsFileWin, StringsWithEdgeBlanksQuotesAndLineBreaksReadBack) {
  ScratchDir dir(L"\u7A7A\u767D");
  const std::wstring file = dir.File(L"Movaly.ini");
  TACFSetting saved = DefaultSetting();
  saved.WheelAppList.push_back({L"", 0, L"Notepad", 1, 2});
  saved.WheelAppList.push_back({L" \u30E1\u30E2 ", 1, L"'x'", 0, 1});
  saved.ImeMarkNLst[0].Mark = L" " + kA;
  saved.ImeMarkBLst[1].Mark = L"\"";
  saved.BigCurFile = L"\tC:\\a.png ";
  saved.ImeCursorFile = L"C:\\x\r\ny.cur";
  ASSERT_TRUE(SaveSettingTo(saved, file));
  Reread(file);
  TACFSetting loaded{};
  LoadSettingFrom(loaded, file, kWidth);
  TACFSetting expected = saved;
  expected.ImeCursorFile = L"C:\\x  y.cur";
  EXPECT_TRUE(loaded == expected);
  EXPECT_EQ(loaded.WheelAppList.size(), 3u);
  EXPECT_EQ(loaded.WheelAppList[1].DiscName, L"Notepad");
  EXPECT_EQ(loaded.WheelAppList[2].AppName, L" \u30E1\u30E2 ");
  EXPECT_EQ(loaded.ImeMarkNLst[0].Mark, L" " + kA);
  EXPECT_EQ(loaded.BigCurFile, L"\tC:\\a.png ");
  EXPECT_EQ(loaded.ImeCursorFile, L"C:\\x  y.cur");
}

TEST(SettingsFileWin, JapaneseTextSurvivesInANonAsciiFolder) {
  ScratchDir dir(L"\u8A2D\u5B9A");
  const std::wstring file = dir.File(L"Movaly.ini");
  const TACFSetting saved = MarkedRecord();
  ASSERT_TRUE(SaveSettingTo(saved, file));
  const std::string bytes = ReadBytes(file);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE"));  // UTF-16 LE, so marks stay marks

  TACFSetting loaded{};
  LoadSettingFrom(loaded, file, kWidth);
  EXPECT_EQ(loaded.ImeMarkNLst[0].Mark, kA + L"\u30A2");
  EXPECT_EQ(loaded.ImeMarkBLst[13].Mark, kA);
  EXPECT_EQ(loaded.BigCurFile, saved.BigCurFile);
  EXPECT_TRUE(loaded == saved);

  // A second save rewrites the same file in place.
  TACFSetting changed = saved;
  changed.WheelAppList.resize(1);
  changed.ImeMarkNLst[1].Mark = L"";
  ASSERT_TRUE(SaveSettingTo(changed, file));
  LoadSettingFrom(loaded, file, kWidth);
  EXPECT_TRUE(loaded == changed);
  EXPECT_TRUE(plat::IniReadSectionKeys(file, L"AppList").empty());
}

TEST(SettingsFileWin, EightBitFileIsConvertedAndKeepsForeignKeys) {
  ScratchDir dir(L"\u5909\u63DB");
  const std::wstring file = dir.File(L"Movaly.ini");
  // Hand-written in UTF-8 without a byte-order mark, with a key we do not know.
  WriteBytes(file, "[Wheel]\r\nButton=2\r\n[Notes]\r\nmemo=\xE3\x83\xA1\xE3\x83\xA2\r\n");
  TACFSetting s{};
  LoadSettingFrom(s, file, kWidth);
  EXPECT_EQ(s.WheelButton, 2);

  s.ImeMarkNLst[2].Mark = kA;
  ASSERT_TRUE(SaveSettingTo(s, file));
  EXPECT_EQ(ReadBytes(file).substr(0, 2), std::string("\xFF\xFE"));
  EXPECT_EQ(plat::IniReadString(file, L"Notes", L"memo", L""), L"\u30E1\u30E2");
  TACFSetting loaded{};
  LoadSettingFrom(loaded, file, kWidth);
  EXPECT_EQ(loaded.ImeMarkNLst[2].Mark, kA);
  EXPECT_EQ(loaded.WheelButton, 2);
}

// Wine run as root writes read-only files regardless, so the refusal here
// comes from another process holding the file open without sharing; on
// Windows the read-only attribute refuses the same way.
TEST(SettingsFileWin, RefusedWriteLeavesTheFileAndTheRecord) {
  ScratchDir dir(L"\u8AAD\u53D6");
  const std::wstring file = dir.File(L"Movaly.ini");
  ASSERT_TRUE(SaveSettingTo(DefaultSetting(), file));
  const std::string before = ReadBytes(file);
  HANDLE lock = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);

  Setting = MarkedRecord();
  Setting.Changing = true;
  const TACFSetting inMemory = Setting;
  IniFileName = file;
  SaveSetting();
  CloseHandle(lock);
  EXPECT_TRUE(Setting.Changing);
  EXPECT_TRUE(Setting == inMemory);
  EXPECT_EQ(ReadBytes(file), before);
}

TEST(SettingsFileWin, FolderInPlaceOfTheFile) {
  ScratchDir dir(L"\u30D5\u30A9\u30EB\u30C0");
  const std::wstring file = dir.File(L"Movaly.ini");
  ASSERT_TRUE(CreateDirectoryW(file.c_str(), nullptr));
  EXPECT_FALSE(plat::FileExists(file));
  TACFSetting s = MarkedRecord();
  LoadSettingFrom(s, file, kWidth);
  EXPECT_TRUE(s == DefaultSetting());
  EXPECT_FALSE(SaveSettingTo(MarkedRecord(), file));
}

TEST(SettingsFileWin, BadFilesLoadIntoRange) {
  ScratchDir dir(L"bad");
  const std::wstring file = dir.File(L"Movaly.ini");
  std::string garbage;
  for (int i = 0; i < 70000; ++i) garbage += static_cast<char>((i * 7919) % 251);
  std::string bigList = "[AppList]\r\n";
  for (int i = 0; i < 3000; ++i) bigList += std::to_string(i) + "=Name" + std::to_string(i) + "\t1\tCls\t1\t9\r\n";
  const std::string cases[] = {
      garbage,
      "[Wheel]\r\nStartTime=0x\r\nVertical=999\r\n[Ime]\r\nMarkChar1=\xE3\x81\x82\xE3\x81",  // cut inside a character
      "\xFF\xFE[\0W\0h\0e\0e\0l\0]\0\r\0\n\0B\0u\0t\0t\0o\0n\0=\0\x39\0",
      bigList,
  };
  for (const std::string& bytes : cases) {
    WriteBytes(file, bytes);
    TACFSetting s{};
    LoadSettingFrom(s, file, kWidth);
    EXPECT_EQ(FirstOutOfRange(s, kWidth), "") << bytes.substr(0, 60);
  }
  // Every key of the long list is found, in order.
  TACFSetting s{};
  LoadSettingFrom(s, file, kWidth);
  ASSERT_EQ(s.WheelAppList.size(), 3001u);
  EXPECT_EQ(s.WheelAppList[3000].AppName, L"Name2999");
  EXPECT_EQ(s.WheelAppList[3000].MethodH, 2);
}

}  // namespace
