#include "overlays/cursor_form.h"

#include <algorithm>
#include <memory>

#include "platform/window.h"

TMV_CursorF* MV_CursorF = nullptr;

TMV_CursorF::TMV_CursorF() : TForm(L"TMV_CursorF") {}

void TMV_CursorF::CreateParams(TCreateParams& p) {
  p.Style = WS_POPUP | WS_DISABLED;
  p.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_NOACTIVATE;
  p.Parent = GetDesktopWindow();
  p.Width = 10;
  p.Height = 10;
}

LRESULT TMV_CursorF::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // A polite close (taskkill sends one to every top-level window) is the
  // main window's to act on; this one lives until shut-down frees it.
  if (msg == WM_CLOSE) return 0;
  if (msg == WM_OVERLAY_BUILT) {
    DeliverBuild();
    return 0;
  }
  if (msg == WM_SETCURSOR && FCursorNone) {
    ::SetCursor(nullptr);
    return TRUE;
  }
  if (FBlack && msg == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(Handle(), &r);
    FillRect(reinterpret_cast<HDC>(wParam), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return 1;
  }
  if (FBlack && msg == WM_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
  }
  return TForm::WndProc(msg, wParam, lParam);
}

void BringToTopMost(HWND wnd) {
  SetWindowPos(wnd, HWND_NOTOPMOST, 0, 0, 0, 0, BringToTopMostFlags);
  SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, BringToTopMostFlags);
}

void KeepTopMost(HWND wnd, std::initializer_list<HWND> mayBeAbove) {
  // Asking the z-order is one call; two moves in it are many, and the
  // tracker does this on every update. Any other window above means a raise.
  for (HWND w = GetWindow(wnd, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
    if (std::find(mayBeAbove.begin(), mayBeAbove.end(), w) == mayBeAbove.end()) {
      BringToTopMost(wnd);
      return;
    }
}

void CreateCursorForm() {
  if (MV_CursorF) return;
  auto form = std::make_unique<TMV_CursorF>();
  form->CreateHandle();
  HWND wnd = form->Handle();
  MV_CursorF = form.release();
  CursorFormHandle = reinterpret_cast<std::uintptr_t>(wnd);
  MV_CursorF->SetCursorNone(true);
  MV_CursorF->SetAlphaBlendValue(CursorFormParked);
  const int right = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int bottom = GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  MV_CursorF->SetBounds(right + 1, bottom + 1, 1, 1);
  SetWindowLongPtrW(wnd, GWL_EXSTYLE, GetWindowLongPtrW(wnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  MV_CursorF->Show();
  BringToTopMost(wnd);
  MV_CursorF->UseBuildWorker([wnd] { PostMessageW(wnd, WM_OVERLAY_BUILT, 0, 0); });
  MV_CursorF->CursorInitialization();
}

void FreeCursorForm() {
  if (!MV_CursorF) return;
  MV_CursorF->StopBuilds();
  MV_CursorF->CursorFinalization();
  MV_CursorF->Close();
  std::unique_ptr<TMV_CursorF> form(MV_CursorF);
  MV_CursorF = nullptr;
  CursorFormHandle = 0;
}

// The opacity protocol as the hook engine sees it.
namespace plat {

Wnd CursorWindow() { return CursorFormHandle; }

std::uint8_t CursorWindowAlpha() { return MV_CursorF ? MV_CursorF->AlphaBlendValue() : 0; }

void SetCursorWindowAlpha(std::uint8_t alpha) {
  if (!MV_CursorF) return;
  MV_CursorF->SetAlphaBlendValue(alpha);
  // Engaged (anchor, cover, cleaning screen) the window must be hit by the
  // pointer, or neither its cursor shows nor is it the window at the point;
  // in any other role it lets the pointer through, so it can never eat a click.
  HWND wnd = MV_CursorF->Handle();
  const LONG_PTR ex = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  const bool engaged = alpha == cwAnchor || alpha == cwCover || alpha == cwCleaning;
  const LONG_PTR wanted = engaged ? (ex & ~static_cast<LONG_PTR>(WS_EX_TRANSPARENT)) : (ex | WS_EX_TRANSPARENT);
  if (wanted != ex) SetWindowLongPtrW(wnd, GWL_EXSTYLE, wanted);
}

void EngageCursorWindow(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  if (!MV_CursorF) return;
  MV_CursorF->SetBounds(left, top, width, height);
  MV_CursorF->SetCursorNone(false);
  BringToTopMost(MV_CursorF->Handle());
}

}  // namespace plat
