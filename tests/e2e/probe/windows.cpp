// Looking at other programs from inside the Wine session: their top-level
// windows (with the controls of dialogs, so a message box text can be read
// back exactly) and the end of their processes.
#include "probe.h"

#include <cwchar>
#include <string>
#include <vector>

namespace probe {
namespace {

std::wstring ClassOf(HWND hwnd) {
  wchar_t buf[256] = {};
  GetClassNameW(hwnd, buf, 256);
  return buf;
}

// WM_GETTEXT rather than GetWindowText: the latter does not read the text of
// controls owned by another process.
std::wstring TextOf(HWND hwnd) {
  DWORD_PTR len = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &len))
    return L"<no answer>";
  std::wstring text(static_cast<size_t>(len) + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 2000, &got))
    return L"<no answer>";
  text.resize(static_cast<size_t>(got));
  return text;
}

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

BOOL CALLBACK CollectTop(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> all;
  EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&all));
  return all;
}

struct Filter {
  const wchar_t* cls = nullptr;
  const wchar_t* title = nullptr;
  bool visibleOnly = false;
  bool enabledOnly = false;
  unsigned long long childFrom = 0;  // 0: any; else a shown child of this id or more

  // The title last: asking it is a message to the window's own thread.
  bool Matches(HWND hwnd) const {
    if (cls && ClassOf(hwnd) != cls) return false;
    if (visibleOnly && !IsWindowVisible(hwnd)) return false;
    if (enabledOnly && !IsWindowEnabled(hwnd)) return false;
    if (childFrom > 0 && !ShowsChildFrom(ShownTree(hwnd), childFrom)) return false;
    if (title && TextOf(hwnd) != title) return false;
    return true;
  }
};

std::string ScreenRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) +
         "," + std::to_string(r.bottom - r.top);
}

}  // namespace

std::string DescribeWindow(HWND hwnd) { return DescribeWindow(hwnd, false); }

std::string DescribeWindow(HWND hwnd, bool children) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  RECT r{};
  GetWindowRect(hwnd, &r);
  std::wstring cls = ClassOf(hwnd);
  std::string line = "window\thwnd=" + Hex(reinterpret_cast<ULONG_PTR>(hwnd)) +
                     "\tpid=" + std::to_string(pid) +
                     "\tvisible=" + (IsWindowVisible(hwnd) ? "1" : "0") +
                     "\towner=" + Hex(reinterpret_cast<ULONG_PTR>(GetWindow(hwnd, GW_OWNER))) +
                     "\trect=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                     std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top) +
                     "\tclass=" + Escaped(cls) + "\ttitle=" + Escaped(TextOf(hwnd));
  // Layered windows carry their opacity (0-255) as well.
  BYTE alpha = 0;
  DWORD flags = 0;
  if ((GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) &&
      GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags) && (flags & LWA_ALPHA))
    line += "\talpha=" + std::to_string(alpha);
  line += std::string("\tenabled=") + (IsWindowEnabled(hwnd) ? "1" : "0") + "\n";
  if (children || cls == L"#32770") {
    std::vector<HWND> children;
    EnumChildWindows(hwnd, CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND c : children) {
      line += "control\tparent=" + Hex(reinterpret_cast<ULONG_PTR>(hwnd)) +
              "\tid=" + std::to_string(GetDlgCtrlID(c)) +
              "\tvisible=" + (IsWindowVisible(c) ? "1" : "0") +
              "\trect=" + ScreenRect(c) + "\tclass=" + Escaped(ClassOf(c)) +
              "\ttext=" + Escaped(TextOf(c)) + "\n";
    }
  }
  return line;
}

int ListWindows(int argc, wchar_t** argv) {
  bool children = argc == 1 && std::wstring_view(argv[0]) == L"--children";
  if (argc != 0 && !children) return kUsage;
  std::string all;
  for (HWND hwnd : TopLevelWindows()) all += DescribeWindow(hwnd, children);
  Out(all);
  return kOk;
}

int WaitWindow(int argc, wchar_t** argv) {
  Filter filter;
  DWORD timeout = 10000;
  DWORD steady = 0;  // how long the condition must hold without a break
  bool gone = false;
  for (int i = 0; i < argc; ++i) {
    std::wstring_view a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == L"--class" && hasValue) filter.cls = argv[++i];
    else if (a == L"--title" && hasValue) filter.title = argv[++i];
    else if (a == L"--timeout" && hasValue) timeout = std::wcstoul(argv[++i], nullptr, 10);
    else if (a == L"--visible") filter.visibleOnly = true;
    else if (a == L"--enabled") filter.enabledOnly = true;
    else if (a == L"--steady" && hasValue) steady = std::wcstoul(argv[++i], nullptr, 10);
    else if (a == L"--child-from" && hasValue) filter.childFrom = std::wcstoull(argv[++i], nullptr, 10);
    else if (a == L"--gone") gone = true;
    else return kUsage;
  }
  DWORD start = GetTickCount();
  DWORD heldSince = 0;
  bool held = false;
  // Described only when the wait ends: a description asks each window for
  // its text, and a wait that polls during a measurement must not load the
  // window server, nor the window's own thread, much.
  const auto describe = [](const std::vector<HWND>& windows) {
    std::string text;
    for (HWND hwnd : windows) text += DescribeWindow(hwnd);
    return text;
  };
  for (;;) {
    std::vector<HWND> found;
    for (HWND hwnd : TopLevelWindows())
      if (filter.Matches(hwnd)) found.push_back(hwnd);
    const bool holds = gone ? found.empty() : !found.empty();
    if (holds && !held) heldSince = GetTickCount();
    held = holds;
    if (holds && GetTickCount() - heldSince >= steady) {
      Out(describe(found));
      return kOk;
    }
    if (GetTickCount() - start >= timeout) {
      Err(gone ? "still there after timeout:\n" : "no such window after timeout\n");
      Err(describe(found));
      return kTimeout;
    }
    Sleep(20);
  }
}

int WaitExit(int argc, wchar_t** argv) {
  if (argc < 1) return kUsage;
  DWORD pid = std::wcstoul(argv[0], nullptr, 10);
  DWORD timeout = 10000;
  for (int i = 1; i < argc; ++i) {
    if (std::wstring_view(argv[i]) == L"--timeout" && i + 1 < argc)
      timeout = std::wcstoul(argv[++i], nullptr, 10);
    else
      return kUsage;
  }
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) {
    Err("cannot open process " + std::to_string(pid) + " (error " +
        std::to_string(GetLastError()) + ")\n");
    return kFailed;
  }
  // The caller waits for this line before it makes the process end, so the
  // end can never slip in before the wait has started.
  Out("waiting pid=" + std::to_string(pid) + " tick=" + std::to_string(GetTickCount()) + "\n");
  DWORD result = WaitForSingleObject(process, timeout);
  DWORD tick = GetTickCount();
  if (result != WAIT_OBJECT_0) {
    Out("timeout pid=" + std::to_string(pid) + " tick=" + std::to_string(tick) + "\n");
    CloseHandle(process);
    return kTimeout;
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  Out("exited pid=" + std::to_string(pid) + " code=" + std::to_string(code) +
      " tick=" + std::to_string(tick) + "\n");
  return kOk;
}

}  // namespace probe
