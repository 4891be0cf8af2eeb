// The settings window.
#pragma once

#include <windows.h>

// The owner's private messages: the window has closed; open the window.
constexpr UINT WM_SETTINGCLOSED = WM_APP + 1;
constexpr UINT WM_OPENSETTING = WM_APP + 2;

// Creates and shows the settings window, owned by owner. When it is
// destroyed it posts WM_SETTINGCLOSED to owner.
void ShowSettingWindow(HWND owner);
