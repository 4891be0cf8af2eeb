// How long the cursor set costs the main thread with real GDI: the request
// step (defaults back, copies of the standard cursors), the install step
// (the finished set exchanged for the old one), and the worker's build of
// the 112 variants for comparison; then one HideCursor of each kind.
// Prints the figures; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "hooks/hook_state.h"
#include "overlays/cursor_form.h"
#include "settings/settings_file.h"
#include "bench_timing.h"

namespace {

void PrintMs(const char* name, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  std::printf("%-52s runs %4zu  min %8.3f ms  median %8.3f ms  mean %8.3f ms  max %8.3f ms\n", name, ms.size(),
              ms.front(), ms[ms.size() / 2], sum / static_cast<double>(ms.size()), ms.back());
}

}  // namespace

int main() {
  Application.Initialize(GetModuleHandleW(nullptr));
  Setting = DefaultSetting();
  Setting.ImeMarkNSiz = 9;
  Setting.ImeMarkNLst[0] = {L"\u3042", 2, 2};
  Setting.ImeMarkNLst[5] = {L"A", 0, 0};
  CreateCursorForm();
  WaitOverlayBuilds();
  TMV_CursorF& f = *MV_CursorF;
  std::printf("variants built: %d\n", f.VariantsBuilt());

  std::vector<double> request, install, mainThread, build;
  for (int i = 0; i < 30; ++i) {
    const double t0 = BenchNowMs();
    f.CursorInitialization();
    const double asked = BenchNowMs() - t0;
    WaitOverlayBuilds();
    const double installed = static_cast<double>(f.Builder()->LastInstallMicros()) / 1000.0;
    request.push_back(asked);
    install.push_back(installed);
    mainThread.push_back(asked + installed);
    build.push_back(static_cast<double>(f.Builder()->LastBuildMicros()) / 1000.0);
  }
  PrintMs("CursorInitialization, main thread: request step", request);
  PrintMs("CursorInitialization, main thread: install step", install);
  PrintMs("CursorInitialization, main thread: both steps", mainThread);
  PrintMs("CursorInitialization, worker: 112 variants built", build);

  // The request step's parts.
  BenchMeasure("  of which: defaults back (SPI_SETCURSORS)", 30, [] { SystemParametersInfoW(SPI_SETCURSORS, 0, nullptr, 0); });
  BenchMeasure("  of which: 14 copies of the standard cursors", 30, [] {
    for (int id : {32512, 32651, 32650, 32514, 32515, 32513, 32648, 32645, 32644, 32642, 32643, 32646, 32516, 32649})
      DestroyIcon(CopyIcon(LoadCursorW(nullptr, MAKEINTRESOURCEW(id))));
  });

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
