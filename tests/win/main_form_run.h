// A real main window for a test: its settings file in a scratch folder, an
// instance name of its own so that it never meets a running Movaly, and
// afterwards the application object as it was.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "settings/setting.h"
#include "shell/main_form.h"
#include "win_test_util.h"

// The cleaning screen's label stands centred on the monitor it is on.
void ExpectCentredOnItsMonitor(HWND label);

class MainFormRun {
 public:
  // Writes s as the settings file (check Saved() before Create: without a
  // file the first-run message would wait for a click).
  MainFormRun(const std::wstring& dirName, const TACFSetting& s, const wchar_t* title = L"MovalyTestInstance");
  ~MainFormRun();
  MainFormRun(const MainFormRun&) = delete;
  MainFormRun& operator=(const MainFormRun&) = delete;

  bool Saved() const { return saved_; }
  TMV_MainF& Form() { return *form_; }
  HWND Handle() { return form_->Handle(); }

 private:
  ScratchDir dir_;
  bool saved_ = false;
  std::wstring savedTitle_;
  std::unique_ptr<TMV_MainF> form_;
};
