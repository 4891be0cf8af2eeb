// The key-hide map window's layout at the window's resolution: the keyboard,
// the panel and its controls, the client size, the work area and scrolling.
// Windows only.
#include "ui/keyboard_form.h"

#include <algorithm>

namespace {

// The window's resolution: its monitor's where the system tells it, else the
// system's.
int WindowDpi(HWND wnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (dpiForWindow)
    if (const UINT dpi = dpiForWindow(wnd)) return static_cast<int>(dpi);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : KeyMapDesignDpi;
}

RECT WorkAreaOf(HWND wnd) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (GetMonitorInfoW(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &mi)) return mi.rcWork;
  RECT r{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

}  // namespace

// The first layout at the resolution of the monitor the window starts on,
// then centred on the owner and kept on screen.
void TMV_KeyboardF::PlaceWindow() {
  dpi_ = WindowDpi(Handle());
  LayoutKeys();
  CentreOnOwner();
  KeepFormOnScreen(Handle());
  UpdateScrollBars();
}

void TMV_KeyboardF::LayoutKeys() {
  layout_ = KeyMapLayout(dpi_);
  image_ = TDib(layout_.ImageWidth, layout_.ImageHeight);

  HFONT font = CreateFontW(-layout_.WindowFontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"メイリオ");
  for (HWND c : controls_) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (font_) DeleteObject(font_);
  font_ = font;
  for (int c = 0; c < KeyMapControlCount; ++c) {
    const TKeyRect& r = layout_.Controls[c];
    // A drop-down list's height includes its open list.
    const int h = c == kcList ? r.Height + ScaleToDpi(8 * 18, dpi_) : r.Height;
    SetWindowPos(controls_[c], nullptr, r.Left, r.Top, r.Width, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The client area takes the image and the panel; scroll bars only where the
  // work area cuts it.
  ShowScrollBar(Handle(), SB_BOTH, FALSE);
  scrollX_ = scrollY_ = 0;
  RECT wr{}, cr{};
  GetWindowRect(Handle(), &wr);
  GetClientRect(Handle(), &cr);
  const int frameW = (wr.right - wr.left) - cr.right, frameH = (wr.bottom - wr.top) - cr.bottom;
  const int contentW = layout_.ImageWidth, contentH = layout_.ImageHeight + layout_.PanelHeight;
  SetWindowPos(Handle(), nullptr, 0, 0, contentW + frameW, contentH + frameH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  KeepFormOnScreen(Handle());
  // Cut in one direction, the window makes room for that scroll bar in the
  // other, where the screen allows: else the bar would hide the panel and
  // bring the second bar with it.
  GetWindowRect(Handle(), &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  const int extraH = w < contentW + frameW ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  const int extraW = h < contentH + frameH ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  if (extraW || extraH) {
    SetWindowPos(Handle(), nullptr, 0, 0, w + extraW, h + extraH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    KeepFormOnScreen(Handle());
  }
  UpdateScrollBars();
  DrawKeys(0);
}

void TMV_KeyboardF::CentreOnOwner() {
  RECT o{}, w{};
  if (owner_ && IsWindowVisible(owner_) && !IsIconic(owner_))
    GetWindowRect(owner_, &o);
  else
    o = WorkAreaOf(Handle());
  GetWindowRect(Handle(), &w);
  const int width = w.right - w.left, height = w.bottom - w.top;
  SetWindowPos(Handle(), nullptr, o.left + ((o.right - o.left) - width) / 2, o.top + ((o.bottom - o.top) - height) / 2,
               0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMV_KeyboardF::UpdateScrollBars() {
  const int contentW = layout_.ImageWidth, contentH = layout_.ImageHeight + layout_.PanelHeight;
  // Showing one bar narrows the room for the other; two rounds settle it.
  for (int round = 0; round < 3; ++round) {
    RECT cr{};
    GetClientRect(Handle(), &cr);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMax = contentW - 1;
    si.nPage = static_cast<UINT>(cr.right);
    SetScrollInfo(Handle(), SB_HORZ, &si, TRUE);
    si.nMax = contentH - 1;
    si.nPage = static_cast<UINT>(cr.bottom);
    SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
  }
  RECT cr{};
  GetClientRect(Handle(), &cr);
  scrollX_ = std::clamp(scrollX_, 0, std::max(0, contentW - static_cast<int>(cr.right)));
  scrollY_ = std::clamp(scrollY_, 0, std::max(0, contentH - static_cast<int>(cr.bottom)));
  PlaceContent();
}

void TMV_KeyboardF::PlaceContent() {
  SetScrollPos(Handle(), SB_HORZ, scrollX_, TRUE);
  SetScrollPos(Handle(), SB_VERT, scrollY_, TRUE);
  SetWindowPos(panel_, nullptr, -scrollX_, layout_.ImageHeight - scrollY_, layout_.ImageWidth, layout_.PanelHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TMV_KeyboardF::OnScroll(int bar, int request) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(Handle(), bar, &si);
  const int line = ScaleToDpi(16, dpi_);
  int pos = si.nPos;
  switch (request) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
  }
  pos = std::clamp(pos, 0, std::max(0, si.nMax + 1 - static_cast<int>(si.nPage)));
  (bar == SB_HORZ ? scrollX_ : scrollY_) = pos;
  PlaceContent();
}

int TMV_KeyboardF::AreaAtClient(int x, int y) const {
  const int ix = x + scrollX_, iy = y + scrollY_;
  if (iy >= layout_.ImageHeight) return 0;
  return KeyAreaAt(layout_, ix, iy);
}
