#include "gdi_census.h"

#include "import_patch.h"

#include <mutex>
#include <set>

namespace gdi_census {
namespace {

std::mutex Lock;
std::set<HGDIOBJ> Gdi;
std::set<HICON> Icons;
int Dcs = 0;
int Made = 0;

void Add(HGDIOBJ h) {
  if (!h) return;
  std::lock_guard<std::mutex> g(Lock);
  Gdi.insert(h);
  ++Made;
}
void AddIcon(HICON h) {
  if (!h) return;
  std::lock_guard<std::mutex> g(Lock);
  Icons.insert(h);
}

// The real functions, and a counting wrapper for each.
#define REAL(name) decltype(&::name) Real##name = nullptr

// A creator whose result is counted as made, and as live until deleted.
#define MADE(type, name, add, params, args) \
  REAL(name);                                 \
  type WINAPI Wrap##name params {             \
    type made = Real##name args;              \
    add(made);                                \
    return made;                              \
  }
// A deleter that forgets what it deleted.
#define GONE(type, name, set)            \
  REAL(name);                            \
  BOOL WINAPI Wrap##name(type h) {       \
    const BOOL ok = Real##name(h);       \
    if (ok) {                            \
      std::lock_guard<std::mutex> g(Lock); \
      set.erase(h);                      \
    }                                    \
    return ok;                           \
  }

MADE(HBITMAP, CreateDIBSection, Add,
     (HDC dc, const BITMAPINFO* bi, UINT usage, void** bits, HANDLE section, DWORD offset),
     (dc, bi, usage, bits, section, offset))
MADE(HDC, CreateCompatibleDC, Add, (HDC dc), (dc))
MADE(HBITMAP, CreateCompatibleBitmap, Add, (HDC dc, int cx, int cy), (dc, cx, cy))
MADE(HBITMAP, CreateBitmap, Add, (int cx, int cy, UINT planes, UINT bits, const void* data), (cx, cy, planes, bits, data))
MADE(HBRUSH, CreateSolidBrush, Add, (COLORREF c), (c))
MADE(HFONT, CreateFontW, Add,
     (int a, int b, int c, int d, int e, DWORD f, DWORD g, DWORD o, DWORD i, DWORD j, DWORD k, DWORD l, DWORD m,
      LPCWSTR n),
     (a, b, c, d, e, f, g, o, i, j, k, l, m, n))
MADE(HFONT, CreateFontIndirectW, Add, (const LOGFONTW* lf), (lf))
MADE(HDC, CreateDCW, Add, (LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* mode),
     (driver, device, port, mode))
MADE(HPEN, CreatePen, Add, (int style, int width, COLORREF c), (style, width, c))
MADE(HICON, CopyIcon, AddIcon, (HICON icon), (icon))
MADE(HICON, CreateIconIndirect, AddIcon, (PICONINFO info), (info))
GONE(HGDIOBJ, DeleteObject, Gdi)
GONE(HDC, DeleteDC, Gdi)
GONE(HICON, DestroyIcon, Icons)

REAL(GetIconInfo);
BOOL WINAPI WrapGetIconInfo(HICON icon, PICONINFO info) {
  const BOOL ok = RealGetIconInfo(icon, info);
  if (ok) {  // both bitmaps are the caller's to delete
    Add(info->hbmMask);
    Add(info->hbmColor);
  }
  return ok;
}
REAL(GetDC);
HDC WINAPI WrapGetDC(HWND wnd) {
  HDC h = RealGetDC(wnd);
  if (h) {
    std::lock_guard<std::mutex> g(Lock);
    ++Dcs;
  }
  return h;
}
REAL(ReleaseDC);
int WINAPI WrapReleaseDC(HWND wnd, HDC dc) {
  const int ok = RealReleaseDC(wnd, dc);
  if (ok) {
    std::lock_guard<std::mutex> g(Lock);
    --Dcs;
  }
  return ok;
}

const ImportWrapper kWrappers[] = {
    IMPORT_WRAPPER(CreateDIBSection), IMPORT_WRAPPER(CreateCompatibleDC), IMPORT_WRAPPER(CreateCompatibleBitmap),
    IMPORT_WRAPPER(CreateBitmap),     IMPORT_WRAPPER(CreateSolidBrush),   IMPORT_WRAPPER(CreateFontW),
    IMPORT_WRAPPER(CreateFontIndirectW), IMPORT_WRAPPER(CreateDCW),       IMPORT_WRAPPER(CreatePen),
    IMPORT_WRAPPER(DeleteObject),     IMPORT_WRAPPER(DeleteDC),           IMPORT_WRAPPER(GetIconInfo),
    IMPORT_WRAPPER(CopyIcon),         IMPORT_WRAPPER(CreateIconIndirect), IMPORT_WRAPPER(DestroyIcon),
    IMPORT_WRAPPER(GetDC),            IMPORT_WRAPPER(ReleaseDC),
};

}  // namespace

bool Install() {
  static const int patched = PatchImports(kWrappers, sizeof kWrappers / sizeof kWrappers[0]);
  return patched > 0 && RealDeleteObject && RealDeleteDC;
}

int LiveGdiObjects() {
  std::lock_guard<std::mutex> g(Lock);
  return static_cast<int>(Gdi.size());
}

int GdiObjectsMade() {
  std::lock_guard<std::mutex> g(Lock);
  return Made;
}

int LiveIcons() {
  std::lock_guard<std::mutex> g(Lock);
  return static_cast<int>(Icons.size());
}

int HeldDcs() {
  std::lock_guard<std::mutex> g(Lock);
  return Dcs;
}

}  // namespace gdi_census
