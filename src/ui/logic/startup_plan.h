// How the program starts with Windows (nothing, the Startup folder's
// shortcut, or the elevated log-on task) and what Save does to get from the
// stored arrangement to the chosen one; the task's description. Portable:
// the Windows side supplies the shortcut and task operations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class TStartupKind { None, Shortcut, Task };

// The administrator option counts only while start-up itself is on.
TStartupKind StartupKindOf(bool startup, bool admin);

// What the operations do to the system. The shortcut's are silent, as they
// always were; the task's answer an HRESULT (0 when done, negative when
// Windows refused).
struct TStartupOps {
  std::function<void()> CreateShortcut;
  std::function<void()> DeleteShortcut;
  std::function<std::int32_t()> CreateTask;
  std::function<std::int32_t()> DeleteTask;
};

// Moves from one arrangement to the other, the task first: a refused task
// step stops there, so the shortcut and the task are never both left and
// nothing is removed before its replacement is in. Answers the refusal, or 0.
std::int32_t ChangeStartup(TStartupKind from, TStartupKind to, const TStartupOps& ops);

// The task's name in the scheduler's root folder: the program's own, so
// that removing it never touches another task.
extern const wchar_t* const kStartupTaskName;

// The task in the scheduler's XML: at the log-on of userId (a SID), with
// the user's own interactive token at the highest run level, running
// exePath in its folder, with no time limit and at normal priority. The
// path is text in an element, escaped, so no character of it can change
// the task's structure.
std::wstring StartupTaskXml(const std::wstring& exePath, const std::wstring& userId);
