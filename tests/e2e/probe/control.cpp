// Acting on other programs from inside the Wine session: posting a message
// to a window, reading the pointer, reading an open pop-up menu and the tabs
// of a tab control, timing a window that a message opens.
#include "probe.h"

#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

// GCC 12 warns of overlapping copies in std::string concatenation that
// cannot overlap (a known -Wrestrict false positive of that release).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace probe {
namespace {

// Decimal or 0x-prefixed hexadecimal; false on anything else.
bool ParseNumber(const wchar_t* text, unsigned long long& value) {
  wchar_t* end = nullptr;
  value = std::wcstoull(text, &end, 0);
  return end && end != text && *end == L'\0';
}

BOOL CALLBACK CollectMenuWindow(HWND hwnd, LPARAM param) {
  wchar_t cls[16] = {};
  GetClassNameW(hwnd, cls, 16);
  if (std::wcscmp(cls, L"#32768") == 0 && IsWindowVisible(hwnd))
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

std::string MenuItems(HMENU menu, int depth) {
  std::string out;
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 255;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) {
      out += "item\tdepth=" + std::to_string(depth) + "\tindex=" + std::to_string(i) +
             "\terror=" + std::to_string(GetLastError()) + "\n";
      continue;
    }
    out += "item\tdepth=" + std::to_string(depth) + "\tindex=" + std::to_string(i) +
           "\tid=" + std::to_string(info.wID) +
           "\tchecked=" + ((info.fState & MFS_CHECKED) ? "1" : "0") +
           "\tsubmenu=" + (info.hSubMenu ? "1" : "0") + "\ttext=" + Escaped(text) + "\n";
    if (info.hSubMenu) out += MenuItems(info.hSubMenu, depth + 1);
  }
  return out;
}

}  // namespace

int PostToWindow(int argc, wchar_t** argv) {
  if (argc != 4) return kUsage;
  unsigned long long msg = 0, wp = 0, lp = 0;
  if (!ParseNumber(argv[1], msg) || !ParseNumber(argv[2], wp) || !ParseNumber(argv[3], lp))
    return kUsage;
  HWND hwnd = FindWindowW(argv[0], nullptr);
  if (!hwnd) {
    Err("no window of class " + Utf8(argv[0]) + "\n");
    return kFailed;
  }
  if (!PostMessageW(hwnd, static_cast<UINT>(msg), static_cast<WPARAM>(wp), static_cast<LPARAM>(lp))) {
    Err("PostMessage failed (error " + std::to_string(GetLastError()) + ")\n");
    return kFailed;
  }
  Out("posted hwnd=" + Hex(reinterpret_cast<ULONG_PTR>(hwnd)) + " msg=" + Hex(msg) +
      " tick=" + std::to_string(GetTickCount()) + "\n");
  return kOk;
}

// Sent, not posted, for messages the system itself sends and whose answer
// counts (WM_QUERYENDSESSION). A receiver that ends inside the call gives
// no answer, which is reported, not treated as a failure.
int SendToWindow(int argc, wchar_t** argv) {
  if (argc != 4 && argc != 6) return kUsage;
  unsigned long long msg = 0, wp = 0, lp = 0, timeout = 5000;
  if (!ParseNumber(argv[1], msg) || !ParseNumber(argv[2], wp) || !ParseNumber(argv[3], lp))
    return kUsage;
  if (argc == 6 && (std::wcscmp(argv[4], L"--timeout") != 0 || !ParseNumber(argv[5], timeout)))
    return kUsage;
  HWND hwnd = FindWindowW(argv[0], nullptr);
  if (!hwnd) {
    Err("no window of class " + Utf8(argv[0]) + "\n");
    return kFailed;
  }
  DWORD_PTR result = 0;
  const LRESULT ok = SendMessageTimeoutW(hwnd, static_cast<UINT>(msg), static_cast<WPARAM>(wp),
                                         static_cast<LPARAM>(lp), SMTO_NORMAL,
                                         static_cast<UINT>(timeout), &result);
  const std::string head = "hwnd=" + Hex(reinterpret_cast<ULONG_PTR>(hwnd)) + " msg=" + Hex(msg);
  if (ok)
    Out("sent " + head + " result=" + std::to_string(result) + "\n");
  else
    Out("noanswer " + head + " error=" + std::to_string(GetLastError()) + "\n");
  return kOk;
}

