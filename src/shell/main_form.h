// The hidden main window: owns the timers, the hooks and the start-up and
// shut-down order of the whole program.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/win32/forms.h"

// The main window's private messages.
constexpr UINT WM_SETTINGCLOSED = WM_APP + 1;
constexpr UINT WM_OPENSETTING = WM_APP + 2;

// Converts a physical screen point to a logical one for the window's DPI
// context; nullptr when the system has neither variant.
using TPhysicalToLogicalPoint = BOOL(WINAPI*)(HWND, LPPOINT);
extern TPhysicalToLogicalPoint PhysicalToLogicalPointProc;

// The texts the program shows at start-up.
extern const wchar_t* const kEnvironmentErrorText;
extern const wchar_t* const kFirstRunCaption;
extern const wchar_t* const kFirstRunText;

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

  // Opens the settings window (also reached through WM_OPENSETTING).
  void popSettingClick();
  // Switches the big cursor on or off (also the big-cursor hotkey).
  void popBigCursorClick();

  TTimer tmScroll;
  TTimer tmCancel;
  TTimer tmRegChange;
  TTimer tmCursorHide;
  TTimer tmShift;
  TTimer tmCtrl;
  TTimer tmChat;

 protected:
  void CreateParams(TCreateParams& params) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void FormCreate();
  void FormDestroy();
  void tmCursorHideTimer();

  bool FLOCKH = false;
  class TACFSndInpThread* FACFSndInpThread = nullptr;
  bool created_ = false;
  bool destroyed_ = false;
};

extern TMV_MainF* MV_MainF;

// Puts back the user's system cursors.
void ReloadSystemCursors();

// path with its extension (if any) replaced by ext, which includes the dot.
std::wstring ChangeFileExt(const std::wstring& path, const std::wstring& ext);
// The settings file's path and the system cursor width, set before anything else.
void InitializeCommonValues();
