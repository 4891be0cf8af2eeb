// Logs top-level windows of other processes as they are created, shown,
// hidden and destroyed, so a window that flashes up and is gone before a
// scenario could list it still leaves a trace.
#include "probe.h"

#include <string>

// GCC 12 warns of overlapping copies in std::string concatenation that
// cannot overlap (a known -Wrestrict false positive of that release).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace probe {
namespace {

HANDLE g_log = INVALID_HANDLE_VALUE;

void Log(const std::string& line) {
  std::string text = "t=" + std::to_string(GetTickCount()) + " " + line + "\n";
  DWORD done = 0;
  WriteFile(g_log, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
}

const char* EventName(DWORD event) {
  switch (event) {
    case EVENT_OBJECT_CREATE: return "create";
    case EVENT_OBJECT_DESTROY: return "destroy";
    case EVENT_OBJECT_SHOW: return "show";
    case EVENT_OBJECT_HIDE: return "hide";
    default: return nullptr;
  }
}

// Events arrive after the fact: the window (even its thread) may be gone.
std::string OwnerPid(HWND hwnd, DWORD thread) {
  DWORD pid = 0;
  if (GetWindowThreadProcessId(hwnd, &pid) && pid) return std::to_string(pid);
  if (HANDLE t = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, thread)) {
    pid = GetProcessIdOfThread(t);
    CloseHandle(t);
    if (pid) return std::to_string(pid);
  }
  return "?";
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child,
                      DWORD thread, DWORD) {
  const char* name = EventName(event);
  if (!name || !hwnd || object != OBJID_WINDOW || child != CHILDID_SELF) return;
  // A window that is already gone cannot say whether it was top-level.
  const bool alive = IsWindow(hwnd);
  if (alive && GetAncestor(hwnd, GA_PARENT) != GetDesktopWindow()) return;
  std::string line = std::string("event=") + name + " hwnd=" +
                     Hex(reinterpret_cast<ULONG_PTR>(hwnd)) + " pid=" + OwnerPid(hwnd, thread) +
                     " thread=" + std::to_string(thread) + " top=" + (alive ? "1" : "?");
  if (IsWindow(hwnd)) {
    wchar_t cls[256] = {};
    GetClassNameW(hwnd, cls, 256);
    line += " visible=" + std::string(IsWindowVisible(hwnd) ? "1" : "0") + " class=" + Escaped(cls);
  }
  Log(line);
}

}  // namespace

int WatchWindows(int argc, wchar_t** argv) {
  if (argc != 1) return kUsage;
  g_log = CreateFileW(NativePath(argv[0]).c_str(), FILE_APPEND_DATA,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (g_log == INVALID_HANDLE_VALUE) {
    Err("cannot open log\n");
    return kFailed;
  }
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_HIDE, nullptr, OnEvent, 0, 0,
                      WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  if (!hook) {
    Err("SetWinEventHook failed\n");
    return kFailed;
  }
  Log("watching pid=" + std::to_string(GetCurrentProcessId()));
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  UnhookWinEvent(hook);
  return kOk;
}

}  // namespace probe
