// What the program changed on the system goes back also when the process
// dies of an error nothing caught: the system cursors (replaced while the
// pointer is hidden or marked) and the caret blink time (held still under
// the IME caret rectangle). Win32.
#pragma once

#include <windows.h>

// Puts the default system cursors and the user's caret blink time back.
// Any thread, also a crashing one: no allocation, no lock, no wait.
void RestoreSystemState();

// From now on an unhandled exception, std::terminate and abort() restore
// the system state before the process ends; the system's own crash handling
// (a report, a debugger) still follows.
void InstallCrashRestore();

// The unhandled-exception filter InstallCrashRestore sets.
LONG WINAPI RestoreOnUnhandledException(EXCEPTION_POINTERS* info);
