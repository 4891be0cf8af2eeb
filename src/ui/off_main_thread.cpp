#include "ui/off_main_thread.h"

#include <objbase.h>

#include "platform/trace.h"
#include "platform/win32/forms.h"

namespace {

DWORD WINAPI RunWork(void* p) {
  try {
    (*static_cast<const std::function<void()>*>(p))();
  } catch (...) {
    // The work reports through what it writes; nothing may escape the thread.
    Trace(TTraceKind::ThreadEnd, 1, 0, 0, "work off the main thread");
  }
  return 0;
}

}  // namespace

void RunOffMainThread(HWND busy, const std::function<void()>& work) {
  HANDLE t = CreateThread(nullptr, 0, RunWork, const_cast<std::function<void()>*>(&work), 0, nullptr);
  if (!t) {
    RunWork(const_cast<std::function<void()>*>(&work));
    return;
  }
  const bool wasEnabled = busy && IsWindowEnabled(busy);
  if (wasEnabled) EnableWindow(busy, FALSE);
  bool quit = false;
  WPARAM quitCode = 0;
  TInputCadence input;
  while (MsgWaitForMultipleObjects(1, &t, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    input.Waited();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      input.Between();
      if (msg.message == WM_QUIT) {
        // The loop goes on after WM_QUIT, because returning now would end locals the worker still
        // uses.
        quit = true;
        quitCode = msg.wParam;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  CloseHandle(t);
  // A message dispatched meanwhile may have destroyed the window.
  if (wasEnabled && IsWindow(busy)) EnableWindow(busy, TRUE);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

bool RunDialogOffMainThread(HWND owner, const std::function<bool()>& dialog) {
  bool result = false;
  RunOffMainThread(owner, [&] {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    result = dialog();
    if (SUCCEEDED(com)) CoUninitialize();
  });
  return result;
}
