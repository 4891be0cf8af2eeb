// Windows that write down every input message they get, one line each, with
// GetTickCount, into a log the scenario reads while the probe runs.
#include "probe.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace probe {
namespace {

// One row per kind of target window. A kind that needs more than a plain
// frame (scroll bars, child controls) sets them up in `setup`.
struct WindowKind {
  const wchar_t* name;
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
  void (*setup)(HWND hwnd);
};

constexpr WindowKind kKinds[] = {
    {L"plain", L"MovalyProbe", WS_OVERLAPPEDWINDOW, 0, nullptr},
};

const WindowKind* FindKind(std::wstring_view name) {
  for (const auto& k : kKinds)
    if (name == k.name) return &k;
  return nullptr;
}

HANDLE g_log = INVALID_HANDLE_VALUE;
int g_openWindows = 0;

// One WriteFile per line: the reader never sees half a line and nothing
// waits in a buffer when the probe is killed.
void Log(const std::string& line) {
  std::string text = "t=" + std::to_string(GetTickCount()) + " " + line + "\n";
  DWORD done = 0;
  WriteFile(g_log, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
}

std::string Name(const WindowKind* kind) { return Utf8(kind ? kind->name : L"?"); }

struct MessageName {
  UINT msg;
  const char* name;
};

constexpr MessageName kMessageNames[] = {
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},   {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"}, {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
    {WM_RBUTTONUP, "WM_RBUTTONUP"},       {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"},
    {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},   {WM_MBUTTONUP, "WM_MBUTTONUP"},
    {WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK"}, {WM_XBUTTONDOWN, "WM_XBUTTONDOWN"},
    {WM_XBUTTONUP, "WM_XBUTTONUP"},       {WM_XBUTTONDBLCLK, "WM_XBUTTONDBLCLK"},
    {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},     {WM_MOUSEHWHEEL, "WM_MOUSEHWHEEL"},
    {WM_VSCROLL, "WM_VSCROLL"},           {WM_HSCROLL, "WM_HSCROLL"},
    {WM_KEYDOWN, "WM_KEYDOWN"},           {WM_KEYUP, "WM_KEYUP"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},     {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_SETFOCUS, "WM_SETFOCUS"},         {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
};

const char* MessageNameOf(UINT msg) {
  for (const auto& m : kMessageNames)
    if (m.msg == msg) return m.name;
  return nullptr;
}

std::string Num(long long v) { return std::to_string(v); }

std::string Decode(UINT msg, WPARAM wp, LPARAM lp) {
  auto x = static_cast<short>(LOWORD(lp));
  auto y = static_cast<short>(HIWORD(lp));
  switch (msg) {
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:  // screen coordinates (Wine 8 gives client ones for H-wheel)
      return " delta=" + Num(GET_WHEEL_DELTA_WPARAM(wp)) +
             " keys=" + Hex(GET_KEYSTATE_WPARAM(wp)) + " sx=" + Num(x) + " sy=" + Num(y);
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
      return " xbutton=" + Num(GET_XBUTTON_WPARAM(wp)) + " keys=" + Hex(GET_KEYSTATE_WPARAM(wp)) +
             " x=" + Num(x) + " y=" + Num(y);
    case WM_VSCROLL:
    case WM_HSCROLL:
      return " code=" + Num(LOWORD(wp)) + " pos=" + Num(static_cast<short>(HIWORD(wp))) +
             " bar=" + Hex(static_cast<ULONG_PTR>(lp));
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      return " vk=" + Hex(wp) + " scan=" + Hex((lp >> 16) & 0xff) +
             " repeat=" + Num(lp & 0xffff) + " extended=" + Num((lp >> 24) & 1) +
             " up=" + Num((lp >> 31) & 1);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return " other=" + Hex(wp);
    case WM_ACTIVATE:
      return " state=" + Num(LOWORD(wp));
    default:
      if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST)
        return " keys=" + Hex(GET_KEYSTATE_WPARAM(wp)) + " x=" + Num(x) + " y=" + Num(y);
      return {};
  }
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto kind = reinterpret_cast<const WindowKind*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (const char* name = MessageNameOf(msg)) {
    Log("win=" + Name(kind) + " msg=" + name + " wp=" + Hex(wp) +
        " lp=" + Hex(static_cast<ULONG_PTR>(lp)) + Decode(msg, wp, lp));
  }
  switch (msg) {
    case WM_NCCREATE: {
      auto cs = reinterpret_cast<CREATESTRUCTW*>(lp);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
      break;
    }
    case WM_SYSCOMMAND:
      // A lone Alt release (as after a hotkey that ate its key) would
      // otherwise put the window into menu mode and swallow later keys.
      if ((wp & 0xfff0) == SC_KEYMENU) return 0;
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      std::wstring label = std::wstring(L"probe: ") + (kind ? kind->name : L"?");
      DrawTextW(dc, label.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      Log("win=" + Name(kind) + " closed");
      if (--g_openWindows == 0) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK KeyHook(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION) {
    auto k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    const char* name = MessageNameOf(static_cast<UINT>(wp));
    Log("hook=keys msg=" + (name ? std::string(name) : Hex(wp)) + " vk=" + Hex(k->vkCode) +
        " scan=" + Hex(k->scanCode) + " flags=" + Hex(k->flags) + " time=" + Num(k->time));
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

}  // namespace

int RunWindows(int argc, wchar_t** argv) {
  if (argc < 1) return kUsage;
  std::wstring logPath = NativePath(argv[0]);
  std::vector<const WindowKind*> kinds;
  bool hookKeys = false;
  for (int i = 1; i < argc; ++i) {
    std::wstring_view a = argv[i];
    if (a == L"--hook-keys") {
      hookKeys = true;
    } else if (const WindowKind* k = FindKind(a)) {
      kinds.push_back(k);
    } else {
      Err("unknown window kind: " + Utf8(a) + "\n");
      return kUsage;
    }
  }
  if (kinds.empty()) kinds.push_back(FindKind(L"plain"));

  g_log = CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (g_log == INVALID_HANDLE_VALUE) {
    Err("cannot open log " + Utf8(logPath) + "\n");
    return kFailed;
  }

  HINSTANCE instance = GetModuleHandleW(nullptr);
  HHOOK hook = nullptr;
  if (hookKeys) {
    hook = SetWindowsHookExW(WH_KEYBOARD_LL, KeyHook, instance, 0);
    if (!hook) {
      Err("SetWindowsHookEx(WH_KEYBOARD_LL) failed\n");
      return kFailed;
    }
  }

  // Side by side over most of the work area, so a click anywhere near the
  // middle of the screen lands in a probe window.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  InflateRect(&work, -40, -40);
  int width = (work.right - work.left) / static_cast<int>(kinds.size());
  HWND first = nullptr;

  for (size_t i = 0; i < kinds.size(); ++i) {
    const WindowKind* kind = kinds[i];
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(instance, kind->className, &wc)) {
      wc = WNDCLASSEXW{};
      wc.cbSize = sizeof wc;
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = WindowProc;
      wc.hInstance = instance;
      wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      wc.lpszClassName = kind->className;
      RegisterClassExW(&wc);
    }
    std::wstring title = std::wstring(L"MovalyProbe ") + kind->name;
    HWND hwnd = CreateWindowExW(kind->exStyle, kind->className, title.c_str(), kind->style,
                                work.left + static_cast<int>(i) * width, work.top, width,
                                work.bottom - work.top, nullptr, nullptr, instance,
                                const_cast<WindowKind*>(kind));
    if (!hwnd) {
      Err("CreateWindowEx failed for " + Utf8(kind->name) + "\n");
      return kFailed;
    }
    ++g_openWindows;
    if (kind->setup) kind->setup(hwnd);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    Log("win=" + Utf8(kind->name) + " opened hwnd=" + Hex(reinterpret_cast<ULONG_PTR>(hwnd)) +
        " client=" + Num(client.left) + "," + Num(client.top) + "," +
        Num(client.right - client.left) + "," + Num(client.bottom - client.top));
    if (!first) first = hwnd;
  }
  SetForegroundWindow(first);
  Log("ready pid=" + Num(GetCurrentProcessId()) + " windows=" + Num(g_openWindows));

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (hook) UnhookWindowsHookEx(hook);
  CloseHandle(g_log);
  return kOk;
}

}  // namespace probe
