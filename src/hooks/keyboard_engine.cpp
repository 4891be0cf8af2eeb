/*
 * Turns key events into flags, toggles and timers, and decides whether each key goes on to the
 * applications. Cleaning is settled first; after that a key-up may flip the condition toggles,
 * while a key-down may step the cursor, hide it or show it. Both directions share the Shift and
 * Ctrl timers, where a running timer stands for one release still waiting for its second. Changes
 * to what is drawn are mostly requested through CursorRefresh. The entry point checks that it runs
 * on the main thread.
 */
#include "hooks/keyboard_engine.h"

#include "hooks/engine_host.h"
#include "hooks/hook_state.h"
#include "hooks/motion_control.h"
#include "hooks/scroll_delivery.h"
#include "hooks/wheel_machine.h"
#include "overlays/logic/cursor_state.h"
#include "overlays/logic/idle_countdown.h"
#include "platform/input.h"
#include "platform/thread_owner.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "settings/setting.h"

namespace {

using namespace codes;

// Values of Setting.CursorKeyHideFlag; a key with any other value leaves the cursor as it is.
constexpr std::uint8_t kHideKey = 0, kShowKey = 1;

bool IsShift(std::uint32_t vk) { return vk == VkLShift || vk == VkRShift; }
bool IsCtrl(std::uint32_t vk) { return vk == VkLControl || vk == VkRControl; }
bool IsArrow(std::uint32_t vk) { return vk == VkLeft || vk == VkUp || vk == VkRight || vk == VkDown; }

bool CrossLineShown() { return EngineHost.CrossLineShown && EngineHost.CrossLineShown(); }

// The tests are independent: settings that share one code all flip on the same gesture.
void ToggleFor(std::int32_t code) {
  if (Setting.CursorSlowDown == code) CursorSlowToggle = !CursorSlowToggle;
  if (Setting.CursorAjustKey == code) CursorAjustToggle = !CursorAjustToggle;
  if (Setting.CursorCrossLine == code) CrossLineToggle = !CrossLineToggle;
}

// The second release of a modifier within its timer's window is a double press.
void ModifierRelease(plat::MainTimer timer, std::int32_t code) {
  if (plat::TimerRunning(timer)) {
    // Stopped before the toggle, so a third quick release starts a new count: of four, the second
    // and fourth flip.
    plat::TimerStop(timer);
    ToggleFor(code);
  } else {
    plat::TimerStart(timer, static_cast<unsigned>(Setting.CursorToggle));
  }
}

void KeyUp(std::uint32_t vk) {
  if ((vk == VkScroll && Setting.CursorCrossLine == kcScrollLock) ||
      (vk == VkCapital && Setting.CursorCrossLine == kcCapsLock) ||
      (vk == VkNumLock && Setting.CursorCrossLine == kcNumLock))
    CursorRefresh = true;

  if (IsShift(vk)) {
    ModifierRelease(plat::MainTimer::Shift, kcShiftTwice);
    if (Setting.CursorCrossLine == kcShiftHeld) CursorRefresh = true;
  } else {
    // Another key's release ends the wait too, so Shift, A, Shift is no double press.
    plat::TimerStop(plat::MainTimer::Shift);
  }

  if (IsCtrl(vk)) {
    ModifierRelease(plat::MainTimer::Ctrl, kcCtrlTwice);
    if (Setting.CursorCrossLine == kcCtrlHeld) CursorRefresh = true;
  } else {
    plat::TimerStop(plat::MainTimer::Ctrl);
  }

  // Shift+Pause and Win+Pause belong to other programs and the system.
  if (vk == VkPause && !plat::KeyHeld(VkShift) && !plat::KeyHeld(VkControl) &&
      plat::KeyStateOf(VkLWin) == 0 && plat::KeyStateOf(VkRWin) == 0)
    ToggleFor(kcPause);
}


void KeyHide(std::uint32_t vk) {
  const std::uint8_t flag = Setting.CursorKeyHideFlag[vk & 0xFF];
  // Either kind of hiding counts, so a show key ends both, and a hide key's auto-repeat acts only
  // once.
  const bool hidden = CursorAutoHidden || CursorKeyHidden;
  if (hidden && flag == kShowKey) {
    RestartIdleCountdown();
    plat::SetCursorWindowAlpha(plat::cwParked);
    // The system shows the cursor again only once the pointer moves.
    plat::NudgeCursorAt(plat::CursorPosition());
    CursorAutoHidden = false;
    CursorKeyHidden = false;
    CursorRefresh = true;
  } else if (!hidden && flag == kHideKey) {
    CursorKeyHidden = true;
    if (Setting.WheelCursorMode == 1) WheelCursorMark = false;
    CursorRefresh = true;
  }
}

TVerdict KeyDown(std::uint32_t vk) {
  // Comes first: a swallowed arrow neither hides the cursor nor stops the double-press timers.
  if (Setting.CursorKeyMove && IsArrow(vk) && SlowDownActive()) return CursorKeyStep(vk);

  // Without the bound, the mask in KeyHide would give 0x141 the flag of key 0x41.
  if (Setting.CursorKeyHide && vk < 256) KeyHide(vk);

  // A modifier's own auto-repeat keeps its double-press window open.
  if (IsShift(vk)) {
    // Auto-repeat stops asking for a refresh once the line is shown.
    if (Setting.CursorCrossLine == kcShiftHeld && !CrossLineShown()) CursorRefresh = true;
  } else {
    plat::TimerStop(plat::MainTimer::Shift);
  }
  if (IsCtrl(vk)) {
    if (Setting.CursorCrossLine == kcCtrlHeld && !CrossLineShown()) CursorRefresh = true;
  } else {
    plat::TimerStop(plat::MainTimer::Ctrl);
  }
  return TVerdict::Pass;
}

}  // namespace

TVerdict KeyboardHookEngine(std::uint32_t message, std::uint32_t vk) {
  CheckOwner(TThreadRole::Main, "the cursor flags");
  EngineBeforeEvent();  // a key may change the cursor window the steps look at
  if (CleaningMode == cmMouse) {
    // The key that chose mouse cleaning from the menu is still going up:
    // only a new key ends it.
    if ((message == WM_KEYDOWN_ || message == WM_SYSKEYDOWN_) && EngineHost.EndCleaning) EngineHost.EndCleaning();
    return TVerdict::Pass;
  }
  // Swallowed before KeyUp and KeyDown, so toggles and timers stay untouched.
  if (CleaningMode != cmOff) return TVerdict::Swallow;

  if (message == WM_KEYUP_) {
    KeyUp(vk);
    return TVerdict::Pass;
  }
  if (message == WM_KEYDOWN_) return KeyDown(vk);
  // WM_SYSKEYDOWN_ ends here: keys pressed with Alt neither step nor hide the cursor.
  return TVerdict::Pass;
}

// The next Shift release then counts as a first one.
void tmShiftTimer() { plat::TimerStop(plat::MainTimer::Shift); }
void tmCtrlTimer() { plat::TimerStop(plat::MainTimer::Ctrl); }
