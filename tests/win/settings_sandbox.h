// The settings record and file of one Windows-layer test: the record starts
// at its defaults and the file lives in a scratch folder with a non-ASCII
// name; both are put back when the test's fixture goes.
#pragma once

#include <string>

#include "settings/setting.h"
#include "settings/settings_file.h"
#include "win_test_util.h"

class SettingsSandbox {
 public:
  explicit SettingsSandbox(const std::wstring& folder) : dir_(folder), saved_(Setting), savedIni_(IniFileName) {
    IniFileName = dir_.File(L"Movaly.ini");
    Setting = DefaultSetting();
  }
  ~SettingsSandbox() {
    Setting = saved_;
    IniFileName = savedIni_;
  }
  SettingsSandbox(const SettingsSandbox&) = delete;
  SettingsSandbox& operator=(const SettingsSandbox&) = delete;
  const std::wstring& Path() const { return dir_.Path(); }
  std::wstring File(const std::wstring& name) const { return dir_.File(name); }

 private:
  ScratchDir dir_;
  TACFSetting saved_;
  std::wstring savedIni_;
};
