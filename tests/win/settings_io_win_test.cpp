// The settings file and definition files on real files: every encoding a
// user's editor writes, list entries by position, and saves that either
// replace the whole file or leave it exactly as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "settings/settings_file.h"
#include "ui/logic/app_list.h"
#include "win_test_util.h"

namespace {

constexpr int kWidth = 32;

std::string Utf16(const std::wstring& text, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (wchar_t c : text) {
    const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>((c >> 8) & 0xFF);
    out += little ? std::string{lo, hi} : std::string{hi, lo};
  }
  return out;
}

std::string Narrow(const std::wstring& text, UINT cp) {
  const int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring FileText(const std::wstring& mark, const std::wstring& name) {
  return L"[Wheel]\r\nButton=2\r\n[Ime]\r\nMarkChar1=" + mark + L"\r\n[AppList]\r\n1=" + name +
         L"\t0\tNotepad\t1\t2\r\n";
}

// A file saved by Notepad or any other editor loads as it reads on screen.
TEST(SettingsIoWin, EveryEncodingLoadsInBothKindsOfFile) {
  ScratchDir dir(L"\u7B26\u53F7");
  const std::wstring file = dir.File(L"Movaly.ini");
  const std::wstring jaMark = L"\u3042\u30A2", jaName = L"\u30E1\u30E2\u5E33";
  // ANSI: text of the system's code page whose bytes are no UTF-8.
  const bool japanese = GetACP() == 932;
  const std::wstring ansiMark = japanese ? jaMark : L"\u00E9";
  const std::wstring ansiName = japanese ? jaName : L"\u00E9t\u00E9";
  const std::wstring kana = L"\uFF83\uFF7D";
  // What the system's code page makes of that text's code page 932 bytes.
  const auto AnsiOf = [](const std::wstring& t) {
    const std::string b = Narrow(t, 932);
    std::wstring w(b.size(), L'\0');
    w.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_ACP, 0, b.data(), static_cast<int>(b.size()), w.data(), static_cast<int>(w.size()))));
    return w;
  };
  ASSERT_EQ(Narrow(kana, 932), "\xC3\xBD");
  if (japanese) {
    ASSERT_EQ(AnsiOf(kana), kana);
  }
  struct Case {
    const char* what;
    std::string bytes;
    std::wstring mark, name;
  };
  const Case cases[] = {
      {"UTF-16 LE with mark", Utf16(FileText(jaMark, jaName), true), jaMark, jaName},
      {"UTF-16 BE with mark", Utf16(FileText(jaMark, jaName), false), jaMark, jaName},
      {"UTF-8 with mark", "\xEF\xBB\xBF" + Narrow(FileText(jaMark, jaName), CP_UTF8), jaMark, jaName},
      {"UTF-8 without mark", Narrow(FileText(jaMark, jaName), CP_UTF8), jaMark, jaName},
      {"ANSI code page", Narrow(FileText(ansiMark, ansiName), CP_ACP), ansiMark, ansiName},
      {"UTF-16 LE without mark", Utf16(FileText(jaMark, jaName), true).substr(2), jaMark, jaName},
      {"UTF-16 BE without mark", Utf16(FileText(jaMark, jaName), false).substr(2), jaMark, jaName},
      // Half-width katakana of code page 932 whose bytes (C3 BD) are valid
      // UTF-8 by chance: the old program's ANSI, never other characters.
      {"code page 932 that is valid UTF-8", Narrow(FileText(kana, kana + kana), 932), AnsiOf(kana),
       AnsiOf(kana + kana)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(file, c.bytes);
    TACFSetting s{};
    LoadSettingFrom(s, file, kWidth);
    EXPECT_EQ(s.WheelButton, 2);
    EXPECT_EQ(s.ImeMarkNLst[0].Mark, c.mark);
    EXPECT_EQ(s.WheelAppList.size(), 2u);
    if (s.WheelAppList.size() != 2u) continue;
    EXPECT_EQ(s.WheelAppList[1], (TACFAppList{c.name, 0, L"Notepad", 1, 2}));
    std::vector<TACFAppList> list;
    ASSERT_TRUE(LoadAppListFile(file, list));
    EXPECT_EQ(list, s.WheelAppList);
  }
}

