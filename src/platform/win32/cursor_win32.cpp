#include <windows.h>

#include <atomic>

#include "platform/cursor.h"
#include "platform/win32/forms.h"

namespace plat {

namespace {

HCURSOR H(CursorHandle h) { return reinterpret_cast<HCURSOR>(h); }
CursorHandle C(HCURSOR h) { return reinterpret_cast<CursorHandle>(h); }

// The cursor size for the window's monitor; the per-monitor calls exist only
// on newer systems.
SIZE CursorSizeFor(HWND wnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
  static const auto dpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  static const auto metricsForDpi = reinterpret_cast<GetSystemMetricsForDpiFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  if (wnd && dpiForWindow && metricsForDpi) {
    const UINT dpi = dpiForWindow(wnd);
    if (dpi != 0) return {metricsForDpi(SM_CXCURSOR, dpi), metricsForDpi(SM_CYCURSOR, dpi)};
  }
  return {GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR)};
}

// A W x H drawing surface: 24-bit colour (no alpha channel) or monochrome.
HBITMAP NewBitmap(HDC screen, int w, int h, bool mono) {
  if (mono) return CreateBitmap(w, h, 1, 1, nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
}

class Surface {
 public:
  Surface(HDC screen, int w, int h, bool mono)
      : dc_(CreateCompatibleDC(screen)), bmp_(NewBitmap(screen, w, h, mono)) {
    if (dc_ && bmp_) old_ = SelectObject(dc_, bmp_);
  }
  ~Surface() {
    if (old_) SelectObject(dc_, old_);
    if (dc_) DeleteDC(dc_);
    if (bmp_) DeleteObject(bmp_);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  bool Ok() const { return old_ != nullptr; }
  HDC Dc() const { return dc_; }
  // The bitmap, taken out of its DC so that others may read it.
  HBITMAP Bitmap() {
    if (old_) SelectObject(dc_, old_);
    old_ = nullptr;
    return bmp_;
  }
  // Back into its DC, to be drawn on again.
  bool Reselect() {
    if (!old_ && dc_ && bmp_) old_ = SelectObject(dc_, bmp_);
    return Ok();
  }

 private:
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_ = nullptr;
};

void TurnInto(const Surface& from, const Surface& to, int w, int h, bool mirror, bool flip) {
  SetStretchBltMode(to.Dc(), COLORONCOLOR);
  StretchBlt(to.Dc(), mirror ? w - 1 : 0, flip ? h - 1 : 0, mirror ? -w : w, flip ? -h : h, from.Dc(), 0, 0, w, h,
             SRCCOPY);
}

// The mark's font, made once for every variant of a cursor that uses it.
class MarkFont {
 public:
  explicit MarkFont(HDC screen) : screen_(screen) {}
  ~MarkFont() {
    if (font_) DeleteObject(font_);
  }
  MarkFont(const MarkFont&) = delete;
  MarkFont& operator=(const MarkFont&) = delete;
  HFONT For(std::int32_t points) {
    if (font_ && points == points_) return font_;
    if (font_) DeleteObject(font_);
    const int height = -MulDiv(points, GetDeviceCaps(screen_, LOGPIXELSY), 72);
    font_ = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                        L"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF");
    points_ = points;
    return font_;
  }

 private:
  HDC screen_;
  HFONT font_ = nullptr;
  std::int32_t points_ = 0;
};

void DrawMark(HDC dc, HFONT font, const CursorVariantRequest& r, int w, int h, bool placeTurned) {
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const int len = static_cast<int>(r.Mark.size());
  int x = r.MarkX, y = r.MarkY;
  if (placeTurned) {
    SIZE ext{};
    GetTextExtentPoint32W(dc, r.Mark.c_str(), len, &ext);
    if (r.Mirror) x = w - r.MarkX - ext.cx;
    if (r.Flip) y = h - r.MarkY - ext.cy;
  }
  TextOutW(dc, x, y, r.Mark.c_str(), len);
  if (oldFont) SelectObject(dc, oldFont);
}

bool SameMark(const CursorVariantRequest& a, const CursorVariantRequest& b) {
  return a.Mark == b.Mark && a.MarkX == b.MarkX && a.MarkY == b.MarkY && a.MarkPoints == b.MarkPoints;
}

// A cursor's icon information, with the bitmap copies it hands out freed.
struct IconInfo : ICONINFO {
  bool ok;
  explicit IconInfo(HCURSOR c) : ICONINFO{}, ok(GetIconInfo(c, this) != FALSE) {}
  ~IconInfo() {
    if (hbmMask) DeleteObject(hbmMask);
    if (hbmColor) DeleteObject(hbmColor);
  }
  IconInfo(const IconInfo&) = delete;
  IconInfo& operator=(const IconInfo&) = delete;
};

HCURSOR CursorFrom(HBITMAP mask, HBITMAP colour, POINT hot) {
  ICONINFO ii{};
  ii.fIcon = FALSE;
  ii.xHotspot = static_cast<DWORD>(hot.x);
  ii.yHotspot = static_cast<DWORD>(hot.y);
  ii.hbmMask = mask;
  ii.hbmColor = colour;
  return CreateIconIndirect(&ii);
}

}  // namespace

ScreenRect NearestMonitorBounds(std::int32_t x, std::int32_t y) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (!GetMonitorInfoW(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST), &mi))
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return {mi.rcMonitor.left, mi.rcMonitor.top, mi.rcMonitor.right, mi.rcMonitor.bottom};
}

