// The two cross-line windows and the platform calls that show, move and hide
// them for the cursor tracker. Win32 only.
#include "overlays/cross_line_form.h"

#include <memory>

#include "overlays/cursor_form.h"
#include "platform/overlay.h"

TMV_CrossLineF* MV_CrossLineH = nullptr;
TMV_CrossLineF* MV_CrossLineV = nullptr;

namespace {

struct TDesktop {
  int Left, Top, Width, Height;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
};

TDesktop VirtualDesktop() {
  return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
          GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

constexpr UINT kPlaceOnly = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

void MoveTo(TMV_CrossLineF& f, int left, int top) {
  const RECT r = f.BoundsRect();
  if (r.left != left || r.top != top) SetWindowPos(f.Handle(), nullptr, left, top, 0, 0, kPlaceOnly | SWP_NOSIZE);
}

void SizeTo(TMV_CrossLineF& f, int width, int height) {
  SetWindowPos(f.Handle(), nullptr, 0, 0, width, height, kPlaceOnly | SWP_NOMOVE);
}

void ParkH(TMV_CrossLineF& h, const TDesktop& d) { MoveTo(h, h.BoundsRect().left, d.Bottom() + 1); }
void ParkV(TMV_CrossLineF& v, const TDesktop& d) { MoveTo(v, d.Right() + 1, v.BoundsRect().top); }

TMV_CrossLineF* MakeLine(bool horizontal) {
  auto form = std::make_unique<TMV_CrossLineF>();
  form->CreateHandle();
  form->SetAlphaBlendValue(0);
  const TDesktop d = VirtualDesktop();
  const RECT r = form->BoundsRect();
  form->SetBounds(d.Right() + 1, d.Bottom() + 1, horizontal ? r.right - r.left : 1, horizontal ? 1 : r.bottom - r.top);
  form->Show();
  BringToTopMost(form->Handle());
  return form.release();
}

void FreeLine(TMV_CrossLineF*& form) {
  if (!form) return;
  form->Close();
  std::unique_ptr<TMV_CrossLineF> gone(form);
  form = nullptr;
}

}  // namespace

TMV_CrossLineF::TMV_CrossLineF() : TForm(L"TMV_CrossLineF") {}

TMV_CrossLineF::~TMV_CrossLineF() { FreePicture(); }

void TMV_CrossLineF::CreateParams(TCreateParams& p) {
  p.Style = WS_POPUP | WS_DISABLED;
  p.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_LAYERED;
  p.Parent = GetDesktopWindow();
  p.Width = 184;
  p.Height = 31;
}

LRESULT TMV_CrossLineF::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      return 0;  // lives until shut-down frees it, like the own-cursor window
    case WM_ERASEBKGND:
      return 1;  // the picture covers the whole window
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Handle(), &ps);
      if (FPicture) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, FPicture);
        BitBlt(dc, 0, 0, FPicWidth, FPicHeight, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
      }
      EndPaint(Handle(), &ps);
      return 0;
    }
    default:
      return TForm::WndProc(msg, wParam, lParam);
  }
}

void TMV_CrossLineF::FreePicture() {
  if (FPicture) DeleteObject(FPicture);
  FPicture = nullptr;
  FBits = nullptr;
  FPicWidth = FPicHeight = 0;
}

void TMV_CrossLineF::CaptureInverted(HDC screen, int x, int y, int width, int height) {
  if (!FPicture || width != FPicWidth || height != FPicHeight) {
    FreePicture();
    if (width <= 0 || height <= 0) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    FPicture = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!FPicture) return;
    FBits = static_cast<std::uint32_t*>(bits);
    FPicWidth = width;
    FPicHeight = height;
  }
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, FPicture);
  BitBlt(mem, 0, 0, width, height, screen, x, y, NOTSRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  InvalidateRect(Handle(), nullptr, FALSE);
}

std::uint32_t TMV_CrossLineF::PicturePixel(int x, int y) const {
  if (!FBits || x < 0 || y < 0 || x >= FPicWidth || y >= FPicHeight) return 0;
  GdiFlush();
  return FBits[static_cast<std::size_t>(y) * static_cast<std::size_t>(FPicWidth) + static_cast<std::size_t>(x)] &
         0xFFFFFFu;
}

void CreateCrossLineForms() {
  if (!MV_CrossLineH) MV_CrossLineH = MakeLine(true);
  if (!MV_CrossLineV) MV_CrossLineV = MakeLine(false);
}

void FreeCrossLineForms() {
  FreeLine(MV_CrossLineV);
  FreeLine(MV_CrossLineH);
}

namespace plat {

bool CrossLinesShown() { return MV_CrossLineV && MV_CrossLineV->AlphaBlendValue() != 0; }

void ShowCrossLines(Point at) {
  if (!MV_CrossLineH || !MV_CrossLineV) return;
  TMV_CrossLineF& h = *MV_CrossLineH;
  TMV_CrossLineF& v = *MV_CrossLineV;
  const TDesktop d = VirtualDesktop();

  // Resizing is costly; the desktop rarely changes.
  RECT r = h.BoundsRect();
  if (r.left != d.Left) MoveTo(h, d.Left, r.top);
  if (r.right - r.left != d.Width) SizeTo(h, d.Width, r.bottom - r.top);
  r = v.BoundsRect();
  if (r.top != d.Top) MoveTo(v, r.left, d.Top);
  if (r.bottom - r.top != d.Height) SizeTo(v, r.right - r.left, d.Height);

  if (h.AlphaBlendValue() == 0) h.SetAlphaBlendValue(255);
  if (v.AlphaBlendValue() == 0) v.SetAlphaBlendValue(255);

  // The lines must not read themselves back from the screen.
  ParkH(h, d);
  ParkV(v, d);
  if (HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr)) {
    h.CaptureInverted(screen, d.Left, at.y, d.Width, 1);
    v.CaptureInverted(screen, at.x, d.Top, 1, d.Height);
    DeleteDC(screen);
  }
  MoveTo(h, d.Left, at.y);
  MoveTo(v, at.x, d.Top);
  BringToTopMost(h.Handle());
  BringToTopMost(v.Handle());
}

void HideCrossLines() {
  const TDesktop d = VirtualDesktop();
  if (MV_CrossLineH && MV_CrossLineH->AlphaBlendValue() != 0) {
    MV_CrossLineH->SetAlphaBlendValue(0);
    ParkH(*MV_CrossLineH, d);
  }
  if (MV_CrossLineV && MV_CrossLineV->AlphaBlendValue() != 0) {
    MV_CrossLineV->SetAlphaBlendValue(0);
    ParkV(*MV_CrossLineV, d);
  }
}

}  // namespace plat
