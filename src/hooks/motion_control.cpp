#include "hooks/motion_control.h"

#include <algorithm>
#include <cstdlib>

#include "platform/input.h"
#include "settings/setting.h"

namespace {

using namespace codes;

// Moves cur by whole multiples of d out of acc; the remainder keeps acc's sign.
std::int32_t SlowAxis(std::int32_t cur, std::int32_t& acc, std::int32_t d) {
  if (std::abs(acc) < d) return cur;
  const std::int32_t step = acc / d;
  acc %= d;
  return cur + step;
}

}  // namespace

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
  if (vk != VkLeft && vk != VkUp && vk != VkRight && vk != VkDown) return TVerdict::Pass;
  const plat::ScreenRect desk = plat::VirtualDesktopRect();
  plat::Point p = plat::CursorPosition();
  switch (vk) {
    case VkLeft: p.x = std::max(p.x - 1, desk.Left); break;
    case VkUp: p.y = std::max(p.y - 1, desk.Top); break;
    // Right and Bottom lie outside: the last pixel is one before.
    case VkRight: p.x = std::min(p.x + 1, desk.Right - 1); break;
    default: p.y = std::min(p.y + 1, desk.Bottom - 1); break;
  }
  plat::MoveCursorTo(p);
  return TVerdict::Swallow;
}

void AxisRetakeAtPress() {
  if (AxisLockActive) AxisOrigin = plat::CursorPosition();
}
