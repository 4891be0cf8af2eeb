// A helper of the call-cost bench: repeats one of the calls a cursor
// overlay makes on every update, in a process of its own, so that the
// script can read what each costs the process and the wineserver.
#include "probe.h"

#include <cstdio>
#include <tuple>

namespace probe {
namespace {

LRESULT CALLBACK LineProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd, msg, wp, lp); }

// A one-pixel line window made as the cross lines are: top-most, layered,
// click-through, owned by the desktop, shown at full opacity.
HWND MakeLine(int x, int y, int width, int height) {
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_NOACTIVATE,
                              L"ProbeCostLine", L"", WS_POPUP | WS_DISABLED, x, y, width, height, GetDesktopWindow(),
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return nullptr;
  SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  return hwnd;
}

struct Strip {
  HDC dc = nullptr;
  bool Make(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    return bm && dc && SelectObject(dc, bm);
  }
};

// Each name marks its run in a server trace: the atom's name shows there.
void Mark(const wchar_t* name) { GlobalDeleteAtom(GlobalAddAtomW(name)); }

}  // namespace

int CallCost(int argc, wchar_t** argv) {
  if (argc != 2) return kUsage;
  const std::wstring op = argv[0];
  const int n = _wtoi(argv[1]);
  if (n <= 0) return kUsage;
  // Per-monitor aware, as Movaly is: the coordinates are the screen's own.
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (auto set = reinterpret_cast<SetContext>(
          reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext"))))
    set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  WNDCLASSW wc{};
  wc.lpfnWndProc = LineProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ProbeCostLine";
  RegisterClassW(&wc);
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  HWND h = MakeLine(0, height / 3, width, 1), v = MakeLine(width / 3, 0, 1, height);
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  Strip row, column;
  if (!h || !v || !screen || !row.Make(width, 1) || !column.Make(1, height)) {
    Err("cannot make the lines\n");
    return kFailed;
  }
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  // The script reads the CPU counters in the quiet second before the calls
  // and in the one after them.
  Out("ready\n");
  Sleep(1000);
  Mark((L"cost_" + op).c_str());
  const UINT place = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSIZE;
  const double t0 = NowMs();
  for (int i = 0; i < n; ++i) {
    const int x = 50 + i % (width - 100), y = 50 + i % (height - 100);
    if (op == L"move-lines") {
      SetWindowPos(h, nullptr, 0, y, 0, 0, place);
      SetWindowPos(v, nullptr, x, 0, 0, 0, place);
    } else if (op == L"capture-lines") {
      BitBlt(row.dc, 0, 0, width, 1, screen, 0, y, NOTSRCCOPY);
      BitBlt(column.dc, 0, 0, 1, height, screen, x, 0, NOTSRCCOPY);
    } else if (op == L"paint-lines") {
      for (auto [w, s, cx, cy] : {std::tuple{h, row.dc, width, 1}, std::tuple{v, column.dc, 1, height}}) {
        HDC dc = GetDC(w);
        BitBlt(dc, 0, 0, cx, cy, s, 0, 0, SRCCOPY);
        ReleaseDC(w, dc);
      }
    } else if (op == L"cursor-pos") {
      POINT p;
      GetCursorPos(&p);
    } else if (op == L"cursor-info") {
      CURSORINFO ci{};
      ci.cbSize = sizeof ci;
      GetCursorInfo(&ci);
    } else if (op == L"z-order") {
      GetWindow(h, GW_HWNDPREV);
    } else if (op != L"none") {
      return kUsage;
    }
  }
  const double ms = NowMs() - t0;
  Mark(L"cost_end");
  char line[128];
  std::snprintf(line, sizeof line, "done calls=%d wall_ms_per_call=%.4f\n", n, ms / n);
  Out(line);
  Sleep(1000);
  DestroyWindow(h);
  DestroyWindow(v);
  DeleteDC(screen);
  return kOk;
}

}  // namespace probe
