// How long building the cursor set and one HideCursor take with real GDI.
// Prints the figures; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "hooks/hook_state.h"
#include "overlays/cursor_form.h"
#include "settings/settings_file.h"

namespace {

double Now() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

template <typename Setup, typename Run>
void Measure(const char* name, int runs, Setup setup, Run run) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    setup();
    const double t0 = Now();
    run();
    ms.push_back(Now() - t0);
  }
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  std::printf("%-44s runs %4d  min %8.3f ms  median %8.3f ms  mean %8.3f ms  max %8.3f ms\n", name, runs, ms.front(),
              ms[ms.size() / 2], sum / static_cast<double>(ms.size()), ms.back());
}

}  // namespace

int main() {
  Application.Initialize(GetModuleHandleW(nullptr));
  Setting = DefaultSetting();
  Setting.ImeMarkNSiz = 9;
  Setting.ImeMarkNLst[0] = {L"\u3042", 2, 2};
  Setting.ImeMarkNLst[5] = {L"A", 0, 0};
  CreateCursorForm();
  TMV_CursorF& f = *MV_CursorF;
  std::printf("variants built: %d\n", f.VariantsBuilt());

  Measure("CursorInitialization (112 variants)", 30, [&] { f.CursorFinalization(); },
          [&] { f.CursorInitialization(); });
  CurRevStatus = 1;
  Measure("HideCursor(false), mirrored set", 200, [] {}, [&] { f.HideCursor(false); });
  Setting.ImeMark = true;
  ImeOpen = true;
  Measure("HideCursor(false), mirrored and marked set", 200, [] {}, [&] { f.HideCursor(false); });
  Measure("HideCursor(true), blank set", 200, [] {}, [&] { f.HideCursor(true); });
  CurRevStatus = 0;
  ImeOpen = false;
  Measure("HideCursor(false), defaults", 200, [] {}, [&] { f.HideCursor(false); });
  FreeCursorForm();
  return 0;
}
