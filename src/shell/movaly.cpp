// Program entry: the application object, the hidden main window, the loop.
#include <windows.h>

#include "platform/win32/forms.h"
#include "shell/crash_restore.h"
#include "shell/main_form.h"
#ifdef MOVALY_TEST_SEAMS
#include "shell/test_seams.h"
#endif
#include "platform/thread_owner.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  InstallCrashRestore();
#ifdef MOVALY_TEST_SEAMS
  InstallTestSeams();
#endif
#ifdef MOVALY_OWNER_CHECKS
  // The scenarios see the program end, and its output says why.
  OwnerMismatchAborts = true;
#endif
  // Every pointer of the desktop waits for this thread's hooks. Its work comes
  // in short runs, so a step above normal costs others little, and a run of
  // work is not cut off by busy programs of normal priority. Wine 8 applies
  // no thread priorities: there, the waits under load are the X server's.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
  InitializeCommonValues();
  Application.Initialize(instance);
  Application.Title = L"Movaly";
  TMV_MainF mainForm;
  MV_MainF = &mainForm;
  mainForm.Create();
  Application.Run();
  mainForm.Destroy();
  MV_MainF = nullptr;
  return 0;
}
