// System mouse parameters from the real registry, and the global hotkeys.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

#include "settings/setting.h"
#include "settings/settings_file.h"
#include "settings/system_params.h"

namespace {

// Sets a value under HKCU for the test and puts the old one back afterwards.
class RegValueScope {
 public:
  RegValueScope(const wchar_t* subkey, const wchar_t* name) : name_(name) {
    RegCreateKeyExW(HKEY_CURRENT_USER, subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    DWORD size = sizeof old_;
    if (RegQueryValueExW(key_, name, nullptr, &oldType_, old_, &size) == ERROR_SUCCESS) oldSize_ = size;
  }
  ~RegValueScope() {
    if (oldSize_)
      RegSetValueExW(key_, name_, 0, oldType_, old_, *oldSize_);
    else
      RegDeleteValueW(key_, name_);
    RegCloseKey(key_);
  }
  void SetString(const wchar_t* text) {
    RegSetValueExW(key_, name_, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
  }
  void SetNumber(DWORD v) { RegSetValueExW(key_, name_, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v); }

 private:
  const wchar_t* name_;
  HKEY key_ = nullptr;
  DWORD oldType_ = 0;
  BYTE old_[512]{};
  std::optional<DWORD> oldSize_;
};

TEST(SystemParamsWin, ReadsStringValuesOnly) {
  RegValueScope lines(L"Control Panel\\Desktop", L"WheelScrollLines");
  RegValueScope chars(L"Control Panel\\Desktop", L"WheelScrollChars");
  RegValueScope swap(L"Control Panel\\Mouse", L"SwapMouseButtons");
  Setting = DefaultSetting();
  Setting.WheelButton = 1;

  lines.SetString(L"7");
  chars.SetString(L"-1");
  swap.SetString(L"1");
  ReadSystemMouseParams();
  EXPECT_EQ(WheelScrollLines, 7);
  EXPECT_EQ(WheelScrollChars, -1);
  EXPECT_TRUE(MouseSwapped);
  EXPECT_EQ(WheelBtnDownFlag, 8);
  EXPECT_EQ(CaretBlinkTime, static_cast<std::int32_t>(GetCaretBlinkTime()));
  EXPECT_EQ(CaretBlinkNow, CaretBlinkTime);

  lines.SetNumber(9);  // a number where a string belongs gives the default
  chars.SetString(L"many");
  swap.SetNumber(1);
  ReadSystemMouseParams();
  EXPECT_EQ(WheelScrollLines, 3);
  EXPECT_EQ(WheelScrollChars, 3);
  EXPECT_FALSE(MouseSwapped);
  EXPECT_EQ(WheelBtnDownFlag, 2);
}

// True when the combination is free, checked by taking and releasing it.
bool HotKeyFree(UINT modifiers, UINT vk) {
  if (!RegisterHotKey(nullptr, 0x7000, modifiers, vk)) return false;
  UnregisterHotKey(nullptr, 0x7000);
  return true;
}

TEST(SystemParamsWin, HotKeysAreRegisteredUnderTheirAtomsAndRemoved) {
  HWND wnd = CreateWindowExW(0, L"STATIC", L"hotkeys", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(wnd, nullptr);
  MainWndHandle = reinterpret_cast<std::uintptr_t>(wnd);
  Setting = DefaultSetting();
  Setting.TermHotKeyModi = MOD_CONTROL | MOD_ALT;
  Setting.TermHotKeyCode = 'K';
  Setting.HookHotKeyModi = MOD_CONTROL | MOD_ALT;
  Setting.HookHotKeyCode = 'J';
  Setting.BigCurHotKeyModi = MOD_CONTROL | MOD_SHIFT;
  Setting.BigCurHotKeyCode = 'B';
  Setting.WheelButton = 0;

  RegisterHotKeys(true);
  EXPECT_NE(TermHotKeyAtom, 0);
  EXPECT_EQ(HookHotKeyAtom, 0);  // no wheel mode, no suspend hotkey
  EXPECT_NE(BigCurHotKeyAtom, 0);
  EXPECT_EQ(GlobalFindAtomW(L"MovalyTerminate"), TermHotKeyAtom);
  EXPECT_EQ(GlobalFindAtomW(L"MovalyBigCurSW"), BigCurHotKeyAtom);
  EXPECT_FALSE(HotKeyFree(MOD_CONTROL | MOD_ALT, 'K'));
  EXPECT_TRUE(HotKeyFree(MOD_CONTROL | MOD_ALT, 'J'));
  EXPECT_FALSE(HotKeyFree(MOD_CONTROL | MOD_SHIFT, 'B'));

  Setting.WheelButton = 2;
  RegisterHotKeys(true);
  EXPECT_EQ(GlobalFindAtomW(L"MovalyHookSW"), HookHotKeyAtom);
  EXPECT_FALSE(HotKeyFree(MOD_CONTROL | MOD_ALT, 'J'));

  RegisterHotKeys(false);
  EXPECT_EQ(TermHotKeyAtom | HookHotKeyAtom | BigCurHotKeyAtom, 0);
  EXPECT_EQ(GlobalFindAtomW(L"MovalyTerminate"), 0);
  EXPECT_EQ(GlobalFindAtomW(L"MovalyHookSW"), 0);
  EXPECT_TRUE(HotKeyFree(MOD_CONTROL | MOD_ALT, 'K'));
  EXPECT_TRUE(HotKeyFree(MOD_CONTROL | MOD_ALT, 'J'));
  EXPECT_TRUE(HotKeyFree(MOD_CONTROL | MOD_SHIFT, 'B'));
  RegisterHotKeys(false);  // nothing left to remove: a no-op
  DestroyWindow(wnd);
  MainWndHandle = 0;
}

}  // namespace
