// Restarting the program with administrator rights: the system's elevation
// prompt (ShellExecuteExW with the "runas" verb on the program's full path),
// and the hand-over that lets the new copy start while this one still ends.
// Windows only.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

// The call that asks for the elevation; tests put a recorder in.
using TShellExecuteExFn = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
extern TShellExecuteExFn ElevationShellExecute;

// The arguments a restarted copy gets: "/handover <pid>" of the copy it
// replaces.
std::wstring HandOverArguments(DWORD pid);
// The process id a command line (the program's own, first word the
// program) hands over from, or 0.
DWORD HandOverFrom(const wchar_t* commandLine);
// Waits for the copy that hands over to end; false when it is still
// running after timeoutMs.
bool WaitForHandOver(DWORD pid, DWORD timeoutMs);

enum class TRestart { Started, Cancelled, Failed };
// Starts exePath elevated to take over from this process. Started only when
// the new process exists and runs; Cancelled when the user said "No".
TRestart RestartElevated(HWND owner, const std::wstring& exePath, DWORD* error = nullptr);

// This process runs with administrator rights (a full token).
bool ProcessElevated();