// How long the window's thread leaves a message unanswered, asked again
// every 2 ms: the stretches of 50 ms or more, each as the tick it began at
// and its length, then the longest. The low-level hooks of that thread wait
// the same way.
int MeterWindow(int argc, wchar_t** argv) {
  unsigned long long ms = 0;
  if (argc != 2 || !ParseNumber(argv[1], ms)) return kUsage;
  HWND hwnd = FindWindowW(argv[0], nullptr);
  if (!hwnd) {
    Err("no window of class " + Utf8(argv[0]) + "\n");
    return kFailed;
  }
  const ULONGLONG end = GetTickCount64() + ms;
  ULONGLONG longest = 0;
  while (GetTickCount64() < end && IsWindow(hwnd)) {
    const ULONGLONG t0 = GetTickCount64();
    DWORD_PTR r = 0;
    SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &r);
    const ULONGLONG waited = GetTickCount64() - t0;
    if (waited >= 50) Out("t=" + std::to_string(t0) + " unanswered=" + std::to_string(waited) + "\n");
    if (waited > longest) longest = waited;
    Sleep(2);
  }
  Out("longest=" + std::to_string(longest) + "\n");
  return kOk;
}

struct ControlSearch {
  int id;
  HWND found;
};

BOOL CALLBACK FindControl(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<ControlSearch*>(param);
  if (GetDlgCtrlID(hwnd) != search->id) return TRUE;
  search->found = hwnd;
  return FALSE;
}

// A control of another program found by its id (as "windows --children"
// lists it), sent a message without moving the pointer: a button's BM_CLICK,
// an edit's new text (WM_SETTEXT, which the system carries across).
int SendToControl(int argc, wchar_t** argv) {
  // --post: as a user's click arrives, through the queue, so the program
  // never handles it nested inside a wait of its own.
  const bool post = argc == 6 && std::wcscmp(argv[5], L"--post") == 0;
  if (post) --argc;
  if (argc != 5 && !(argc == 6 && std::wcscmp(argv[4], L"--text") == 0)) return kUsage;
  if (post && argc == 6) return kUsage;  // a text pointer means nothing in another process's queue
  unsigned long long id = 0, msg = 0, wp = 0, lp = 0;
  if (!ParseNumber(argv[1], id) || !ParseNumber(argv[2], msg) || !ParseNumber(argv[3], wp)) return kUsage;
  const bool text = argc == 6;
  if (!text && !ParseNumber(argv[4], lp)) return kUsage;
  HWND top = FindWindowW(argv[0], nullptr);
  ControlSearch search{static_cast<int>(id), nullptr};
  if (top) EnumChildWindows(top, FindControl, reinterpret_cast<LPARAM>(&search));
  if (!search.found) {
    Err("no control " + std::to_string(id) + " in a window of class " + Utf8(argv[0]) + "\n");
    return kFailed;
  }
  if (post) {
    const BOOL ok = PostMessageW(search.found, static_cast<UINT>(msg), static_cast<WPARAM>(wp), static_cast<LPARAM>(lp));
    Out(std::string(ok ? "posted" : "notposted") + " hwnd=" + Hex(reinterpret_cast<ULONG_PTR>(search.found)) + "\n");
    return ok ? kOk : kFailed;
  }
  DWORD_PTR result = 0;
  const LPARAM param = text ? reinterpret_cast<LPARAM>(argv[5]) : static_cast<LPARAM>(lp);
  const LRESULT ok = SendMessageTimeoutW(search.found, static_cast<UINT>(msg), static_cast<WPARAM>(wp), param,
                                         SMTO_NORMAL, 120000, &result);
  Out(std::string(ok ? "sent" : "noanswer") + " hwnd=" + Hex(reinterpret_cast<ULONG_PTR>(search.found)) +
      " result=" + std::to_string(result) + "\n");
  return ok ? kOk : kFailed;
}

