#include "shell/reg_monitor.h"

#include <windows.h>

namespace {

constexpr DWORD kWatchedChanges = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_ATTRIBUTES |
                                  REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_SECURITY;  // 0x0F

void Arm(HKEY key, HANDLE event) { RegNotifyChangeKeyValue(key, TRUE, kWatchedChanges, event, TRUE); }

}  // namespace

void TACFRegMonThread::Execute() {
  NameThisThread(L"MovalyRegMonitor");
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey_, 0, KEY_READ | KEY_NOTIFY, &key) != ERROR_SUCCESS) return;
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, L"RegMonitorChange");
  if (!event) {
    RegCloseKey(key);
    return;
  }
  Arm(key, event);
  // The change and the stop request wake it; nothing else does.
  while (!Terminated()) {
    if (!WaitWork(event, INFINITE)) continue;
    if (Terminated()) break;
    Synchronize(onChange_);
    ResetEvent(event);
    Arm(key, event);
  }
  CloseHandle(event);
  RegCloseKey(key);
}
