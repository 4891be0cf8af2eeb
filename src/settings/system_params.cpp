#include "settings/system_params.h"

#include "platform/registry.h"
#include "platform/system.h"
#include "settings/settings_file.h"
#include "settings/setting.h"

namespace {

// Mouse messages and SendInput flags, spelled out so this file stays portable.
constexpr int kLDown = 513, kLUp = 514, kRDown = 516, kRUp = 517, kMDown = 519, kMUp = 520,
              kXDown = 523, kXUp = 524;
constexpr int kFlagLDown = 0x2, kFlagLUp = 0x4, kFlagRDown = 0x8, kFlagRUp = 0x10,
              kFlagMDown = 0x20, kFlagMUp = 0x40, kFlagXDown = 0x80, kFlagXUp = 0x100;

// Missing, empty, non-numeric or non-string values give 3.
std::int32_t ReadScrollAmount(plat::RegKey key, const wchar_t* name) {
  std::wstring text;
  if (!plat::RegReadString(key, name, text)) return 3;
  return ParseIniInt(text, 3);
}

}  // namespace

void ReadSystemMouseParams() {
  if (plat::RegKey key = plat::RegOpenCurrentUserRead(L"Control Panel\\Desktop")) {
    WheelScrollLines = ReadScrollAmount(key, L"WheelScrollLines");
    WheelScrollChars = ReadScrollAmount(key, L"WheelScrollChars");
    CaretBlinkTime = plat::GetCaretBlinkTime();
    CaretBlinkNow = CaretBlinkTime;
    plat::RegClose(key);
  }
  if (plat::RegKey key = plat::RegOpenCurrentUserRead(L"Control Panel\\Mouse")) {
    std::wstring text;
    MouseSwapped = plat::RegReadString(key, L"SwapMouseButtons", text) && text == L"1";
    plat::RegClose(key);
  }
  UpdateButtonMessages();
}

void UpdateButtonMessages() {
  int down = 0, up = 0, x = 0, downFlag = 0, upFlag = 0;
  switch (Setting.WheelButton) {
    case 1:
      down = kLDown; up = kLUp;
      downFlag = MouseSwapped ? kFlagRDown : kFlagLDown;
      upFlag = MouseSwapped ? kFlagRUp : kFlagLUp;
      break;
    case 2:
      down = kRDown; up = kRUp;
      downFlag = MouseSwapped ? kFlagLDown : kFlagRDown;
      upFlag = MouseSwapped ? kFlagLUp : kFlagRUp;
      break;
    case 3: down = kMDown; up = kMUp; downFlag = kFlagMDown; upFlag = kFlagMUp; break;
    case 4: down = kXDown; up = kXUp; x = 1; downFlag = kFlagXDown; upFlag = kFlagXUp; break;
    case 5: down = kXDown; up = kXUp; x = 2; downFlag = kFlagXDown; upFlag = kFlagXUp; break;
    default: break;
  }
  WheelBtnDownMsg = down;
  WheelBtnUpMsg = up;
  WheelBtnXButton = x;
  WheelBtnDownFlag = downFlag;
  WheelBtnUpFlag = upFlag;

  int cDown = 0, cUp = 0, cFlag = 0, cX = 0;
  switch (Setting.ChatteringBtn) {
    case 0: cDown = kLDown; cUp = kLUp; cFlag = kFlagLUp; break;
    case 1: cDown = kRDown; cUp = kRUp; cFlag = kFlagRUp; break;
    case 2: cDown = kMDown; cUp = kMUp; cFlag = kFlagMUp; break;
    case 3: cDown = kXDown; cUp = kXUp; cFlag = 0x10000 | kFlagXUp; cX = 1; break;
    case 4: cDown = kXDown; cUp = kXUp; cFlag = 0x20000 | kFlagXUp; cX = 2; break;
    default: break;
  }
  ChatBtnDownMsg = cDown;
  ChatBtnUpMsg = cUp;
  ChatBtnUpFlag = cFlag;
  ChatBtnXButton = cX;
}

void RegisterHotKeys(bool aRegister) {
  for (std::uint16_t* atom : {&TermHotKeyAtom, &HookHotKeyAtom, &BigCurHotKeyAtom}) {
    if (*atom != 0) {
      plat::FreeGlobalAtom(*atom);
      plat::UnregisterHotKey(MainWndHandle, *atom);
      *atom = 0;
    }
  }
  if (!aRegister) return;

  struct Row {
    const wchar_t* name;
    bool wanted;
    std::uint32_t modi, code;
    std::uint16_t* atom;
  };
  const Row rows[] = {
      {L"MovalyTerminate", Setting.TermHotKeyCode != 0, Setting.TermHotKeyModi,
       Setting.TermHotKeyCode, &TermHotKeyAtom},
      {L"MovalyHookSW", Setting.WheelButton != 0 && Setting.HookHotKeyCode != 0,
       Setting.HookHotKeyModi, Setting.HookHotKeyCode, &HookHotKeyAtom},
      {L"MovalyBigCurSW", Setting.BigCurHotKeyCode != 0, Setting.BigCurHotKeyModi,
       Setting.BigCurHotKeyCode, &BigCurHotKeyAtom},
  };
  for (const Row& r : rows) {
    if (!r.wanted) continue;
    *r.atom = plat::NewGlobalAtom(r.name);
    // A combination another program holds stays unregistered; the atom is kept
    // so the next call removes it as usual.
    plat::RegisterHotKey(MainWndHandle, *r.atom, r.modi, r.code);
  }
}
