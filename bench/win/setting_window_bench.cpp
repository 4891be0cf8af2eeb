// Timings of the settings window with the real controls, run by hand
// (scripts/bench.sh): opening until every control has painted, and an apply
// that has nothing to rebuild. Prints figures; asserts nothing. Windows only.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/win32/forms.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "ui/setting_form.h"

namespace {

double Ms(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER f) {
  return static_cast<double>(b.QuadPart - a.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  Application.Initialize(GetModuleHandleW(nullptr));
  Application.Title = L"MovalySettingBench";
  Setting = DefaultSetting();
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  IniFileName = std::wstring(temp) + L"movaly-setting-bench.ini";
  HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);

  LARGE_INTEGER f, a, b;
  QueryPerformanceFrequency(&f);
  std::vector<double> opens;
  for (int i = 0; i < 11; ++i) {
    QueryPerformanceCounter(&a);
    ShowSettingWindow(owner);
    RedrawWindow(MV_SettingF->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    QueryPerformanceCounter(&b);
    if (i > 0) opens.push_back(Ms(a, b, f));  // the first pays for loading the classes and the font
    FreeSettingWindow();
    Application.ProcessMessages();
  }
  std::printf("settings window, open until painted: median %.1f ms of %zu (min %.1f, max %.1f)\n", Median(opens),
              opens.size(), *std::min_element(opens.begin(), opens.end()),
              *std::max_element(opens.begin(), opens.end()));

  ShowSettingWindow(owner);
  std::vector<double> applies;
  for (int round = 0; round < 10; ++round) {
    constexpr int n = 200;
    QueryPerformanceCounter(&a);
    for (int i = 0; i < n; ++i) MV_SettingF->ComChange();
    QueryPerformanceCounter(&b);
    applies.push_back(Ms(a, b, f) / n);
  }
  std::printf("ComChange with nothing to rebuild: median %.3f ms per call (10 rounds of 200)\n", Median(applies));
  FreeSettingWindow();
  DeleteFileW(IniFileName.c_str());
  return 0;
}
