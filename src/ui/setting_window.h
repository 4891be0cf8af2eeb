// The settings window.
#pragma once

#include <windows.h>

// Creates and shows the settings window, owned by owner. When it is
// destroyed it posts WM_SETTINGCLOSED to owner.
void ShowSettingWindow(HWND owner);
