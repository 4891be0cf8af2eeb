// Timings of the settings file and of a definition file of 10,000 entries on
// real files: each step of a load and a save, and the whole of each as the
// settings window runs it on the main thread. Run by hand (scripts/bench.sh).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "platform/ini.h"
#include "settings/settings_file.h"
#include "ui/logic/app_list.h"
#include "ui/logic/string_grid_model.h"

namespace {

std::vector<TACFAppList> BigList(int n) {
  std::vector<TACFAppList> list(1);
  for (int i = 1; i <= n; ++i)
    list.push_back({L"\u30A2\u30D7\u30EA" + std::to_wstring(i), i % 4, L"WindowClass_" + std::to_wstring(i), i % 3,
                    (i + 1) % 3});
  return list;
}

}  // namespace

int wmain() {
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const std::wstring folder = std::wstring(tmp) + L"movaly_io_bench";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring defs = folder + L"\\apps.ini";
  const std::wstring ini = folder + L"\\Movaly.ini";
  const std::vector<TACFAppList> list = BigList(10000);
  constexpr int kRuns = 20;

  std::printf("definition file of %zu entries\n", list.size() - 1);
  if (!SaveAppListFile(defs, list)) std::printf("first save failed\n");
  std::string bytes;
  plat::ReadWholeFile(defs, bytes);
  std::printf("file size %zu bytes\n", bytes.size());

  BenchMeasure("load: read the file", kRuns, [&] { plat::ReadWholeFile(defs, bytes); });
  std::vector<TACFAppList> loaded;
  BenchMeasure("load: decode and parse to a list", kRuns, [&] { loaded = AppListFromFileBytes(bytes); });
  BenchMeasure("load: whole (LoadAppListFile)", kRuns, [&] { LoadAppListFile(defs, loaded); });
  TStringGridModel grid(2, AppGridCols, 1, 0);
  BenchMeasure("load: the grid's model filled (FillAppGrid)", kRuns, [&] { FillAppGrid(loaded, grid); });
  std::string composed;
  BenchMeasure("save: compose from the old bytes", kRuns, [&] { composed = ComposeAppListFile(list, bytes); });
  BenchMeasure("save: write beside, flush, replace", kRuns, [&] { plat::ReplaceWholeFile(defs, composed); });
  BenchMeasure("save: whole (SaveAppListFile)", kRuns, [&] { SaveAppListFile(defs, list); });
  // Every other entry sending whole notches: its section beside the list.
  std::vector<TACFAppList> halfWhole = list;
  for (std::size_t i = 1; i < halfWhole.size(); i += 2) halfWhole[i].WholeNotches = true;
  std::string halfBytes;
  BenchMeasure("save: compose, every other entry whole notches", kRuns,
               [&] { halfBytes = ComposeAppListFile(halfWhole, bytes); });
  BenchMeasure("load: decode and parse, every other entry whole notches", kRuns,
               [&] { loaded = AppListFromFileBytes(halfBytes); });
  if (loaded != halfWhole) std::printf("the whole-notch entries did not read back\n");

  TACFSetting s = DefaultSetting();
  SaveSettingTo(s, ini);
  BenchMeasure("settings file: LoadSettingFrom (empty list)", kRuns, [&] { LoadSettingFrom(s, ini, 32); });
  BenchMeasure("settings file: SaveSettingTo (empty list)", kRuns, [&] { SaveSettingTo(s, ini); });
  s.WheelAppList = list;
  SaveSettingTo(s, ini);
  BenchMeasure("settings file: LoadSettingFrom (10,000 entries)", kRuns, [&] { LoadSettingFrom(s, ini, 32); });
  BenchMeasure("settings file: SaveSettingTo (10,000 entries)", kRuns, [&] { SaveSettingTo(s, ini); });
  // What stays on the main thread: the copy a worker saves, the record it installs.
  TACFSetting copy;
  BenchMeasure("main thread: the record copied for a save", kRuns, [&] { copy = s; });
  TACFSetting moved;
  BenchMeasure("main thread: a loaded record installed (moved)", kRuns, [&] { moved = copy; },
               [&] { s = std::move(moved); });

  DeleteFileW(defs.c_str());
  DeleteFileW(ini.c_str());
  RemoveDirectoryW(folder.c_str());
  return 0;
}