// Two exported files pasted together: repeated and re-numbered keys, and a
// second section of the same name, all load, in file order.
TEST(SettingsIoWin, ListEntriesAreReadByPosition) {
  ScratchDir dir(L"\u9806\u756A");
  const std::wstring file = dir.File(L"apps.ini");
  WriteBytes(file, Utf16(L"[AppList]\r\n1=A\t0\ta\t0\t0\r\n2=B\t1\tb\t1\t1\r\n1=C\t2\tc\t2\t2\r\n"
                         L"5=D\t3\td\t0\t1\r\n3=E\t0\te\t1\t0\r\n[Other]\r\nk=1\r\n[AppList]\r\n1=F\t1\tf\t0\t0\r\n",
                         true));
  const std::vector<std::wstring> names = {L"A", L"B", L"C", L"D", L"E", L"F"};
  std::vector<TACFAppList> list;
  ASSERT_TRUE(LoadAppListFile(file, list));
  TACFSetting s{};
  LoadSettingFrom(s, file, kWidth);
  for (const auto* got : {&list, &s.WheelAppList}) {
    ASSERT_EQ(got->size(), names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ((*got)[i + 1].AppName, names[i]) << i;
  }
  // Saved back, the list is one section numbered afresh.
  ASSERT_TRUE(SaveAppListFile(file, list));
  std::vector<TACFAppList> again;
  ASSERT_TRUE(LoadAppListFile(file, again));
  EXPECT_EQ(again, list);
}

std::vector<std::wstring> Lines(const std::string& bytes) {
  std::wstring text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  std::vector<std::wstring> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t br = text.find(L"\r\n", pos);
    out.push_back(text.substr(pos, br == std::wstring::npos ? std::wstring::npos : br - pos));
    pos = br == std::wstring::npos ? text.size() : br + 2;
  }
  return out;
}

// What the program does not own stays where and as it was; the keys it owns
// keep their places.
TEST(SettingsIoWin, SaveKeepsCommentsForeignKeysAndOrder) {
  ScratchDir dir(L"\u4FDD\u6301");
  const std::wstring file = dir.File(L"Movaly.ini");
  const std::vector<std::wstring> kept = {
      L"; my settings, edited by hand",
      L"",
      L"[Wheel]",
      L"CursorMode=1",
      L"  ; the button I like",
      L"Foreign=\u30E1\u30E2  ",
      L"Button=3",
      L"",
      L"[Notes]",
      L"memo = keep me ",
      L"no equals sign here",
      L"[Common]",
      L"TrayLeftClick=2",
  };
  std::wstring text;
  for (const auto& l : kept) text += l + L"\r\n";
  WriteBytes(file, Utf16(text, true));
  TACFSetting s{};
  LoadSettingFrom(s, file, kWidth);
  s.WheelCursorMode = 2;
  s.WheelAppList.push_back({L"Ed", 0, L"Notepad", 1, 2});
  ASSERT_TRUE(SaveSettingTo(s, file));

  const std::vector<std::wstring> after = Lines(ReadBytes(file));
  std::size_t at = 0;
  for (const auto& want : kept) {
    const std::wstring expected = want == L"CursorMode=1" ? L"CursorMode=2" : want;
    while (at < after.size() && after[at] != expected) ++at;
    EXPECT_LT(at, after.size()) << "line missing or out of order: " << testing::PrintToString(expected);
  }
  TACFSetting loaded{};
  LoadSettingFrom(loaded, file, kWidth);
  EXPECT_TRUE(loaded == s);
}

// A file that cannot be replaced (read-only, or held open by another
// program) stays byte for byte as it was, and the save says it failed.
TEST(SettingsIoWin, UnreplaceableFileIsLeftAsItWas) {
  ScratchDir dir(L"\u62D2\u5426");
  const std::wstring file = dir.File(L"Movaly.ini");
  const std::string before = Utf16(L"[Wheel]\r\nButton=1\r\n[AppList]\r\n1=Old\t0\told\t0\t0\r\n", true);
  TACFSetting s = DefaultSetting();
  s.WheelButton = 4;
  s.WheelAppList.push_back({L"New", 1, L"new", 1, 1});
  for (int lockKind = 0; lockKind < 2; ++lockKind) {
    SCOPED_TRACE(lockKind == 0 ? "read-only" : "held open");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteBytes(file, before);
    HANDLE held = INVALID_HANDLE_VALUE;
    if (lockKind == 0)
      SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    else
      held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(SaveSettingTo(s, file));
    EXPECT_FALSE(SaveAppListFile(file, s.WheelAppList));
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(GetFileAttributesW((file + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES);  // nothing left beside it
  }
}

// A folder that takes no new file beside a writable one: the file itself is
// rewritten (what the program chose over refusing every save there).
TEST(SettingsIoWin, FolderTakingNoNewFileWritesTheFileInPlace) {
  ScratchDir dir(L"\u7F6E\u63DB");
  const std::wstring file = dir.File(L"Movaly.ini");
  WriteBytes(file, Utf16(L"[Notes]\r\nmemo=1\r\n", true));
  // The name the new file would take is held by a folder.
  ASSERT_TRUE(CreateDirectoryW((file + L".tmp").c_str(), nullptr));
  TACFSetting s = DefaultSetting();
  s.WheelButton = 5;
  ASSERT_TRUE(SaveSettingTo(s, file));
  RemoveDirectoryW((file + L".tmp").c_str());
  TACFSetting loaded{};
  LoadSettingFrom(loaded, file, kWidth);
  EXPECT_EQ(loaded.WheelButton, 5);
  EXPECT_EQ(ReadBytes(file).substr(0, 2), std::string("\xFF\xFE"));
}

}  // namespace
