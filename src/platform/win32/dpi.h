// The system's physical-to-logical point conversion for per-monitor DPI,
// looked up once at start-up; shared by the mouse hook and the IME caret
// tracker. Win32 only.
#pragma once

#include <windows.h>

using TPhysicalToLogicalPoint = BOOL(WINAPI*)(HWND, LPPOINT);
// Null when the system has neither variant; callers then skip the conversion.
extern TPhysicalToLogicalPoint PhysicalToLogicalPointProc;

// PhysicalToLogicalPointForPerMonitorDPI, else PhysicalToLogicalPoint.
void LookUpPhysicalToLogicalPoint();
