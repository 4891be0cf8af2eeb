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

// The desktop as the lines last read it. Each read is four system calls,
// and under Wine each of those is a check of the display settings, while the
// lines follow the pointer on every update: a change of the displays drops
// it (the lines are top-level windows, so they hear of it), and it is read
// again at least once a second whatever happens.
struct TDesktopCache {
  TDesktop Desk{};
  ULONGLONG ReadAt = 0;
  bool Valid = false;
} Desktop;

TDesktop VirtualDesktop() {
  const ULONGLONG now = GetTickCount64();
  if (!Desktop.Valid || now - Desktop.ReadAt >= 1000) {
    Desktop.Desk = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                    GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    Desktop.ReadAt = now;
    Desktop.Valid = true;
  }
  return Desktop.Desk;
}

constexpr UINT kPlaceOnly = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

void MoveTo(TMV_CrossLineF& f, int left, int top) {
  const RECT r = f.BoundsRect();
  if (r.left != left || r.top != top) SetWindowPos(f.Handle(), nullptr, left, top, 0, 0, kPlaceOnly | SWP_NOSIZE);
}

void SizeTo(TMV_CrossLineF& f, int width, int height) {
  SetWindowPos(f.Handle(), nullptr, 0, 0, width, height, kPlaceOnly | SWP_NOMOVE);
}

// The vertical line on top, the horizontal one right under it. In place,
// two questions tell it (each a trip to the window server under Wine); else
// both are raised, the horizontal one first.
void KeepLinesOnTop(HWND h, HWND v) {
  if (GetWindow(h, GW_HWNDPREV) == v && !GetWindow(v, GW_HWNDPREV)) return;
  BringToTopMost(h);
  BringToTopMost(v);
}

void ParkH(TMV_CrossLineF& h, const TDesktop& d) { MoveTo(h, h.BoundsRect().left, d.Bottom() + 1); }
void ParkV(TMV_CrossLineF& v, const TDesktop& d) { MoveTo(v, d.Right() + 1, v.BoundsRect().top); }

TMV_CrossLineF* MakeLine(bool horizontal) {
  Desktop.Valid = false;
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

// The screen's device context, kept between updates while the desktop keeps
// its place and size: opening one is a trip through the display driver.
struct TScreenDc {
  HDC dc = nullptr;
  TDesktop for_{};
  HDC For(const TDesktop& d) {
    if (dc && (for_.Left != d.Left || for_.Top != d.Top || for_.Width != d.Width || for_.Height != d.Height))
      Close();
    if (!dc) {
      dc = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
      for_ = d;
    }
    return dc;
  }
  void Close() {
    if (dc) DeleteDC(dc);
    dc = nullptr;
  }
} ScreenDc;

// Whether a plain read of the screen leaves the lines out, as Windows leaves
// layered windows out unless CAPTUREBLT asks for them. Then a line is read
// again where it stands at every update, and what changes under it while
// the pointer moves along it shows. Wine reads the X screen, lines included,
// either way: there a line keeps its picture until it changes row or column.
// Told by reading a shown line's strip both ways: a line not composed yet
// reads alike both ways too, so only a difference says yes, and enough
// alike reads say no.
struct TLinesLeftOut {
  enum { Unknown, Yes, No } State = Unknown;
  int Alike = 0;
} LinesLeftOut;
constexpr int kAlikeReadsForNo = 20;

bool ReadsLeaveLinesOut(HDC screen, int x, int y, int w, int h) {
  TLinesLeftOut& l = LinesLeftOut;
  if (l.State != TLinesLeftOut::Unknown) return l.State == TLinesLeftOut::Yes;
  TDib plain(w, h), all(w, h);
  if (!plain.Ok() || !all.Ok()) return false;
  BitBlt(plain.Dc(), 0, 0, w, h, screen, x, y, SRCCOPY);
  BitBlt(all.Dc(), 0, 0, w, h, screen, x, y, SRCCOPY | CAPTUREBLT);
  GdiFlush();
  int differ = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) differ += plain.Word(i, j) != all.Word(i, j);
  if (differ > w * h / 2)
    l.State = TLinesLeftOut::Yes;
  else if (++l.Alike >= kAlikeReadsForNo)
    l.State = TLinesLeftOut::No;
  return l.State == TLinesLeftOut::Yes;
}

void FreeLine(TMV_CrossLineF*& form) {
  if (!form) return;
  form->Close();
  std::unique_ptr<TMV_CrossLineF> gone(form);
  form = nullptr;
}

}  // namespace

TMV_CrossLineF::TMV_CrossLineF() : TForm(L"TMV_CrossLineF") {}

TMV_CrossLineF::~TMV_CrossLineF() = default;

void TMV_CrossLineF::CreateParams(TCreateParams& p) {
  p.Style = WS_POPUP | WS_DISABLED;
  p.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_NOACTIVATE;
  p.Parent = GetDesktopWindow();
  p.Width = 184;
  p.Height = 31;
}

LRESULT TMV_CrossLineF::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      return 0;  // lives until shut-down frees it, like the own-cursor window
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
    case WM_DPICHANGED:
      Desktop.Valid = false;
      return TForm::WndProc(msg, wParam, lParam);
    case WM_ERASEBKGND:
      return 1;  // the picture covers the whole window
    case WM_PAINT: {
      PAINTSTRUCT ps;
      ShowPicture(BeginPaint(Handle(), &ps));
      EndPaint(Handle(), &ps);
      return 0;
    }
    default:
      return TForm::WndProc(msg, wParam, lParam);
  }
}

