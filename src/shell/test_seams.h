// Messages the main window answers in the test builds only (Movaly_seams.exe
// and the Windows-layer tests, which link test_seams.cpp). The shipped
// Movaly.exe carries none of this code, so no program on the desktop can
// crash it, take its hooks out or read its counters. Win32.
#pragma once

#include <windows.h>

// Answers one counter (TTestCounter in wParam) and changes nothing.
constexpr UINT WM_TESTQUERY = WM_APP + 40;
enum TTestCounter : WPARAM { tcRegRefreshes = 1, tcRingDeferred, tcRingDropped, tcRingLostPresses, tcWheelButton };
// wParam 1 takes both hooks out the way the system drops a hook that timed
// out (our handles stay as they were); any other wParam just asks. Answers
// how often the hooks were found removed and installed again.
constexpr UINT WM_HOOKWATCH = WM_APP + 0x3F0;
// Crashes on purpose with exactly these parameters, so a test can see what a
// crash leaves behind.
constexpr UINT WM_CRASHTEST = WM_APP + 0x3A;
constexpr WPARAM kCrashTestW = 0x4D6F76;  // "Mov"
constexpr LPARAM kCrashTestL = 0x616C79;  // "aly"

// From now on the main window answers the messages above.
void InstallTestSeams();
