// The Windows tests share one application object, as the program does, and
// the test build's messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

#include "platform/win32/forms.h"
#include "shell/test_seams.h"

int main(int argc, char** argv) {
  // Unbuffered: the output goes to a file, and a process that dies early
  // should still say how far it came.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  ::testing::InitGoogleTest(&argc, argv);
  Application.Initialize(GetModuleHandleW(nullptr));
  Application.Title = L"MovalyWinTest";
  InstallTestSeams();  // the main windows the tests make answer the test messages
  return RUN_ALL_TESTS();
}
