#include "ui/setting_window.h"


void ShowSettingWindow(HWND owner) {
  // The settings window is not part of the program yet: it closes at once,
  // so the tray icon and the hotkeys come straight back.
  PostMessageW(owner, WM_SETTINGCLOSED, 0, 0);
}