namespace {

// The tracker asks on every tick; under Wine each read is a check of the
// display settings (three server requests). Read again after a display
// change, and at least once a second whatever happens.
std::atomic<int> Monitors{0};
std::atomic<DWORD> MonitorsReadAt{0};

}  // namespace

int MonitorCount() {
  const DWORD now = GetTickCount();  // wraps; the difference does not
  int n = Monitors.load();
  if (n <= 0 || now - MonitorsReadAt.load() >= 1000) {
    n = GetSystemMetrics(SM_CMONITORS);
    MonitorsReadAt = now;
    Monitors = n;
  }
  return n;
}

void DisplaysChanged() { Monitors = 0; }

CursorHandle PointerCursor() {
  CURSORINFO ci{};
  ci.cbSize = sizeof ci;
  if (!GetCursorInfo(&ci) || !(ci.flags & CURSOR_SHOWING)) return 0;
  return C(ci.hCursor);
}

CursorHandle SharedSystemCursor(std::int32_t id) { return C(LoadCursorW(nullptr, MAKEINTRESOURCEW(id))); }

CursorHandle DuplicateCursor(CursorHandle cursor) {
  // Made again from its bitmaps: under Wine a third cheaper than CopyIcon
  // (0.8 against 1.3 ms), and every install of a set copies 14 cursors. An
  // animated cursor keeps its first frame, all that the set draws from.
  IconInfo info(H(cursor));
  return info.ok ? C(CreateIconIndirect(&info)) : 0;
}

CursorHandle LoadResourceCursor(const wchar_t* name) {
  // Not shared, unlike LoadCursor's: the set destroys what it loaded.
  return C(static_cast<HCURSOR>(LoadImageW(Application.Instance(), name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE)));
}

CursorHandle LoadCursorFileHandle(const std::wstring& path) { return C(LoadCursorFromFileW(path.c_str())); }

void DestroyCursorHandle(CursorHandle cursor) { DestroyIcon(H(cursor)); }

bool ReplaceSystemCursor(CursorHandle cursor, std::int32_t id) {
  return SetSystemCursor(H(cursor), static_cast<DWORD>(id)) != FALSE;
}

void RestoreSystemCursors() { SystemParametersInfoW(SPI_SETCURSORS, 0, nullptr, 0); }

