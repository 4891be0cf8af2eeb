// The IME caret window: a small top-most click-through rectangle over the
// focused application's text caret, coloured while Japanese input is on (and
// optionally while it is off), and the worker that tracks the caret and the
// input method (ten times a second while a caret is there). Win32 only.
#pragma once

#include <windows.h>

#include "overlays/logic/ime_caret.h"
#include "platform/win32/forms.h"

class TMV_ImeCaretF : public TForm {
 public:
  TMV_ImeCaretF();

  void SetColor(COLORREF color);
  COLORREF Color() const { return FColor; }
  // Times the window was changed by the tracker.
  unsigned Updates() const { return FUpdates; }

  // Applies what the tracker last decided; main thread only.
  void ImeCaretUpdate(const TImeCaretThread& t);
  // Stops the tracker and puts the caret blink time back.
  void FormDestroy();

 protected:
  void CreateParams(TCreateParams& params) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  COLORREF FColor = RGB(255, 0, 0);
  unsigned FUpdates = 0;
};

extern TMV_ImeCaretF* MV_ImeCaretF;

// Creates the window, hidden at (0, 0), and starts the tracker; nothing if
// the window exists.
void CreateImeCaretForm();
// Makes the tracker look now (the session was locked or unlocked). Only
// signals; any thread.
void WakeImeCaretTracker();
// Stops the tracker, restores the caret blink time and frees the window;
// nothing if it does not exist.
void FreeImeCaretForm();
