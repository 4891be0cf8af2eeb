// The question after a change in the settings window remapped the left or
// the right button: keep the change or go back to the buttons as they were,
// which also happens by itself when no answer comes in time, as the system
// does after a change of the display. Windows only.
#pragma once

#include <windows.h>

#include "platform/win32/forms.h"
#include "ui/controls.h"

class TMV_RemapConfirmF : public TForm {
 public:
  TMV_RemapConfirmF(HWND owner, int dpi);
  ~TMV_RemapConfirmF() override;

  // Modal over its owner; true only when the user chose to keep the change.
  bool ShowModal();
  // One second of the countdown; at its end the answer is "go back".
  void Timer1Timer();
  bool Answered() const { return answer_ != TAnswer::None; }

  TPanel pnlMain;
  TLabel lblMsg;
  TButton btnKeep, btnRevert;

 protected:
  void CreateParams(TCreateParams& p) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  enum class TAnswer { None, Keep, Revert };
  void Answer(TAnswer a);
  int Scale(int v) const { return MulDiv(v, dpi_, 96); }
  RECT R(int x, int y, int w, int h) const { return {Scale(x), Scale(y), Scale(x + w), Scale(y + h)}; }

  HWND owner_;
  int dpi_;
  int seconds_;
  TAnswer answer_ = TAnswer::None;
  HFONT font_ = nullptr;
};

// Asks over owner; true: keep the change.
bool AskToKeepRemap(HWND owner, int dpi);
