// The confirmation of a remapped left or right button. Windows only.
#include "ui/remap_confirm_dialog.h"

#include "ui/logic/remap_confirm.h"
#include "ui/setting_form.h"

namespace {

enum : int { idMsg = 101, idKeep, idRevert, idTimer = 1 };

constexpr int kClientW = 420, kClientH = 112;

}  // namespace

bool AskToKeepRemap(HWND owner, int dpi) {
  TMV_RemapConfirmF f(owner, dpi);
  return f.ShowModal();
}

TMV_RemapConfirmF::TMV_RemapConfirmF(HWND owner, int dpi)
    : TForm(L"TMV_RemapConfirmF"), owner_(owner), dpi_(dpi > 0 ? dpi : 96), seconds_(RemapConfirmSeconds) {
  CreateHandle();
  // The panel paints the dialog's face and hands the buttons' notes on.
  pnlMain.Create(Handle(), 100);
  pnlMain.SetBounds(R(0, 0, kClientW, kClientH));
  HWND w = pnlMain.Handle();
  font_ = CreateFontW(-Scale(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ Ｐゴシック");
  lblMsg.Create(w, idMsg, R(12, 12, kClientW - 24, 56), RemapConfirmText(seconds_), true);
  btnKeep.Create(w, idKeep, R(kClientW - 12 - 2 * 144 - 8, 76, 144, 25), std::wstring(kRemapKeepText));
  btnRevert.Create(w, idRevert, R(kClientW - 12 - 144, 76, 144, 25), std::wstring(kRemapRevertText));
  // Going back is what Enter does until the user picks the other button.
  SetWindowLongPtrW(btnRevert.Handle(), GWL_STYLE, GetWindowLongPtrW(btnRevert.Handle(), GWL_STYLE) | BS_DEFPUSHBUTTON);
  for (TWinControl* c : {static_cast<TWinControl*>(&lblMsg), static_cast<TWinControl*>(&btnKeep),
                         static_cast<TWinControl*>(&btnRevert)})
    c->SetFont(font_);
}

TMV_RemapConfirmF::~TMV_RemapConfirmF() {
  if (Handle()) KillTimer(Handle(), idTimer);
  if (font_) DeleteObject(font_);
}

void TMV_RemapConfirmF::CreateParams(TCreateParams& p) {
  p.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  p.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_TOPMOST;
  p.Parent = owner_;
  p.Caption = kRemapConfirmCaption;
  SizeAndCentreDialog(p, Scale(kClientW), Scale(kClientH));
}

void TMV_RemapConfirmF::Timer1Timer() {
  if (Answered()) return;
  if (--seconds_ <= 0) return Answer(TAnswer::Revert);
  lblMsg.SetText(RemapConfirmText(seconds_));
}

// A result set while a sent message is handled does not wake GetMessage; the
// posted message does.
void TMV_RemapConfirmF::Answer(TAnswer a) {
  if (Answered()) return;
  answer_ = a;
  KillTimer(Handle(), idTimer);
  PostMessageW(Handle(), WM_NULL, 0, 0);
}

LRESULT TMV_RemapConfirmF::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // Only the keep button keeps; Escape, Enter on the other button and
      // the close box go back.
      if (LOWORD(wParam) == idKeep && HIWORD(wParam) == BN_CLICKED) Answer(TAnswer::Keep);
      else if (LOWORD(wParam) == idRevert || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)
        Answer(TAnswer::Revert);
      return 0;
    case WM_TIMER:
      if (wParam == idTimer) Timer1Timer();
      return 0;
    case WM_CLOSE:
      Answer(TAnswer::Revert);
      return 0;
    default:
      return TForm::WndProc(msg, wParam, lParam);
  }
}

bool TMV_RemapConfirmF::ShowModal() {
  SetTimer(Handle(), idTimer, 1000, nullptr);
  RunModal(
      Handle(), owner_, btnRevert.Handle(), [this] { return Answered(); }, nullptr,
      [this](bool quit) {
        if (quit || !Answered()) Answer(TAnswer::Revert);
      });
  return answer_ == TAnswer::Keep;
}
