// Windows that write down every input message they get, one line each, with
// GetTickCount, into a log the scenario reads while the probe runs.
#include "probe.h"

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace probe {
namespace {

// One row per kind of target window. A kind that needs more than a plain
// frame (scroll bars, child windows) sets them up in `setup`.
struct WindowKind {
  const wchar_t* name;
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
  void (*setup)(HWND hwnd);
  bool ownCursor;  // WM_SETCURSOR shows a cursor of our own, not a system one
  int background;  // system colour index of the client area
};

void SetupBars(HWND hwnd);
void SetupDirectUi(HWND hwnd);
void SetupChain(HWND hwnd);
void SetupEdit(HWND hwnd);

constexpr WindowKind kKinds[] = {
    {L"plain", L"MovalyProbe", WS_OVERLAPPEDWINDOW, 0, nullptr, false, COLOR_WINDOW},
    // A vertical scroll-bar control at the right edge; the rest is our client.
    {L"bars", L"MovalyProbeBars", WS_OVERLAPPEDWINDOW, 0, SetupBars, false, COLOR_WINDOW},
    // The class name contains "Scroll", as scroll boxes of form libraries do.
    {L"scrollpane", L"MovalyScrollPane", WS_OVERLAPPEDWINDOW, 0, nullptr, false, COLOR_WINDOW},
    // Shell views: a horizontal bar created first, a vertical one second.
    {L"directui", L"DirectUIHWND", WS_OVERLAPPEDWINDOW, 0, SetupDirectUi, false, COLOR_WINDOW},
    // A parent whose client is split between two child windows.
    {L"chain", L"MovalyChainOuter", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, SetupChain, false, COLOR_WINDOW},
    {L"owncursor", L"MovalyProbeOwnCursor", WS_OVERLAPPEDWINDOW, 0, nullptr, true, COLOR_WINDOW},
    // Black where the others are white, for what the screen shows over both.
    {L"black", L"MovalyProbeBlack", WS_OVERLAPPEDWINDOW, 0, nullptr, false, COLOR_WINDOWTEXT},
    // An edit field across the top; a click below it takes the focus away.
    {L"edit", L"MovalyProbeEdit", WS_OVERLAPPEDWINDOW, 0, SetupEdit, false, COLOR_WINDOW},
};

const WindowKind* FindKind(std::wstring_view name) {
  for (const auto& k : kKinds)
    if (name == k.name) return &k;
  return nullptr;
}

HANDLE g_log = INVALID_HANDLE_VALUE;
int g_openWindows = 0;
HCURSOR g_ownCursor = nullptr;
LARGE_INTEGER g_qpcFrequency{};

// Microseconds on the performance counter: finer than GetTickCount, for
// comparing two lines of the same log.
long long NowUs() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart / g_qpcFrequency.QuadPart * 1000000 +
         now.QuadPart % g_qpcFrequency.QuadPart * 1000000 / g_qpcFrequency.QuadPart;
}

// One WriteFile per line: the reader never sees half a line and nothing
// waits in a buffer when the probe is killed.
void Log(const std::string& line) {
  long long us = NowUs();
  std::string text = "t=" + std::to_string(GetTickCount()) + " " + line +
                     " us=" + std::to_string(us) + "\n";
  DWORD done = 0;
  WriteFile(g_log, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
}

// Every window of ours, top-level or child, carries its log name as user data.
std::string Name(const wchar_t* name) { return Utf8(name ? name : L"?"); }
const wchar_t* NameOf(HWND hwnd) {
  return reinterpret_cast<const wchar_t*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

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

// Moves come in floods; only scenarios that ask for them get them.
bool g_logMoves = false;

void LogMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const char* name = MessageNameOf(msg);
  if (!name && msg == WM_MOUSEMOVE && g_logMoves) name = "WM_MOUSEMOVE";
  if (name) {
    Log("win=" + Name(NameOf(hwnd)) + " msg=" + name + " wp=" + Hex(wp) +
        " lp=" + Hex(static_cast<ULONG_PTR>(lp)) + Decode(msg, wp, lp));
  }
}

std::string Rect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
}

// A scroll-bar control keeps its own window procedure; ours only listens in,
// so messages posted to the control itself show in the log.
constexpr wchar_t kOriginalProc[] = L"MovalyProbe.proc";

// The caret of this thread on the screen, as another program's
// GetGUIThreadInfo reports it.
std::string CaretOnScreen() {
  GUITHREADINFO g{};
  g.cbSize = sizeof g;
  if (!GetGUIThreadInfo(GetCurrentThreadId(), &g) || !g.hwndCaret) return "none";
  MapWindowPoints(g.hwndCaret, nullptr, reinterpret_cast<POINT*>(&g.rcCaret), 2);
  return Num(g.rcCaret.left) + "," + Num(g.rcCaret.top) + "," + Num(g.rcCaret.right - g.rcCaret.left) + "," +
         Num(g.rcCaret.bottom - g.rcCaret.top);
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto original = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOriginalProc));
  LogMessage(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    RemovePropW(hwnd, kOriginalProc);
  }
  const LRESULT result = CallWindowProcW(original, hwnd, msg, wp, lp);
  // The control makes its caret while it takes the focus.
  if (msg == WM_SETFOCUS) Log("win=" + Name(NameOf(hwnd)) + " caret=" + CaretOnScreen());
  return result;
}

