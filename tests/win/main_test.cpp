// The Windows tests share one application object, as the program does.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/forms.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Application.Initialize(GetModuleHandleW(nullptr));
  Application.Title = L"MovalyWinTest";
  return RUN_ALL_TESTS();
}
