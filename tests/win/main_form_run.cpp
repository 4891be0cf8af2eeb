#include "main_form_run.h"

#include "settings/settings_file.h"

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
