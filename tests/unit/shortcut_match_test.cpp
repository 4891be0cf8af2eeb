// Which folder entry the start-up shortcut routines take for a shortcut to
// the program, and the path pieces they build.
#include <gtest/gtest.h>

#include <map>

#include "ui/logic/shortcut_match.h"

namespace {

// What each link in the fake Startup folder points at; anything else is no link.
const std::map<std::wstring, std::wstring> kTargets = {
    {L"S:\\up\\movaly.lnk", L"C:\\Apps\\Movaly.exe"},
    {L"S:\\up\\start me.lnk", L"C:\\Apps\\Movaly.exe"},
    {L"S:\\up\\old copy.lnk", L"D:\\Old\\MOVALY.EXE"},
    {L"S:\\up\\editor.lnk", L"C:\\Apps\\Editor.exe"},
    {L"S:\\up\\backup.lnk", L"C:\\Apps\\Movaly.exe.bak"},
    {L"S:\\up\\inside.lnk", L"C:\\Movaly.exe\\Other.exe"},
    {L"S:\\up\\odd.txt", L"C:\\Apps\\movaly.exe"},
    {L"S:\\up\\hidden.lnk", L"C:\\Apps\\Movaly.exe"},
    {L"S:\\up\\sub", L"C:\\Apps\\Movaly.exe"},
    {L"S:\\up\\.", L"C:\\Apps\\Movaly.exe"},
    {L"S:\\up\\..", L"C:\\Apps\\Movaly.exe"},
};

// Only a shortcut to this very program is ever taken, its own name first:
// a shortcut to another copy, or one the user made beside the program's
// own, must outlive the unticking of the start-up box.
TEST(ShortcutMatch, TheProgramsOwnShortcutAndNeverOneToAnotherCopy) {
  const TFolderEntry dir{L"Sub", true}, hidden{L"Hidden.lnk", false, true}, sys{L"Hidden.lnk", false, false, true};
  struct Case {
    const char* what;
    std::wstring exe, folder;
    std::vector<TFolderEntry> entries;
    std::wstring found;
    size_t asked;  // targets read, in order, until the answer was known
  };
  const Case cases[] = {
      {"own name", L"C:\\Apps\\Movaly.exe", L"S:\\up", {{L"Movaly.lnk"}}, L"S:\\up\\movaly.lnk", 1},
      {"renamed by the user", L"C:\\Apps\\Movaly.exe", L"S:\\up", {{L"Editor.lnk"}, {L"Start Me.lnk"}},
       L"S:\\up\\start me.lnk", 2},
      {"another copy, whatever the case of its name", L"C:\\Apps\\Movaly.exe", L"S:\\up\\", {{L"Old Copy.lnk"}}, L"",
       1},
      {"the own name before a link the user made earlier in the folder", L"C:\\Apps\\Movaly.exe", L"S:\\up",
       {{L"Start Me.lnk"}, {L"Movaly.lnk"}}, L"S:\\up\\movaly.lnk", 2},
      {"the own name pointing at another copy is the user's", L"D:\\Old\\MOVALY.EXE", L"S:\\up",
       {{L"Movaly.lnk"}, {L"Old Copy.lnk"}, {L"Editor.lnk"}}, L"S:\\up\\old copy.lnk", 3},
      {"the program's path in other letters", L"c:/apps/MOVALY.exe", L"S:\\up", {{L"Movaly.lnk"}},
       L"S:\\up\\movaly.lnk", 1},
      {"names that only contain it", L"C:\\Apps\\Movaly.exe", L"S:\\up",
       {{L"Backup.lnk"}, {L"Inside.lnk"}, {L"Editor.lnk"}}, L"", 3},
      {"not a link at all", L"C:\\Apps\\Movaly.exe", L"S:\\up", {{L"readme.lnk"}, {L"notes.txt"}}, L"", 2},
      {"any extension is tried", L"C:\\Apps\\Movaly.exe", L"S:\\up", {{L"Odd.txt"}}, L"S:\\up\\odd.txt", 1},
      {"dot entries, folders, hidden and system files passed over", L"C:\\Apps\\Movaly.exe", L"S:\\up",
       {{L"."}, {L".."}, dir, hidden, sys}, L"", 0},
      {"a path without a file name matches nothing", L"C:\\Apps\\", L"S:\\up", {{L"notes.txt"}}, L"", 0},
      {"empty folder", L"C:\\Apps\\Movaly.exe", L"S:\\up", {}, L"", 0},
  };
  for (const Case& c : cases) {
    std::vector<std::wstring> asked;
    const std::wstring found = MatchShortcut(c.exe, c.folder, c.entries, [&](const std::wstring& path) {
      asked.push_back(path);
      auto it = kTargets.find(path);
      return it == kTargets.end() ? std::wstring() : it->second;
    });
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_EQ(asked.size(), c.asked) << c.what;
  }
}

TEST(ShortcutMatch, PathPieces) {
  struct Case {
    std::wstring path, name, folder, withDelimiter;
  };
  const Case cases[] = {
      {L"C:\\Apps\\Movaly.exe", L"Movaly.exe", L"C:\\Apps", L"C:\\Apps\\Movaly.exe\\"},
      {L"C:\\Movaly.exe", L"Movaly.exe", L"C:\\", L"C:\\Movaly.exe\\"},
      {L"C:Movaly.exe", L"Movaly.exe", L"C:", L"C:Movaly.exe\\"},
      {L"\\\\srv\\share\\Movaly.exe", L"Movaly.exe", L"\\\\srv\\share", L"\\\\srv\\share\\Movaly.exe\\"},
      {L"C:\\Apps\\", L"", L"C:\\Apps", L"C:\\Apps\\"},
      {L"Movaly.exe", L"Movaly.exe", L"", L"Movaly.exe\\"},
      {L"C:/Apps/Movaly.exe", L"Movaly.exe", L"C:/Apps", L"C:/Apps/Movaly.exe\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNamePart(c.path), c.name);
    EXPECT_EQ(FolderPart(c.path), c.folder);
    EXPECT_EQ(WithTrailingDelimiter(c.path), c.withDelimiter);
  }
  // Only A-Z: other letters stay as the file system stored them.
  EXPECT_EQ(LowerAscii(L"MOVALY.EXE \u00C4\uFF2D"), L"movaly.exe \u00C4\uFF2D");
}

}  // namespace
