// What another program holds: hold-file keeps a file open the way a program
// that uses it does (reading, sharing only reading), so nobody can write,
// replace or delete it; hold-hotkey keeps a global hotkey registered.
#include "probe.h"

#include <cwchar>

namespace probe {

int HoldFile(int argc, wchar_t** argv) {
  if (argc != 2) return kUsage;
  const std::wstring path = NativePath(argv[0]);
  const unsigned long seconds = std::wcstoul(argv[1], nullptr, 10);
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Err("hold-file: cannot open " + Utf8(path) + "\n");
    return kFailed;
  }
  Out("held\n");
  Sleep(seconds * 1000);
  CloseHandle(h);
  return kOk;
}

int HoldHotKey(int argc, wchar_t** argv) {
  if (argc != 3) return kUsage;
  const UINT modifiers = static_cast<UINT>(std::wcstoul(argv[0], nullptr, 0));
  const UINT vk = static_cast<UINT>(std::wcstoul(argv[1], nullptr, 0));
  const unsigned long seconds = std::wcstoul(argv[2], nullptr, 10);
  if (!RegisterHotKey(nullptr, 1, modifiers, vk)) {
    Err("hold-hotkey: cannot register it\n");
    return kFailed;
  }
  Out("held\n");
  // The thread's hotkey lives while the thread runs its queue.
  const DWORD end = GetTickCount() + seconds * 1000;
  MSG m;
  while (GetTickCount() < end) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
  UnregisterHotKey(nullptr, 1);
  return kOk;
}

}  // namespace probe
