// The test builds' answers to the messages of test_seams.h. Linked into
// Movaly_seams.exe and the Windows-layer tests, never into Movaly.exe.
#include "shell/test_seams.h"

#include <cstdlib>

#include "hooks/hook_state.h"
#include "hooks/hook_watch.h"
#include "settings/setting.h"
#include "shell/main_form.h"

namespace {

[[noreturn]] void CrashOnPurpose() {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
  std::abort();  // not reached: the write above faults
}

LRESULT AnswerTestQuery(WPARAM counter) {
  switch (counter) {
    case tcRegRefreshes: return RegRefreshes;
    case tcRingDeferred: return Ring.Deferred;
    case tcRingDropped: return Ring.Dropped;
    case tcRingLostPresses: return Ring.LostPresses;
    case tcWheelButton: return WheelButtonInForce();  // 0 while the hotkey suspends the hooks
    default: return -1;
  }
}

bool AnswerTestMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_TESTQUERY:
      result = AnswerTestQuery(wParam);
      return true;
    case WM_HOOKWATCH:
      if (wParam == 1) {
        // Gone from the system, still in our handles: what a time-out leaves.
        UnhookWindowsHookEx(reinterpret_cast<HHOOK>(MouseHookHandle));
        UnhookWindowsHookEx(reinterpret_cast<HHOOK>(KeyboardHookHandle));
      }
      result = static_cast<LRESULT>(HookWatch.Reinstalls);
      return true;
    case WM_CRASHTEST:
      if (wParam == kCrashTestW && lParam == kCrashTestL) CrashOnPurpose();
      result = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace

void InstallTestSeams() { MainFormTestMessage = AnswerTestMessage; }