std::optional<FoundEntry> FindFirstEntry(const std::wstring& pattern) {
  WIN32_FIND_DATAW fd{};
  HANDLE find = FindFirstFileW(pattern.c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(find);
  return FoundEntry{fd.cFileName, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
}

std::vector<std::optional<CursorVariant>> BuildCursorVariants(CursorHandle source,
                                                              const std::vector<CursorVariantRequest>& requests) {
  std::vector<std::optional<CursorVariant>> result(requests.size());
  if (requests.empty()) return result;
  const IconInfo info(H(source));  // for the hot spot
  if (!info.ok) return result;

  const SIZE size = CursorSizeFor(reinterpret_cast<HWND>(requests.front().Window));
  const int w = size.cx, h = size.cy;
  HDC screen = GetDC(nullptr);
  {
    // The source is drawn once; each variant only turns it. The icons copy
    // the bitmaps, so the same surfaces serve every variant.
    Surface colour(screen, w, h, false), mask(screen, w, h, true), markedPlain(screen, w, h, false);
    Surface colourTurned(screen, w, h, false), maskTurned(screen, w, h, true);
    Surface markedTurned(screen, w, h, false);
    MarkFont font(screen);
    const CursorVariantRequest* markDrawn = nullptr;  // what markedPlain holds
    bool ok = colour.Ok() && mask.Ok() && markedPlain.Ok() && colourTurned.Ok() && maskTurned.Ok() &&
              markedTurned.Ok();
    if (ok) {
      PatBlt(colour.Dc(), 0, 0, w, h, BLACKNESS);
      DrawIconEx(colour.Dc(), 0, 0, H(source), w, h, 0, nullptr, DI_IMAGE);
      PatBlt(mask.Dc(), 0, 0, w, h, WHITENESS);
      DrawIconEx(mask.Dc(), 0, 0, H(source), w, h, 0, nullptr, DI_MASK);
    }
    for (std::size_t i = 0; ok && i < requests.size(); ++i) {
      const CursorVariantRequest& r = requests[i];
      const POINT hot{r.Mirror ? w - static_cast<int>(info.xHotspot) - 1 : static_cast<int>(info.xHotspot),
                      r.Flip ? h - static_cast<int>(info.yHotspot) - 1 : static_cast<int>(info.yHotspot)};
      const bool marked = !r.Mark.empty();
      TurnInto(colour, colourTurned, w, h, r.Mirror, r.Flip);
      TurnInto(mask, maskTurned, w, h, r.Mirror, r.Flip);
      if (marked) {
        if (r.MarkTurns) {
          // The text turns with the cursor: written on the upright picture, then turned with it.
          if (!markDrawn || !SameMark(*markDrawn, r)) {
            BitBlt(markedPlain.Dc(), 0, 0, w, h, colour.Dc(), 0, 0, SRCCOPY);
            DrawMark(markedPlain.Dc(), font.For(r.MarkPoints), r, w, h, false);
            markDrawn = &r;
          }
          TurnInto(markedPlain, markedTurned, w, h, r.Mirror, r.Flip);
        } else {
          BitBlt(markedTurned.Dc(), 0, 0, w, h, colourTurned.Dc(), 0, 0, SRCCOPY);
          DrawMark(markedTurned.Dc(), font.For(r.MarkPoints), r, w, h, true);
        }
      }
      GdiFlush();
      HBITMAP maskBits = maskTurned.Bitmap(), plainBits = colourTurned.Bitmap();
      HBITMAP markedBits = marked ? markedTurned.Bitmap() : plainBits;
      HCURSOR plain = CursorFrom(maskBits, plainBits, hot);
      HCURSOR withMark = marked ? CursorFrom(maskBits, markedBits, hot) : plain;
      if (plain && withMark) {
        result[i] = CursorVariant{C(plain), C(withMark)};
      } else {
        if (plain) DestroyIcon(plain);
        if (withMark && withMark != plain) DestroyIcon(withMark);
      }
      ok = maskTurned.Reselect() && colourTurned.Reselect() && markedTurned.Reselect();
    }
  }
  ReleaseDC(nullptr, screen);
  return result;
}

}  // namespace plat
