// The low-level hook procedures: thin adapters that ask the engine for a
// verdict and pass or swallow the event.
#pragma once

#include <windows.h>

// Converts a physical screen point to a logical one for the window's DPI
// context; looked up at start-up, null when the system has neither variant.
using TPhysicalToLogicalPoint = BOOL(WINAPI*)(HWND, LPPOINT);
extern TPhysicalToLogicalPoint PhysicalToLogicalPointProc;

LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);
