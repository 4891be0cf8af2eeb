// The hidden main window: owns the timers, the hooks and the start-up and
// shut-down order of the whole program.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/win32/forms.h"
#include "platform/win32/tray_icon.h"
#include "settings/texts.h"
#include "ui/setting_window.h"

// The main window's private messages WM_SETTINGCLOSED and WM_OPENSETTING
// are the settings window's protocol.
// The tray icon's notifications; lParam carries the mouse message.
constexpr UINT WM_TRAYNOTIFY = WM_USER + 1;
// In a test build the main window hands every message to this first; it
// answers true for the messages of shell/test_seams.h. Null in the shipped
// program: only test_seams.cpp sets it, and Movaly.exe does not link that.
extern bool (*MainFormTestMessage)(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Runs of the Control Panel refresh.
extern std::uint32_t RegRefreshes;

// The cleaning captions, by mode.
extern const TTextRef kCleaningClickText;
extern const TTextRef kCleaningKeyText;

// Command ids of PopupMenu1's items; the cleaning items carry their Tag.
enum TPopupItem : UINT {
  popReset = 100,
  popBigCursor,
  popKeyboard,
  popTrackball,
  popSetting,
  popExit,
  popRestartAdmin,
};

// The texts the program shows at start-up.
extern const TTextRef kEnvironmentErrorText;
extern const TTextRef kFirstRunCaption;
extern const TTextRef kFirstRunText;

class TMV_MainF : public TForm {
 public:
  TMV_MainF();
  ~TMV_MainF() override;

  // Creates the window and runs FormCreate; a second call does nothing.
  void Create();
  // Runs FormDestroy once; the destructor calls it too.
  void Destroy();

  // Removes both low-level hooks; with aInit true installs them again.
  void HookProc(bool aInit);

  // Tray icon and its menu.
  void TrayIcon1MouseUp(UINT button, int x, int y);
  void ShowPopupMenu(int x, int y);
  void RunMenuItem(UINT item);
  HMENU PopupMenu1() const { return popupMenu_; }
  TTrayIcon TrayIcon1;
  // A notice the hook asked for (APP_NOTICE): a balloon from the tray icon.
  // False when it could not be shown.
  bool ShowNotice(std::intptr_t which);

  // Reloads the system cursors and reinstalls the hooks.
  void popResetClick();
  // Switches the big cursor on or off (also start-up and the big-cursor hotkey).
  void popBigCursorClick();
  // tag 1 keyboard cleaning, 2 mouse cleaning; 0 (no sender) ends cleaning.
  void popCleaningClick(int tag);
  // Opens the settings window (also reached through WM_OPENSETTING).
  void popSettingClick();
  void popExitClick();
  // Restarts the program with administrator rights (the system asks); this
  // copy ends through its full shut-down once the new one runs.
  void popRestartAdminClick();
  // The per-monitor labels of the cleaning overlay, first monitor first.
  struct TLabel {
    HWND wnd;
    std::wstring name;
  };
  const std::vector<TLabel>& CleaningLabels() const { return cleaningLabels_; }

  TTimer tmScroll;
  TTimer tmCancel;
  TTimer tmRegChange;
  TTimer tmCursorHide;
  TTimer tmShift;
  TTimer tmCtrl;
  TTimer tmChat;
  TTimer tmSmooth;  // sends fine wheel units a move left waiting
  // Looks for hooks the system removed (see hooks/hook_watch.h).
  TTimer tmHookWatch;

 protected:
  void CreateParams(TCreateParams& params) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // The timers the engine knows by id.
  std::array<std::pair<plat::MainTimer, TTimer*>, 8> Timers();
  void FormCreate();
  void FormDestroy();
  void tmRegChangeTimer();
  void tmHookWatchTimer();
  void CreatePopupMenu1();
  void CaptionPopupMenu1();
  void StartCleaning(int tag);
  void LayOutCleaning(int tag);
  // The monitors or their resolution changed.
  void DisplayChanged();
  void EndCleaning();

  bool FLOCKH = false;
  class TACFSndInpThread* FACFSndInpThread = nullptr;
  class TACFRegMonThread* FACFRegMonThread = nullptr;
  HMENU popupMenu_ = nullptr;
  std::vector<TLabel> cleaningLabels_;
  HFONT cleaningFont_ = nullptr;
  bool created_ = false;
  bool destroyed_ = false;
  bool comStarted_ = false;  // COM on this thread, to be ended at shut-down
};

extern TMV_MainF* MV_MainF;

// Puts back the user's system cursors.
void ReloadSystemCursors();

// path with its extension (if any) replaced by ext, which includes the dot.
std::wstring ChangeFileExt(const std::wstring& path, const std::wstring& ext);
// The settings file's path and the system cursor width, set before anything else.
void InitializeCommonValues();
