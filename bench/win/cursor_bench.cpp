// How long building the cursor set and one HideCursor take with real GDI.
// Prints the figures; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "hooks/hook_state.h"
#include "overlays/cursor_form.h"
#include "settings/settings_file.h"
#include "bench_timing.h"

int main() {
  Application.Initialize(GetModuleHandleW(nullptr));
  Setting = DefaultSetting();
  Setting.ImeMarkNSiz = 9;
  Setting.ImeMarkNLst[0] = {L"\u3042", 2, 2};
  Setting.ImeMarkNLst[5] = {L"A", 0, 0};
  CreateCursorForm();
  TMV_CursorF& f = *MV_CursorF;
  std::printf("variants built: %d\n", f.VariantsBuilt());

  BenchMeasure("CursorInitialization (112 variants)", 30, [&] { f.CursorFinalization(); },
          [&] { f.CursorInitialization(); });
  CurRevStatus = 1;
  BenchMeasure("HideCursor(false), mirrored set", 200, [] {}, [&] { f.HideCursor(false); });
  Setting.ImeMark = true;
  ImeOpen = true;
  BenchMeasure("HideCursor(false), mirrored and marked set", 200, [] {}, [&] { f.HideCursor(false); });
  BenchMeasure("HideCursor(true), blank set", 200, [] {}, [&] { f.HideCursor(true); });
  CurRevStatus = 0;
  ImeOpen = false;
  BenchMeasure("HideCursor(false), defaults", 200, [] {}, [&] { f.HideCursor(false); });
  FreeCursorForm();
  return 0;
}
