// The main thread's COM apartment over the program's life: the shell calls
// that open the help file expect one on the calling thread.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include "platform/win32/forms.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "shell/main_form.h"
#include "win_test_util.h"

namespace {

// What asking for the other model answers: RPC_E_CHANGED_MODE while the
// thread is in a single-threaded apartment, S_OK while it has no COM.
HRESULT AskForTheFreeModel() {
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (SUCCEEDED(hr)) CoUninitialize();
  return hr;
}

TEST(MainFormComWin, TheMainThreadIsInAnApartmentFromStartUpToShutDown) {
  ScratchDir dir(L"\u30D8\u30EB\u30D7");
  IniFileName = dir.File(L"Movaly.ini");
  CursorWidth = GetSystemMetrics(SM_CXCURSOR);
  ASSERT_TRUE(SaveSettingTo(DefaultSetting(), IniFileName));  // a settings file: no first-run box
  ASSERT_EQ(AskForTheFreeModel(), S_OK) << "the test thread came with COM";

  const std::wstring savedTitle = Application.Title;
  Application.Title = L"MovalyComTestInstance";
  {
    TMV_MainF form;
    form.Create();
    ASSERT_FALSE(Application.Terminated());
    EXPECT_EQ(AskForTheFreeModel(), RPC_E_CHANGED_MODE);
    form.Destroy();
    EXPECT_EQ(AskForTheFreeModel(), S_OK) << "COM outlived the shut-down";
  }
  PumpFor(50);
  Application.Initialize(GetModuleHandleW(nullptr));
  Application.Title = savedTitle;
}

}  // namespace