void TMV_CrossLineF::CaptureInverted(HDC screen, int x, int y, int width, int height) {
  if (!FPicture.Ok() || width != FPicture.Width() || height != FPicture.Height()) {
    FPicture = TDib(width, height);
    if (!FPicture.Ok()) return;
  }
  BitBlt(FPicture.Dc(), 0, 0, width, height, screen, x, y, NOTSRCCOPY);
}

void TMV_CrossLineF::ShowPicture(HDC dc) {
  if (dc && FPicture.Ok()) BitBlt(dc, 0, 0, FPicture.Width(), FPicture.Height(), FPicture.Dc(), 0, 0, SRCCOPY);
}

void TMV_CrossLineF::PaintNow() {
  // Drawn straight away rather than invalidated: under Wine a paint message
  // costs six server requests more than one device context.
  if (!FPicture.Ok()) return;
  if (HDC dc = GetDC(Handle())) {
    ShowPicture(dc);
    ReleaseDC(Handle(), dc);
  }
}

std::uint32_t TMV_CrossLineF::PicturePixel(int x, int y) const {
  if (!FPicture.Ok() || x < 0 || y < 0 || x >= FPicture.Width() || y >= FPicture.Height()) return 0;
  GdiFlush();
  return FPicture.Word(x, y) & 0xFFFFFFu;
}

void TMV_CrossLineF::SetPicturePixel(int x, int y, std::uint32_t rgb) {
  if (!FPicture.Ok() || x < 0 || y < 0 || x >= FPicture.Width() || y >= FPicture.Height()) return;
  GdiFlush();
  FPicture.Word(x, y) = rgb & 0xFFFFFFu;
}

void CreateCrossLineForms() {
  if (!MV_CrossLineH) MV_CrossLineH = MakeLine(true);
  if (!MV_CrossLineV) MV_CrossLineV = MakeLine(false);
}

void FreeCrossLineForms() {
  ScreenDc.Close();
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
  RECT hr = h.BoundsRect(), vr = v.BoundsRect();
  if (hr.left != d.Left) MoveTo(h, d.Left, hr.top);
  if (hr.right - hr.left != d.Width) SizeTo(h, d.Width, hr.bottom - hr.top);
  if (vr.top != d.Top) MoveTo(v, vr.left, d.Top);
  if (vr.bottom - vr.top != d.Height) SizeTo(v, vr.right - vr.left, d.Height);

  // Where each line stands on the desktop now with a picture made for it;
  // a hidden line is parked outside it.
  const bool hShown = h.AlphaBlendValue() != 0 && hr.top >= d.Top && hr.top < d.Bottom();
  const bool vShown = v.AlphaBlendValue() != 0 && vr.left >= d.Left && vr.left < d.Right();
  const bool hOn = hShown && h.PictureSize().cx == d.Width && h.PictureSize().cy == 1;
  const bool vOn = vShown && v.PictureSize().cx == 1 && v.PictureSize().cy == d.Height;
  if (h.AlphaBlendValue() == 0) h.SetAlphaBlendValue(255);
  if (v.AlphaBlendValue() == 0) v.SetAlphaBlendValue(255);

  HDC screen = ScreenDc.For(d);
  const bool hHere = hOn && hr.top == at.y, vHere = vOn && vr.left == at.x;
  bool leftOut = LinesLeftOut.State == TLinesLeftOut::Yes;
  if (screen && !leftOut && (hHere || vHere))
    leftOut = hHere ? ReadsLeaveLinesOut(screen, d.Left, at.y, d.Width, 1)
                    : ReadsLeaveLinesOut(screen, at.x, d.Top, 1, d.Height);
  // Where reads return the lines themselves, a line already on the pointer's
  // row (column) keeps its picture: that is the screen it covers.
  const bool newRow = !hHere || leftOut;
  const bool newCol = !vHere || leftOut;
  // There a read also shows the other line where it crosses the new row or
  // column: that one pixel is taken from the other line's own picture, the
  // screen there inverted. Both are taken before either picture is read anew.
  const bool fixCrossing = !leftOut;
  const std::uint32_t hFix = vOn ? v.PicturePixel(0, at.y - d.Top) : 0;
  const std::uint32_t vFix = hOn ? h.PicturePixel(at.x - d.Left, 0) : 0;
  // And a picture made for another desktop is read again in place only
  // once the line has stepped aside.
  if (!leftOut && newRow && hShown && hr.top == at.y) ParkH(h, d);
  if (!leftOut && newCol && vShown && vr.left == at.x) ParkV(v, d);
  if (screen) {
    if (newRow) {
      h.CaptureInverted(screen, d.Left, at.y, d.Width, 1);
      if (vOn && fixCrossing) h.SetPicturePixel(vr.left - d.Left, 0, hFix);
    }
    if (newCol) {
      v.CaptureInverted(screen, at.x, d.Top, 1, d.Height);
      if (hOn && fixCrossing) v.SetPicturePixel(0, hr.top - d.Top, vFix);
    }
  }
  if (newRow) {
    MoveTo(h, d.Left, at.y);
    h.PaintNow();
  }
  if (newCol) {
    MoveTo(v, at.x, d.Top);
    v.PaintNow();
  }
  KeepLinesOnTop(h.Handle(), v.Handle());
}

void HideCrossLines() {
  // Every update without the lines comes here: hidden lines cost nothing.
  if (MV_CrossLineH && MV_CrossLineH->AlphaBlendValue() != 0) {
    MV_CrossLineH->SetAlphaBlendValue(0);
    ParkH(*MV_CrossLineH, VirtualDesktop());
  }
  if (MV_CrossLineV && MV_CrossLineV->AlphaBlendValue() != 0) {
    MV_CrossLineV->SetAlphaBlendValue(0);
    ParkV(*MV_CrossLineV, VirtualDesktop());
  }
}

}  // namespace plat
