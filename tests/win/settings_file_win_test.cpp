// The settings file on real files: the program's reader against the
// private-profile API it replaced, encodings, and the replacement on save.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

#include "ini_cases.h"
#include "platform/ini.h"
#include "settings/ini_text.h"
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
  s.CursorKeyHideFlag[65] = 2;
  s.TermHotKeyCode = 75;
  s.TermHotKeyModi = 3;
  return s;
}

// Drops the system's cached copy, so the next read parses the file's text.
void DropCache(const std::wstring& file) { WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.c_str()); }

// The private-profile API itself: the reference the program's reader follows.
struct ApiOps {
  std::wstring file;
  void Put(const std::optional<std::wstring>& text) {
    DropCache(file);
    DeleteFileW(file.c_str());
    if (text) WriteBytes(file, EncodeIniText(*text));
    DropCache(file);
  }
  bool Write(const std::wstring& s, const std::wstring& k, const std::wstring& v) {
    return WritePrivateProfileStringW(s.c_str(), k.c_str(), v.c_str(), file.c_str()) != FALSE;
  }
  bool Erase(const std::wstring& s) {
    return WritePrivateProfileStringW(s.c_str(), nullptr, nullptr, file.c_str()) != FALSE;
  }
  void Reread() { DropCache(file); }
  std::wstring Read(const std::wstring& s, const std::wstring& k, const std::wstring& d) {
    wchar_t buf[IniMaxValueLength + 1];
    const DWORD n = GetPrivateProfileStringW(s.c_str(), k.c_str(), d.c_str(), buf, IniMaxValueLength + 1, file.c_str());
    return std::wstring(buf, n);
  }
  std::vector<std::wstring> Keys(const std::wstring& s) {
    std::vector<wchar_t> buf(1 << 16);
    const DWORD n = GetPrivateProfileStringW(s.c_str(), nullptr, L"", buf.data(), static_cast<DWORD>(buf.size()),
                                             file.c_str());
    std::vector<std::wstring> keys;
    for (DWORD i = 0; i < n;) {
      std::wstring name(buf.data() + i);
      i += static_cast<DWORD>(name.size()) + 1;
      if (!name.empty()) keys.push_back(std::move(name));
    }
    return keys;
  }
};

TIniText IniOf(const std::wstring& file) { return TIniText(DecodeIniBytes(ReadBytes(file))); }

// The same cases the program's reader passes natively.
TEST(SettingsFileWin, PrivateProfileTextRulesMatchTheProgramsReader) {
  ScratchDir dir(L"\u898F\u5247");
  ApiOps api{dir.File(L"cases.ini")};
  ini_cases::RunAll(api, true);
  ini_cases::TextOps text;
  ini_cases::RunAll(text, false);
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

  // A second save replaces the same file.
  TACFSetting changed = saved;
  changed.WheelAppList.resize(1);
  changed.ImeMarkNLst[1].Mark = L"";
  ASSERT_TRUE(SaveSettingTo(changed, file));
  LoadSettingFrom(loaded, file, kWidth);
  EXPECT_TRUE(loaded == changed);
  EXPECT_FALSE(IniOf(file).HasSection(L"AppList"));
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
  EXPECT_EQ(IniOf(file).Read(L"Notes", L"memo", L""), L"\u30E1\u30E2");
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

  // Saved over, the garbage read in the system's code page does not stay.
  WriteBytes(file, garbage);
  ASSERT_TRUE(SaveSettingTo(DefaultSetting(), file));
  const std::string over = ReadBytes(file);
  ASSERT_TRUE(DeleteFileW(file.c_str()));
  ASSERT_TRUE(SaveSettingTo(DefaultSetting(), file));
  EXPECT_LT(over.size(), ReadBytes(file).size() + 2048);
  EXPECT_EQ(DecodeIniBytes(over).find(L'\0'), std::wstring::npos);
}

}  // namespace
