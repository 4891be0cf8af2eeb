// The settings window: seven pages of controls built from the control table,
// applying every change at once, with Save, Revert, Close, Help and the
// mouse properties. Windows only.
#pragma once

#include <windows.h>

// The owner's private messages: the window has closed; open the window.
constexpr UINT WM_SETTINGCLOSED = WM_APP + 1;
constexpr UINT WM_OPENSETTING = WM_APP + 2;

// What applying a change needs from the program around the window; the main
// window fills it at start-up and clears it at shut-down.
struct TSettingHost {
  void (*ReinstallHooks)() = nullptr;    // HookProc(true) on the main window
  void (*RestartRegChange)() = nullptr;  // the Control Panel refresh, one period later
};
extern TSettingHost SettingHost;

// The page active and the IME mark "描画" toggle when the window was last
// closed with "閉じる"; they live as long as the process.
extern int LastSettingPage;
extern bool LastImeMarkDraw;

class TMV_SettingF;
extern TMV_SettingF* MV_SettingF;

// Creates and shows the settings window, owned by owner, unless it is open
// (then it is brought to the front). When it is destroyed it posts
// WM_SETTINGCLOSED to owner.
void ShowSettingWindow(HWND owner);
// Tells the user which hotkeys (THotKeyRow bits) the registration after
// the window closed could not take; nothing for 0.
void TellRefusedHotKeys(HWND owner, unsigned refused);
// Destroys the window if it is open (shut-down).
void FreeSettingWindow();
// Redraws the window's IME mark previews if it is open.
void RefreshSettingWindowMarks();
