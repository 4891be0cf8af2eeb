#include "hooks/hook_procs.h"

#include "hooks/hook_state.h"

// Until the engine decides anything, every event goes on unchanged.
LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(reinterpret_cast<HHOOK>(MouseHookHandle), code, wParam, lParam);
}

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(reinterpret_cast<HHOOK>(KeyboardHookHandle), code, wParam, lParam);
}
