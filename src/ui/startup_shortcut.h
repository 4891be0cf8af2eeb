// The start-up shortcut: a shell link to the running program in the user's
// Startup folder, created and deleted by Save when the option changed.
// Windows only (shell link objects); every failure is silent.
#pragma once

#include <string>

// Creates folder\<linkName>.lnk pointing at exePath, working directory its
// folder; csidl names the special folder (CSIDL_STARTUP).
void CreateStartupShortcut(const std::wstring& exePath, const std::wstring& linkName, int csidl);
// Deletes the program's own shortcut in the special folder: the one called
// "Movaly.lnk" that points at exePath, else the first other one that does;
// never a shortcut to another copy of the program.
void DeleteStartupShortcut(const std::wstring& exePath, int csidl);
// Full path of that shortcut in folder, or empty.
std::wstring FindShortcutTo(const std::wstring& exePath, const std::wstring& folder);
// The target stored in a shell link, or empty when the file is none.
std::wstring GetShortcutTarget(const std::wstring& linkPath);

// The two above on a folder given by its path; the special-folder forms
// resolve the folder and call these.
void CreateShortcutIn(const std::wstring& exePath, const std::wstring& linkName, const std::wstring& folder);
void DeleteShortcutIn(const std::wstring& exePath, const std::wstring& folder);
// The file-system path of a special folder, or empty.
std::wstring SpecialFolderPath(int csidl);
