// Which file in a folder is a shortcut to the program, and the path pieces
// the shortcut routines need. Portable: the Windows side enumerates the
// folder and reads each link's target.
#pragma once

#include <functional>
#include <string>
#include <vector>

// One file-system entry of a folder, as the enumeration returned it.
struct TFolderEntry {
  std::wstring Name;
  bool Directory = false;
  bool Hidden = false;
  bool System = false;
};

// Folds A-Z only: the result must name the same file on any file system.
std::wstring LowerAscii(std::wstring s);
// The part after the last '\', '/' or ':'.
std::wstring FileNamePart(const std::wstring& path);
// The folder of a file without its trailing '\', except for a root ("C:\").
std::wstring FolderPart(const std::wstring& path);
// path with a '\' at its end.
std::wstring WithTrailingDelimiter(const std::wstring& path);

// Two spellings of one path, as far as the names go: A-Z folded, '/' read
// as '\\'. Portable, so it cannot know short names or links on the disk.
bool SamePath(const std::wstring& a, const std::wstring& b);

// folder\<lower-cased name> of the shortcut to delete: the one called
// ownLinkName whose target is exePath itself, else the first, in the given
// order, whose target is exePath itself (the user may have renamed it);
// empty when none is. A shortcut to another copy of the program, whatever
// its name, is never taken: it is the user's. Folders, hidden and system
// files are passed over; every other file is tried whatever its extension.
// targetOf reads the target of a full path (empty for a file that is no
// link).
std::wstring MatchShortcut(const std::wstring& exePath, const std::wstring& folder,
                           const std::vector<TFolderEntry>& entries,
                           const std::function<std::wstring(const std::wstring&)>& targetOf,
                           const std::wstring& ownLinkName = L"Movaly.lnk");
