#include "gdi_census.h"

#include <cstring>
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

REAL(CreateDIBSection);
REAL(CreateCompatibleDC);
REAL(CreateCompatibleBitmap);
REAL(CreateBitmap);
REAL(CreateSolidBrush);
REAL(CreateFontW);
REAL(CreateFontIndirectW);
REAL(CreateDCW);
REAL(CreatePen);
REAL(DeleteObject);
REAL(DeleteDC);
REAL(GetIconInfo);
REAL(CopyIcon);
REAL(CreateIconIndirect);
REAL(DestroyIcon);
REAL(GetDC);
REAL(ReleaseDC);

HBITMAP WINAPI WrapCreateDIBSection(HDC dc, const BITMAPINFO* bi, UINT usage, void** bits, HANDLE section,
                                    DWORD offset) {
  HBITMAP h = RealCreateDIBSection(dc, bi, usage, bits, section, offset);
  Add(h);
  return h;
}
HDC WINAPI WrapCreateCompatibleDC(HDC dc) {
  HDC h = RealCreateCompatibleDC(dc);
  Add(h);
  return h;
}
HBITMAP WINAPI WrapCreateCompatibleBitmap(HDC dc, int w, int h) {
  HBITMAP b = RealCreateCompatibleBitmap(dc, w, h);
  Add(b);
  return b;
}
HBITMAP WINAPI WrapCreateBitmap(int w, int h, UINT planes, UINT bits, const void* data) {
  HBITMAP b = RealCreateBitmap(w, h, planes, bits, data);
  Add(b);
  return b;
}
HBRUSH WINAPI WrapCreateSolidBrush(COLORREF c) {
  HBRUSH h = RealCreateSolidBrush(c);
  Add(h);
  return h;
}
HFONT WINAPI WrapCreateFontW(int a, int b, int c, int d, int e, DWORD f, DWORD g, DWORD h, DWORD i, DWORD j, DWORD k,
                             DWORD l, DWORD m, LPCWSTR n) {
  HFONT font = RealCreateFontW(a, b, c, d, e, f, g, h, i, j, k, l, m, n);
  Add(font);
  return font;
}
HFONT WINAPI WrapCreateFontIndirectW(const LOGFONTW* lf) {
  HFONT h = RealCreateFontIndirectW(lf);
  Add(h);
  return h;
}
HDC WINAPI WrapCreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* mode) {
  HDC h = RealCreateDCW(driver, device, port, mode);
  Add(h);
  return h;
}
HPEN WINAPI WrapCreatePen(int style, int width, COLORREF c) {
  HPEN h = RealCreatePen(style, width, c);
  Add(h);
  return h;
}
BOOL WINAPI WrapDeleteObject(HGDIOBJ h) {
  const BOOL ok = RealDeleteObject(h);
  if (ok) {
    std::lock_guard<std::mutex> g(Lock);
    Gdi.erase(h);
  }
  return ok;
}
BOOL WINAPI WrapDeleteDC(HDC h) {
  const BOOL ok = RealDeleteDC(h);
  if (ok) {
    std::lock_guard<std::mutex> g(Lock);
    Gdi.erase(h);
  }
  return ok;
}
BOOL WINAPI WrapGetIconInfo(HICON icon, PICONINFO info) {
  const BOOL ok = RealGetIconInfo(icon, info);
  if (ok) {  // both bitmaps are the caller's to delete
    Add(info->hbmMask);
    Add(info->hbmColor);
  }
  return ok;
}
HICON WINAPI WrapCopyIcon(HICON icon) {
  HICON h = RealCopyIcon(icon);
  AddIcon(h);
  return h;
}
HICON WINAPI WrapCreateIconIndirect(PICONINFO info) {
  HICON h = RealCreateIconIndirect(info);
  AddIcon(h);
  return h;
}
BOOL WINAPI WrapDestroyIcon(HICON icon) {
  const BOOL ok = RealDestroyIcon(icon);
  if (ok) {
    std::lock_guard<std::mutex> g(Lock);
    Icons.erase(icon);
  }
  return ok;
}
HDC WINAPI WrapGetDC(HWND wnd) {
  HDC h = RealGetDC(wnd);
  if (h) {
    std::lock_guard<std::mutex> g(Lock);
    ++Dcs;
  }
  return h;
}
int WINAPI WrapReleaseDC(HWND wnd, HDC dc) {
  const int ok = RealReleaseDC(wnd, dc);
  if (ok) {
    std::lock_guard<std::mutex> g(Lock);
    --Dcs;
  }
  return ok;
}

struct Entry {
  const char* name;
  void** real;
  void* wrapper;
};

#define ENTRY(name) {#name, reinterpret_cast<void**>(&Real##name), reinterpret_cast<void*>(&Wrap##name)}

const Entry kEntries[] = {
    ENTRY(CreateDIBSection), ENTRY(CreateCompatibleDC), ENTRY(CreateCompatibleBitmap), ENTRY(CreateBitmap),
    ENTRY(CreateSolidBrush), ENTRY(CreateFontW),        ENTRY(CreateFontIndirectW),    ENTRY(CreateDCW),
    ENTRY(CreatePen),        ENTRY(DeleteObject),       ENTRY(DeleteDC),               ENTRY(GetIconInfo),
    ENTRY(CopyIcon),         ENTRY(CreateIconIndirect), ENTRY(DestroyIcon),            ENTRY(GetDC),
    ENTRY(ReleaseDC),
};

// Replaces every import of the executable that names a wrapped function.
int Patch() {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!dir.VirtualAddress) return 0;
  int patched = 0;
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
    if (!d->OriginalFirstThunk) continue;
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      const char* name = reinterpret_cast<const char*>(byName->Name);
      for (const Entry& e : kEntries) {
        if (std::strcmp(name, e.name) != 0) continue;
        DWORD old = 0;
        if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old)) break;
        *e.real = reinterpret_cast<void*>(slots->u1.Function);
        slots->u1.Function = reinterpret_cast<ULONG_PTR>(e.wrapper);
        VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
        ++patched;
        break;
      }
    }
  }
  return patched;
}

}  // namespace

bool Install() {
  static const int patched = Patch();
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
