// The own-cursor window: an almost invisible top-most window that is slid
// under the pointer to cover an application's own cursor with the program's
// arrow. It also carries the program's cursor set. Its opacity is state the
// hooks read: 0 parked, 1 wheel-mode anchor, 2 cover, 200 cleaning screen.
#pragma once

#include <windows.h>

#include <initializer_list>

#include "overlays/logic/cursor_set.h"
#include "platform/win32/forms.h"
#include "platform/window.h"

constexpr BYTE CursorFormParked = plat::cwParked;
constexpr BYTE CursorFormWheelAnchor = plat::cwAnchor;
constexpr BYTE CursorFormCover = plat::cwCover;
constexpr BYTE CursorFormCleaning = plat::cwCleaning;

// Posted by a build worker to the window that owns the build: a finished
// set waits to be installed.
constexpr UINT WM_OVERLAY_BUILT = WM_APP + 0x30;

class TMV_CursorF : public TForm, public TCursorSet {
 public:
  TMV_CursorF();

  // What the pointer shows over the window: nothing, or the default arrow
  // (which HideCursor replaces like every standard cursor).
  void SetCursorNone(bool none) { FCursorNone = none; }
  bool CursorNone() const { return FCursorNone; }
  // Painted black with white labels (the cleaning screen); stays once set.
  void SetBlack(bool black) { FBlack = black; }

 protected:
  void CreateParams(TCreateParams& params) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  bool FCursorNone = true;
  bool FBlack = false;
};

extern TMV_CursorF* MV_CursorF;

// Creates the window once, parks it beyond the virtual desktop and asks its
// worker for the cursor set; the standard cursors stay in force until the
// set is installed.
void CreateCursorForm();
// Ends the set's build worker, puts the user's cursors back and frees the
// window; nothing if it does not exist.
void FreeCursorForm();

// For tests and benchmarks: serves the main thread's messages until the
// requested cursor set and big-cursor picture set are installed. False on time-out.
bool WaitOverlayBuilds(DWORD timeoutMs = 20000);

// Lifts a window to the top of the top-most band without moving, sizing or
// activating it.
constexpr UINT BringToTopMostFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
void BringToTopMost(HWND wnd);
// BringToTopMost unless nothing but the windows in mayBeAbove lies above wnd
// already: the same stacking, without reordering what is in place.
void KeepTopMost(HWND wnd, std::initializer_list<HWND> mayBeAbove);