int CursorPosition(int argc, wchar_t**) {
  if (argc != 0) return kUsage;
  POINT p{};
  if (!GetCursorPos(&p)) return kFailed;
  Out("cursor x=" + std::to_string(p.x) + " y=" + std::to_string(p.y) + "\n");
  return kOk;
}

// The class of the window under the pointer, as a program asking the system
// at this moment would read it.
int WindowUnderPointer(int argc, wchar_t**) {
  if (argc != 0) return kUsage;
  POINT p{};
  if (!GetCursorPos(&p)) return kFailed;
  HWND hwnd = WindowFromPoint(p);
  wchar_t cls[256] = {};
  if (hwnd) GetClassNameW(hwnd, cls, 256);
  Out("under x=" + std::to_string(p.x) + " y=" + std::to_string(p.y) + " class=" + Utf8(cls) + "\n");
  return kOk;
}

// The items of every open pop-up menu, sub-menus indented by depth. A menu
// of another process may not be readable: the items then carry an error.
int ListMenus(int argc, wchar_t**) {
  if (argc != 0) return kUsage;
  std::vector<HWND> windows;
  EnumWindows(CollectMenuWindow, reinterpret_cast<LPARAM>(&windows));
  if (windows.empty()) {
    Err("no open menu\n");
    return kFailed;
  }
  std::string out;
  for (HWND hwnd : windows) {
    auto menu = reinterpret_cast<HMENU>(SendMessageW(hwnd, MN_GETHMENU, 0, 0));
    out += DescribeWindow(hwnd);
    out += "menu\thmenu=" + Hex(reinterpret_cast<ULONG_PTR>(menu)) +
           "\tcount=" + std::to_string(menu ? GetMenuItemCount(menu) : -1) + "\n";
    if (menu) out += MenuItems(menu, 0);
  }
  Out(out);
  return kOk;
}

}  // namespace probe

namespace probe {
namespace {

BOOL CALLBACK CollectVisible(HWND hwnd, LPARAM param) {
  if (IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

// None of them waits for a paint; stops at the first that does.
bool Painted(const std::vector<HWND>& tree) {
  for (HWND h : tree)
    if (GetUpdateRect(h, nullptr, FALSE)) return false;
  return true;
}

double MsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER now, freq;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&freq);
  return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

}  // namespace

// Found once: each question about another process's window is a round trip
// through the server.
std::vector<HWND> ShownTree(HWND hwnd) {
  std::vector<HWND> tree{hwnd};
  EnumChildWindows(hwnd, CollectVisible, reinterpret_cast<LPARAM>(&tree));
  return tree;
}

bool ShowsChildFrom(const std::vector<HWND>& tree, unsigned long long id) {
  for (HWND h : tree)
    if (h != tree.front() && static_cast<unsigned long long>(GetDlgCtrlID(h)) >= id) return true;
  return false;
}

namespace {

BOOL CALLBACK FindTabControl(HWND hwnd, LPARAM param) {
  wchar_t cls[32] = {};
  GetClassNameW(hwnd, cls, 32);
  if (std::wcscmp(cls, L"SysTabControl32") != 0) return TRUE;
  *reinterpret_cast<HWND*>(param) = hwnd;
  return FALSE;
}

}  // namespace

// A tab's rectangle lives in the other process: the tab control writes it
// into memory the probe lends it there.
int ListTabs(int argc, wchar_t** argv) {
  if (argc != 1) return kUsage;
  HWND top = FindWindowW(argv[0], nullptr), tabs = nullptr;
  if (top) EnumChildWindows(top, FindTabControl, reinterpret_cast<LPARAM>(&tabs));
  if (!tabs) {
    Err("no tab control in a window of class " + Utf8(argv[0]) + "\n");
    return kFailed;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(tabs, &pid);
  HANDLE proc = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  void* remote = proc ? VirtualAllocEx(proc, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE) : nullptr;
  if (!remote) {
    if (proc) CloseHandle(proc);
    Err("cannot lend memory to process " + std::to_string(pid) + "\n");
    return kFailed;
  }
  const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
  std::string out = "tabs\tcount=" + std::to_string(count) +
                    "\tselected=" + std::to_string(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)) + "\n";
  for (int i = 0; i < count; ++i) {
    RECT r{};
    SIZE_T got = 0;
    if (!SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote)) ||
        !ReadProcessMemory(proc, remote, &r, sizeof r, &got))
      continue;
    MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&r), 2);
    out += "tab\tindex=" + std::to_string(i) + "\trect=" + std::to_string(r.left) + "," + std::to_string(r.top) +
           "," + std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top) + "\n";
  }
  VirtualFreeEx(proc, remote, 0, MEM_RELEASE);
  CloseHandle(proc);
  Out(out);
  return kOk;
}

