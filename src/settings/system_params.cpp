#include "settings/system_params.h"

#include <cstdint>

#include "platform/ime.h"
#include "platform/input_codes.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/thread_owner.h"
#include "settings/ini_text.h"
#include "settings/setting.h"

namespace {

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
    // "Never blink" in force may be ours: the IME caret tracker holding the
    // caret still, or a run of ours that died holding it. The user's own
    // setting is then the one the Control Panel stored.
    // The IME caret tracker changes the blink time from its own thread: a
    // read that overlapped its change would mistake our "never" for the
    // user's time, so it is taken only from a quiet moment.
    const std::uint32_t changes = CaretBlinkChanges.load();
    const std::int32_t live = plat::GetCaretBlinkTime();
    const std::int32_t now = CaretBlinkNow.load();
    const bool quiet = changes % 2 == 0 && CaretBlinkChanges.load() == changes;
    std::int32_t user = live;
    if (live == -1) {
      constexpr std::int32_t kNone = INT32_MIN;
      std::wstring text;
      const std::int32_t stored = plat::RegReadString(key, L"CursorBlinkRate", text) ? ParseIniInt(text, kNone) : kNone;
      if (stored != kNone)
        user = stored;
      else if (now == -1)
        user = CaretBlinkTime;
    }
    if (quiet) {
      OwnerWrite(CaretBlinkTime, user, TThreadRole::Main, "CaretBlinkTime");
      OwnerWrite(CaretBlinkNow, live, TThreadRole::Main, "CaretBlinkNow");
    }
    plat::RegClose(key);
  }
  if (plat::RegKey key = plat::RegOpenCurrentUserRead(L"Control Panel\\Mouse")) {
    std::wstring text;
    MouseSwapped = plat::RegReadString(key, L"SwapMouseButtons", text) && text == L"1";
    plat::RegClose(key);
  }
  UpdateButtonMessages();
}

void ChangeCaretBlinkTime(std::int32_t ms) {
  // The main thread reads the user's time and puts it back; the tracker holds the blink.
  CheckOwners(OwnersOf(TThreadRole::Main, TThreadRole::ImeCaretTracker), "CaretBlinkNow");
  CaretBlinkChanges.fetch_add(1);
  plat::SetCaretBlinkTime(ms);
  CaretBlinkNow = ms;
  CaretBlinkChanges.fetch_add(1);
}

void UpdateButtonMessages() {
  // Messages are what the hook sees (logical buttons); flags are what
  // SendInput takes (physical buttons), so they follow a swap.
  using namespace codes;
  const auto derive = [](std::int32_t setting, TButton b, std::int32_t& down, std::int32_t& up, std::int32_t& x,
                         std::int32_t& downFlag, std::int32_t& upFlag) {
    if (setting == 0 || b == mbNone) {
      down = up = x = downFlag = upFlag = 0;
      return;
    }
    const TButtonCodes& logical = kButtons[b];
    const TButtonCodes& physical = kButtons[Physical(b, MouseSwapped)];
    down = static_cast<std::int32_t>(logical.Down);
    up = static_cast<std::int32_t>(logical.Up);
    x = logical.XButton;
    downFlag = static_cast<std::int32_t>(physical.DownFlag);
    upFlag = static_cast<std::int32_t>(physical.UpFlag);
  };
  // Wheel button 1..5 is left, right, middle, X1, X2; 0 none.
  const std::int32_t wb = WheelButtonInForce();
  std::int32_t wX = 0, wDownFlag = 0, wUpFlag = 0;
  derive(wb, wb >= 1 && wb <= 5 ? TButton(wb - 1) : mbNone, WheelBtnDownMsg, WheelBtnUpMsg, wX, wDownFlag, wUpFlag);
  OwnerWrite(WheelBtnXButton, wX, TThreadRole::Main, "WheelBtnXButton");
  OwnerWrite(WheelBtnDownFlag, wDownFlag, TThreadRole::Main, "WheelBtnDownFlag");
  OwnerWrite(WheelBtnUpFlag, wUpFlag, TThreadRole::Main, "WheelBtnUpFlag");

  // The chattering button 0..4 is left, right, middle, X1, X2; its up flag
  // carries the X-button id like every ring value.
  const std::int32_t cb = Setting.ChatteringBtn;
  std::int32_t cDownFlag = 0, cUpFlag = 0;
  derive(1, cb >= 0 && cb <= 4 ? TButton(cb) : mbNone, ChatBtnDownMsg, ChatBtnUpMsg, ChatBtnXButton, cDownFlag,
         cUpFlag);
  ChatBtnUpFlag = cUpFlag == 0 ? 0 : cUpFlag | (ChatBtnXButton << 16);
}

unsigned RegisterHotKeys(bool aRegister) {
  for (std::uint16_t* atom : {&TermHotKeyAtom, &HookHotKeyAtom, &BigCurHotKeyAtom}) {
    if (*atom != 0) {
      plat::FreeGlobalAtom(*atom);
      plat::UnregisterHotKey(MainWndHandle, *atom);
      *atom = 0;
    }
  }
  if (!aRegister) return 0;

  struct Row {
    THotKeyRow row;
    const wchar_t* name;
    bool wanted;
    std::uint32_t modi, code;
    std::uint16_t* atom;
  };
  const Row rows[] = {
      {hkTerm, L"MovalyTerminate", Setting.TermHotKeyCode != 0, Setting.TermHotKeyModi,
       Setting.TermHotKeyCode, &TermHotKeyAtom},
      // Paused, it is the one way back.
      {hkHook, L"MovalyHookSW", (Setting.WheelButton != 0 || HookPaused) && Setting.HookHotKeyCode != 0,
       Setting.HookHotKeyModi, Setting.HookHotKeyCode, &HookHotKeyAtom},
      {hkBigCur, L"MovalyBigCurSW", Setting.BigCurHotKeyCode != 0, Setting.BigCurHotKeyModi,
       Setting.BigCurHotKeyCode, &BigCurHotKeyAtom},
  };
  unsigned refused = 0;
  for (const Row& r : rows) {
    if (!r.wanted) continue;
    *r.atom = plat::NewGlobalAtom(r.name);
    // A combination another program holds stays unregistered; the atom is kept
    // so the next call removes it as usual.
    if (!plat::RegisterHotKey(MainWndHandle, *r.atom, r.modi, r.code)) refused |= r.row;
  }
  return refused;
}

bool IsHotKeyCode(std::uint32_t vk) {
  const auto in = [vk](std::uint32_t lo, std::uint32_t hi) { return vk >= lo && vk <= hi; };
  if (vk == 0 || vk >= 0xFF) return false;                // nothing; 0xFF stands for "no key"
  if (in(0x01, 0x02) || in(0x04, 0x06)) return false;     // mouse buttons
  // Undefined and reserved codes, the IME's process key, packets, "no name".
  return !(vk == 0x07 || in(0x0A, 0x0B) || in(0x0E, 0x0F) || in(0x3A, 0x40) || vk == 0x5E || in(0x88, 0x8F) ||
           in(0x97, 0x9F) || in(0xB8, 0xB9) || in(0xC1, 0xDA) || vk == 0xE0 || vk == 0xE5 || vk == 0xE7 ||
           vk == 0xE8 || vk == 0xFC);
}