void AddScrollBar(HWND parent, const wchar_t* name, DWORD sbs, int x, int y, int w, int h) {
  HWND bar = CreateWindowExW(0, L"ScrollBar", L"", WS_CHILD | WS_VISIBLE | sbs, x, y, w, h, parent,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!bar) return;
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  SetWindowLongPtrW(bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(name));
  SetPropW(bar, kOriginalProc, reinterpret_cast<HANDLE>(GetWindowLongPtrW(bar, GWLP_WNDPROC)));
  SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc));
  Log("child=" + Name(name) + " class=ScrollBar hwnd=" + Hex(reinterpret_cast<ULONG_PTR>(bar)) +
      " rect=" + Rect(bar));
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Every probe window class logs through WindowProc; registered once.
void RegisterProbeClass(const wchar_t* cls, int background) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (GetClassInfoExW(instance, cls, &wc)) return;
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
  wc.lpszClassName = cls;
  RegisterClassExW(&wc);
}

void AddPane(HWND parent, const wchar_t* name, const wchar_t* cls, const wchar_t* caption, int x,
             int y, int w, int h) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterProbeClass(cls, COLOR_BTNFACE);
  HWND pane = CreateWindowExW(WS_EX_CLIENTEDGE, cls, caption, WS_CHILD | WS_VISIBLE, x, y, w, h,
                              parent, nullptr, instance, const_cast<wchar_t*>(name));
  if (!pane) return;
  Log("child=" + Name(name) + " class=" + Utf8(cls) + " hwnd=" +
      Hex(reinterpret_cast<ULONG_PTR>(pane)) + " rect=" + Rect(pane));
}

SIZE ClientSize(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return {r.right, r.bottom};
}

void SetupBars(HWND hwnd) {
  SIZE c = ClientSize(hwnd);
  AddScrollBar(hwnd, L"bars.vbar", SBS_VERT, c.cx - 24, 0, 24, c.cy);
}

void SetupDirectUi(HWND hwnd) {
  SIZE c = ClientSize(hwnd);
  AddScrollBar(hwnd, L"directui.bar1", SBS_HORZ, 0, c.cy - 24, c.cx - 24, 24);
  AddScrollBar(hwnd, L"directui.bar2", SBS_VERT, c.cx - 24, 0, 24, c.cy - 24);
}

