#include "main_form_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "settings/settings_file.h"

void ExpectCentredOnItsMonitor(HWND label) {
  RECT lr;
  GetWindowRect(label, &lr);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  GetMonitorInfoW(MonitorFromWindow(label, MONITOR_DEFAULTTONEAREST), &mi);
  // Within a pixel of rounding.
  EXPECT_LE(std::abs((lr.left + lr.right) - (mi.rcMonitor.left + mi.rcMonitor.right)), 2);
  EXPECT_LE(std::abs((lr.top + lr.bottom) - (mi.rcMonitor.top + mi.rcMonitor.bottom)), 2);
  EXPECT_GT(lr.right - lr.left, 100);
}

MainFormRun::MainFormRun(const std::wstring& dirName, const TACFSetting& s, const wchar_t* title) : dir_(dirName) {
  IniFileName = dir_.File(L"Movaly.ini");
  CursorWidth = GetSystemMetrics(SM_CXCURSOR);
  saved_ = SaveSettingTo(s, IniFileName);
  savedTitle_ = Application.Title;
  Application.Title = title;
  form_ = std::make_unique<TMV_MainF>();
  MV_MainF = form_.get();
}

MainFormRun::~MainFormRun() {
  form_.reset();
  MV_MainF = nullptr;
  PumpFor(50);
  Application.Initialize(GetModuleHandleW(nullptr));
  Application.Title = savedTitle_;
}
