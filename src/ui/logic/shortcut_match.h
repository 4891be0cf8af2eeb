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

// folder\<lower-cased name> of the first entry, in the given order, whose
// link target has exePath's file name (case aside); empty when none does.
// Folders, hidden and system files are passed over; every other file is
// tried whatever its extension. targetOf reads the target of a full path
// (empty for a file that is no link) and is not asked after the match.
std::wstring MatchShortcut(const std::wstring& exePath, const std::wstring& folder,
                           const std::vector<TFolderEntry>& entries,
                           const std::function<std::wstring(const std::wstring&)>& targetOf);
