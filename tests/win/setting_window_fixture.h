// The fixture of the settings window's Windows-layer tests: a window owned
// by a message-only window that counts WM_SETTINGCLOSED, the hooks' and the
// Control Panel refresh's host calls counted, every message box recorded
// instead of shown, and a record and file of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/win32/forms.h"
#include "settings/setting.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"
#include "settings_sandbox.h"
#include "win_test_util.h"

struct TBox {
  std::wstring Text, Caption;
  UINT Flags;
};
inline std::vector<TBox> Boxes;
inline int Reinstalls = 0, RegRestarts = 0, ClosedNotes = 0;

inline LRESULT CALLBACK OwnerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_SETTINGCLOSED) ++ClosedNotes;
  return DefWindowProcW(w, m, wp, lp);
}

// The hot-key field's raw word for a stored shortcut, written out here so
// the window's conversion is checked against something it does not share.
inline WORD RawOf(TShortCut s) {
  BYTE f = 0;
  if (s & 0x2000) f |= HOTKEYF_SHIFT;
  if (s & 0x4000) f |= HOTKEYF_CONTROL;
  if (s & 0x8000) f |= HOTKEYF_ALT;
  return MAKEWORD(s & 0xFF, f);
}

class SettingWindowWin : public ::testing::Test {
 protected:
  void SetUp() override {
    Boxes.clear();
    Reinstalls = RegRestarts = ClosedNotes = 0;
    SettingHost.ReinstallHooks = [] { ++Reinstalls; };
    SettingHost.RestartRegChange = [] { ++RegRestarts; };
    savedBox_ = SettingMessageBox;
    SettingMessageBox = [](HWND, const wchar_t* text, const wchar_t* caption, UINT flags) {
      Boxes.push_back({text, caption, flags});
      return IDOK;
    };
    WNDCLASSW wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SettingOwnerProbe";
    RegisterClassW(&wc);
    owner_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    LastSettingPage = 0;
    // A quit request left by an earlier test would end the loop before the keys.
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    Open();
  }
  void TearDown() override {
    FreeSettingWindow();
    PumpFor(20);
    DestroyWindow(owner_);
    SettingMessageBox = savedBox_;
    SettingHost = {};
  }
  void Open() {
    ShowSettingWindow(owner_);
    ASSERT_NE(MV_SettingF, nullptr);
    w_ = MV_SettingF;
    // The frame is made, shown and activated in messages of their own
    // after the opening call, as a user would find it.
    ASSERT_TRUE(PumpUntil(5000, [&] { return IsWindowVisible(w_->Handle()) != FALSE; }));
    PumpFor(10);
  }
  TWinControl* C(const char* name) {
    TWinControl* c = w_->Control(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

 public:
  // What a user does to a control, through the control itself.
  void Click(const char* name) { SendMessageW(C(name)->Handle(), BM_CLICK, 0, 0); }
  void Key(const char* name, WPARAM vk) { SendMessageW(C(name)->Handle(), WM_KEYDOWN, vk, 0); }

 protected:

  SettingsSandbox dir_{L"\u8A2D\u5B9A\u753B\u9762"};
  TMessageBoxFn savedBox_ = nullptr;
  HWND owner_ = nullptr;
  TMV_SettingF* w_ = nullptr;
};