void SetupEdit(HWND hwnd) {
  SIZE c = ClientSize(hwnd);
  HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 20, 20, c.cx - 40,
                              28, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!edit) return;
  SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(L"edit.field"));
  SetPropW(edit, kOriginalProc, reinterpret_cast<HANDLE>(GetWindowLongPtrW(edit, GWLP_WNDPROC)));
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc));
  SetPropW(hwnd, L"MovalyProbe.takesFocus", reinterpret_cast<HANDLE>(1));
  Log("child=edit.field class=Edit hwnd=" + Hex(reinterpret_cast<ULONG_PTR>(edit)) + " rect=" + Rect(edit));
}

void SetupChain(HWND hwnd) {
  SIZE c = ClientSize(hwnd);
  AddPane(hwnd, L"chain.left", L"MovalyChainLeft", L"Chain left", 0, 0, c.cx / 2, c.cy);
  AddPane(hwnd, L"chain.right", L"MovalyChainRight", L"Chain right", c.cx / 2, 0, c.cx - c.cx / 2,
          c.cy);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LogMessage(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE: {
      auto cs = reinterpret_cast<CREATESTRUCTW*>(lp);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
      break;
    }
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT && g_ownCursor && GetPropW(hwnd, L"MovalyProbe.own")) {
        SetCursor(g_ownCursor);
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      if (GetPropW(hwnd, L"MovalyProbe.takesFocus")) SetFocus(hwnd);
      break;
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
      const wchar_t* name = NameOf(hwnd);
      std::wstring label = std::wstring(L"probe: ") + (name ? name : L"?");
      DrawTextW(dc, label.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      Log("win=" + Name(NameOf(hwnd)) + " closed");
      if (!(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) && --g_openWindows == 0)
        PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// ScrollLock, NumLock and CapsLock as this thread sees them, as three digits.
// Only the thread with the focus has them right under Wine, so they are
// read here, in the hook of the focused probe, not by a separate command.
std::string Lamps() {
  return Num(GetKeyState(VK_SCROLL) & 1) + Num(GetKeyState(VK_NUMLOCK) & 1) + Num(GetKeyState(VK_CAPITAL) & 1);
}

LRESULT CALLBACK KeyHook(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION) {
    auto k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    const char* name = MessageNameOf(static_cast<UINT>(wp));
    Log("hook=keys msg=" + (name ? std::string(name) : Hex(wp)) + " vk=" + Hex(k->vkCode) +
        " scan=" + Hex(k->scanCode) + " flags=" + Hex(k->flags) + " time=" + Num(k->time) +
        " lamps=" + Lamps());
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

// Installed after Movaly's, so it runs first and sees every event as it
// enters Wine, before Movaly swallows it.
LRESULT CALLBACK MouseHook(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION) {
    auto m = reinterpret_cast<const MSLLHOOKSTRUCT*>(lp);
    const char* name = MessageNameOf(static_cast<UINT>(wp));
    Log("hook=mouse msg=" + (name ? std::string(name) : Hex(wp)) + " x=" + Num(m->pt.x) +
        " y=" + Num(m->pt.y) + " data=" + Hex(m->mouseData) + " flags=" + Hex(m->flags) +
        " extra=" + Hex(m->dwExtraInfo) + " time=" + Num(m->time));
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

// A 32 x 32 cross of our own: GetCursorInfo then reports a handle that is
// none of the system's cursors.
HCURSOR MakeOwnCursor() {
  BYTE andMask[32 * 4];
  BYTE xorMask[32 * 4] = {};
  for (int y = 0; y < 32; ++y)
    for (int b = 0; b < 4; ++b) andMask[y * 4 + b] = (y == 15 || y == 16) ? 0x00 : 0xff;
  for (int y = 0; y < 32; ++y) andMask[y * 4 + 1] &= 0xfe, andMask[y * 4 + 2] &= 0x7f;
  return CreateCursor(GetModuleHandleW(nullptr), 15, 15, 32, 32, andMask, xorMask);
}

}  // namespace

int RunWindows(int argc, wchar_t** argv) {
  if (argc < 1) return kUsage;
  std::wstring logPath = NativePath(argv[0]);
  std::vector<const WindowKind*> kinds;
  bool hookKeys = false, hookMouse = false, trayIcon = false;
  QueryPerformanceFrequency(&g_qpcFrequency);
  for (int i = 1; i < argc; ++i) {
    std::wstring_view a = argv[i];
    if (a == L"--hook-keys") {
      hookKeys = true;
    } else if (a == L"--hook-mouse") {
      hookMouse = true;
    } else if (a == L"--log-moves") {
      g_logMoves = true;
    } else if (a == L"--tray-icon") {
      trayIcon = true;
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
  HHOOK hook = nullptr, mouseHook = nullptr;
  if (hookKeys) {
    hook = SetWindowsHookExW(WH_KEYBOARD_LL, KeyHook, instance, 0);
    if (!hook) {
      Err("SetWindowsHookEx(WH_KEYBOARD_LL) failed\n");
      return kFailed;
    }
  }
  if (hookMouse) {
    mouseHook = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, instance, 0);
    if (!mouseHook) {
      Err("SetWindowsHookEx(WH_MOUSE_LL) failed\n");
      return kFailed;
    }
  }
  g_ownCursor = MakeOwnCursor();

  // Side by side over most of the work area, so a click anywhere near the
  // middle of the screen lands in a probe window.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  InflateRect(&work, -40, -40);
  int width = (work.right - work.left) / static_cast<int>(kinds.size());
  HWND first = nullptr;

  for (size_t i = 0; i < kinds.size(); ++i) {
    const WindowKind* kind = kinds[i];
    RegisterProbeClass(kind->className, kind->background);
    std::wstring title = std::wstring(L"MovalyProbe ") + kind->name;
    HWND hwnd = CreateWindowExW(kind->exStyle, kind->className, title.c_str(), kind->style,
                                work.left + static_cast<int>(i) * width, work.top, width,
                                work.bottom - work.top, nullptr, nullptr, instance,
                                const_cast<wchar_t*>(kind->name));
    if (!hwnd) {
      Err("CreateWindowEx failed for " + Utf8(kind->name) + "\n");
      return kFailed;
    }
    ++g_openWindows;
    if (kind->ownCursor) SetPropW(hwnd, L"MovalyProbe.own", reinterpret_cast<HANDLE>(1));
    if (kind->setup) kind->setup(hwnd);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    Log("win=" + Utf8(kind->name) + " opened hwnd=" + Hex(reinterpret_cast<ULONG_PTR>(hwnd)) +
        " client=" + Num(client.left) + "," + Num(client.top) + "," +
        Num(client.right - client.left) + "," + Num(client.bottom - client.top) +
        " cursor=" + Hex(reinterpret_cast<ULONG_PTR>(kind->ownCursor ? g_ownCursor
                                                                   : LoadCursorW(nullptr, IDC_ARROW))));
    if (!first) first = hwnd;
  }
  // A notification icon of the probe's own, so the notification area is
  // there before a program under test adds one: under Wine without a
  // desktop tray, the first icon brings up Wine's own tray window, which
  // takes the focus (Windows always has its taskbar).
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = first;
  icon.uID = 1;
  icon.uFlags = NIF_ICON | NIF_TIP;
  icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  lstrcpynW(icon.szTip, L"MovalyProbe", 64);
  if (trayIcon) Log("tray-icon added=" + Num(Shell_NotifyIconW(NIM_ADD, &icon) ? 1 : 0));
  SetForegroundWindow(first);
  Log("ready pid=" + Num(GetCurrentProcessId()) + " windows=" + Num(g_openWindows));

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (hook) UnhookWindowsHookEx(hook);
  if (mouseHook) UnhookWindowsHookEx(mouseHook);
  if (trayIcon) Shell_NotifyIconW(NIM_DELETE, &icon);
  CloseHandle(g_log);
  return kOk;
}

}  // namespace probe
