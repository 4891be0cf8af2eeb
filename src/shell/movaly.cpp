// Program entry: the application object, the hidden main window, the loop.
#include <windows.h>

#include "platform/win32/forms.h"
#include "shell/crash_restore.h"
#include "shell/main_form.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  InstallCrashRestore();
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