// Timed in one process, so starting the probe is not part of the figure.
int OpenTime(int argc, wchar_t** argv) {
  if (argc < 6 || argc % 2 != 0) return kUsage;
  unsigned long long msg = 0, wp = 0, lp = 0, timeout = 10000, readyId = 0;
  if (!ParseNumber(argv[1], msg) || !ParseNumber(argv[2], wp) || !ParseNumber(argv[3], lp) ||
      std::wcscmp(argv[4], L"--window") != 0)
    return kUsage;
  for (int i = 6; i < argc; i += 2) {
    unsigned long long* v = std::wcscmp(argv[i], L"--timeout") == 0    ? &timeout
                            : std::wcscmp(argv[i], L"--ready-id") == 0 ? &readyId
                                                                        : nullptr;
    if (!v || !ParseNumber(argv[i + 1], *v)) return kUsage;
  }
  const wchar_t* shown = argv[5];
  HWND target = FindWindowW(argv[0], nullptr);
  if (!target) {
    Err("no window of class " + Utf8(argv[0]) + "\n");
    return kFailed;
  }
  if (FindWindowW(shown, nullptr)) {
    Err("a window of class " + Utf8(shown) + " is open already\n");
    return kFailed;
  }
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  PostMessageW(target, static_cast<UINT>(msg), static_cast<WPARAM>(wp), static_cast<LPARAM>(lp));
  // The first look after the window shows lists its visible children; the
  // looks after it ask only those. Under Wine one look can take tens of
  // milliseconds, so the figure is when the look that found all painted
  // returned: an upper bound.
  // With a ready id, the window shows its content after its frame: the
  // children are listed again until one with such an id shows.
  double visibleMs = -1, readyMs = -1;
  int looks = 0;
  std::vector<HWND> tree;
  for (;;) {
    HWND w = FindWindowW(shown, nullptr);
    const double now = MsSince(start);
    if (w && IsWindowVisible(w)) {
      if (visibleMs < 0) visibleMs = now;
      if (readyMs < 0) {
        tree = ShownTree(w);
        if (readyId == 0 || ShowsChildFrom(tree, readyId)) readyMs = now;
      }
      ++looks;
      if (readyMs >= 0 && Painted(tree)) break;
    }
    if (now > static_cast<double>(timeout)) {
      Err("no painted window of class " + Utf8(shown) + " in time\n");
      return kTimeout;
    }
    Sleep(1);
  }
  char line[160];
  std::snprintf(line, sizeof line, "open visible_ms=%.1f ready_ms=%.1f painted_ms=%.1f looks=%d children=%zu\n",
                visibleMs, readyMs, MsSince(start), looks, tree.size() - 1);
  Out(line);
  return kOk;
}

}  // namespace probe
