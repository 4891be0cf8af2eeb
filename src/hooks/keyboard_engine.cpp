#include "hooks/keyboard_engine.h"

#include "hooks/hook_state.h"
#include "hooks/motion_control.h"
#include "overlays/logic/cursor_state.h"
#include "platform/input.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "settings/setting.h"

bool (*CrossLineShownProc)() = nullptr;

namespace {

constexpr std::uint32_t VK_SHIFT_ = 0x10, VK_CONTROL_ = 0x11, VK_PAUSE_ = 0x13, VK_CAPITAL_ = 0x14,
                        VK_LEFT_ = 0x25, VK_UP_ = 0x26, VK_RIGHT_ = 0x27, VK_DOWN_ = 0x28, VK_LWIN_ = 0x5B,
                        VK_RWIN_ = 0x5C, VK_NUMLOCK_ = 0x90, VK_SCROLL_ = 0x91, VK_LSHIFT_ = 0xA0,
                        VK_RSHIFT_ = 0xA1, VK_LCONTROL_ = 0xA2, VK_RCONTROL_ = 0xA3;

constexpr std::uint8_t kHideKey = 0, kShowKey = 1;

bool IsShift(std::uint32_t vk) { return vk == VK_LSHIFT_ || vk == VK_RSHIFT_; }
bool IsCtrl(std::uint32_t vk) { return vk == VK_LCONTROL_ || vk == VK_RCONTROL_; }
bool IsArrow(std::uint32_t vk) { return vk == VK_LEFT_ || vk == VK_UP_ || vk == VK_RIGHT_ || vk == VK_DOWN_; }

bool CrossLineShown() { return CrossLineShownProc && CrossLineShownProc(); }

void ToggleFor(std::int32_t code) {
  if (Setting.CursorSlowDown == code) CursorSlowToggle = !CursorSlowToggle;
  if (Setting.CursorAjustKey == code) CursorAjustToggle = !CursorAjustToggle;
  if (Setting.CursorCrossLine == code) CrossLineToggle = !CrossLineToggle;
}

// The second release of a modifier within its timer's window is a double press.
void ModifierRelease(plat::MainTimer timer, std::int32_t code) {
  if (plat::TimerRunning(timer)) {
    plat::TimerStop(timer);
    ToggleFor(code);
  } else {
    plat::TimerStart(timer, static_cast<unsigned>(Setting.CursorToggle));
  }
}

void KeyUp(std::uint32_t vk) {
  if ((vk == VK_SCROLL_ && Setting.CursorCrossLine == kcScrollLock) ||
      (vk == VK_CAPITAL_ && Setting.CursorCrossLine == kcCapsLock) ||
      (vk == VK_NUMLOCK_ && Setting.CursorCrossLine == kcNumLock))
    CursorRefresh = true;

  if (IsShift(vk)) {
    ModifierRelease(plat::MainTimer::Shift, kcShiftTwice);
    if (Setting.CursorCrossLine == kcShiftHeld) CursorRefresh = true;
  } else {
    plat::TimerStop(plat::MainTimer::Shift);
  }

  if (IsCtrl(vk)) {
    ModifierRelease(plat::MainTimer::Ctrl, kcCtrlTwice);
    if (Setting.CursorCrossLine == kcCtrlHeld) CursorRefresh = true;
  } else {
    plat::TimerStop(plat::MainTimer::Ctrl);
  }

  // Shift+Pause and Win+Pause belong to other programs and the system.
  if (vk == VK_PAUSE_ && !plat::KeyHeld(VK_SHIFT_) && !plat::KeyHeld(VK_CONTROL_) &&
      plat::KeyStateOf(VK_LWIN_) == 0 && plat::KeyStateOf(VK_RWIN_) == 0)
    ToggleFor(kcPause);
}

void NudgeAt(plat::Point p) {
  plat::MoveCursorTo({p.x, p.y <= 0 ? p.y + 1 : p.y - 1});
  plat::MoveCursorTo(p);
}

void KeyHide(std::uint32_t vk) {
  const std::uint8_t flag = Setting.CursorKeyHideFlag[vk & 0xFF];
  const bool hidden = CursorAutoHidden || CursorKeyHidden;
  if (hidden && flag == kShowKey) {
    plat::TimerSetTag(plat::MainTimer::CursorHide, Setting.CursorHideTime);
    plat::SetCursorWindowAlpha(0);
    // The system shows the cursor again only once the pointer moves.
    NudgeAt(plat::CursorPosition());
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
  if (Setting.CursorKeyMove && IsArrow(vk) && SlowDownActive()) return CursorKeyStep(vk);

  if (Setting.CursorKeyHide && vk < 256) KeyHide(vk);

  // A modifier's own auto-repeat keeps its double-press window open.
  if (IsShift(vk)) {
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
  if (CleaningMode == 2) {
    if (CleaningEndProc) CleaningEndProc();
    return TVerdict::Pass;
  }
  if (CleaningMode != 0) return TVerdict::Swallow;

  if (message == WM_KEYUP_) {
    KeyUp(vk);
    return TVerdict::Pass;
  }
  if (message == WM_KEYDOWN_) return KeyDown(vk);
  return TVerdict::Pass;
}

void tmShiftTimer() { plat::TimerStop(plat::MainTimer::Shift); }
void tmCtrlTimer() { plat::TimerStop(plat::MainTimer::Ctrl); }
