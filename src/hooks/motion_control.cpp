#include "hooks/motion_control.h"

#include <algorithm>
#include <cstdlib>

#include "platform/input.h"
#include "settings/setting.h"

std::atomic<bool> CursorSlowToggle{false};
std::atomic<bool> CursorAjustToggle{false};
std::atomic<bool> CrossLineToggle{false};
std::int32_t SlowAccX = 0;
std::int32_t SlowAccY = 0;
bool AxisLockActive = false;
plat::Point AxisOrigin;

namespace {

constexpr std::uint32_t VK_SHIFT_ = 0x10, VK_CONTROL_ = 0x11, VK_CAPITAL_ = 0x14, VK_NUMLOCK_ = 0x90,
                        VK_SCROLL_ = 0x91;
constexpr std::uint32_t VK_LEFT_ = 0x25, VK_UP_ = 0x26, VK_RIGHT_ = 0x27, VK_DOWN_ = 0x28;

// Moves cur by whole multiples of d out of acc; the remainder keeps acc's sign.
std::int32_t SlowAxis(std::int32_t cur, std::int32_t& acc, std::int32_t d) {
  if (std::abs(acc) < d) return cur;
  const std::int32_t step = acc / d;
  acc %= d;
  return cur + step;
}

}  // namespace

bool KeyConditionActive(std::int32_t code, bool toggle) {
  if (toggle) return true;
  switch (code) {
    case kcScrollLock: return plat::KeyLampOn(VK_SCROLL_);
    case kcCapsLock: return plat::KeyLampOn(VK_CAPITAL_);
    case kcNumLock: return plat::KeyLampOn(VK_NUMLOCK_);
    case kcShiftHeld: return plat::KeyHeld(VK_SHIFT_);
    case kcCtrlHeld: return plat::KeyHeld(VK_CONTROL_);
    default: return false;
  }
}

bool SlowDownActive() { return KeyConditionActive(Setting.CursorSlowDown, CursorSlowToggle); }
bool AxisCorrectionActive() { return KeyConditionActive(Setting.CursorAjustKey, CursorAjustToggle); }

TVerdict CursorMotionStep(plat::Point pt) {
  bool changed = false;
  plat::Point to = pt;

  if (SlowDownActive()) {
    const plat::Point cur = plat::CursorPosition();
    SlowAccX += pt.x - cur.x;
    SlowAccY += pt.y - cur.y;
    // The settings never hold less than 10; a divisor of 0 must not take the hook down.
    const std::int32_t d = std::max<std::int32_t>(Setting.CursorSlowValue, 1);
    to.x = SlowAxis(cur.x, SlowAccX, d);
    to.y = SlowAxis(cur.y, SlowAccY, d);
    changed = true;
  } else {
    SlowAccX = 0;
    SlowAccY = 0;
  }

  if (AxisCorrectionActive()) {
    if (!AxisLockActive) {
      AxisLockActive = true;
      AxisOrigin = plat::CursorPosition();
    }
    const std::int32_t dx = std::abs(to.x - AxisOrigin.x), dy = std::abs(to.y - AxisOrigin.y);
    // A tie counts as vertical.
    std::int32_t& off = dx > dy ? to.y : to.x;
    const std::int32_t on = dx > dy ? AxisOrigin.y : AxisOrigin.x;
    if (off != on) {
      off = on;
      changed = true;
    }
  } else {
    AxisLockActive = false;
  }

  if (!changed) return TVerdict::Pass;
  plat::MoveCursorTo(to);
  return TVerdict::Swallow;
}

TVerdict CursorKeyStep(std::uint32_t vk) {
  if (!Setting.CursorKeyMove || !SlowDownActive()) return TVerdict::Pass;
  if (vk != VK_LEFT_ && vk != VK_UP_ && vk != VK_RIGHT_ && vk != VK_DOWN_) return TVerdict::Pass;
  const plat::ScreenRect desk = plat::VirtualDesktopRect();
  plat::Point p = plat::CursorPosition();
  switch (vk) {
    case VK_LEFT_: p.x = std::max(p.x - 1, desk.Left); break;
    case VK_UP_: p.y = std::max(p.y - 1, desk.Top); break;
    // Right and Bottom lie outside: the last pixel is one before.
    case VK_RIGHT_: p.x = std::min(p.x + 1, desk.Right - 1); break;
    default: p.y = std::min(p.y + 1, desk.Bottom - 1); break;
  }
  plat::MoveCursorTo(p);
  return TVerdict::Swallow;
}

void AxisRetakeAtPress() {
  if (AxisLockActive) AxisOrigin = plat::CursorPosition();
}

void ResetMotionControlState() {
  CursorSlowToggle = false;
  CursorAjustToggle = false;
  CrossLineToggle = false;
  SlowAccX = 0;
  SlowAccY = 0;
  AxisLockActive = false;
  AxisOrigin = {};
}
