// Cursor motion control: slow-down, straightening to one axis, the arrow-key
// step, and the key conditions that switch them (shared with the cross line).
#pragma once

#include <atomic>
#include <cstdint>

#include "hooks/hook_state.h"
#include "hooks/mouse_event.h"
#include "platform/window.h"

enum TKeyCondition : std::int32_t {
  kcNone = 0,
  kcScrollLock = 1,
  kcCapsLock = 2,
  kcNumLock = 3,
  kcShiftHeld = 4,
  kcCtrlHeld = 5,
  kcShiftTwice = 6,
  kcCtrlTwice = 7,
  kcPause = 8,
};

// Its state (the toggles, the slow-down remainders, the axis origin) is the
// Motion record of hook_state.h.

// A function switched by a condition code: its toggle, or codes 1-5 by the
// lamps and held modifiers.
bool KeyConditionActive(std::int32_t code, bool toggle);
bool SlowDownActive();
bool AxisCorrectionActive();

// A move to pt while no wheel activity runs: places the cursor itself and
// swallows, or passes.
TVerdict CursorMotionStep(plat::Point pt);

// An arrow key's press while the slow-down is on: one pixel within the
// desktop, swallowed. Pass means not handled here.
TVerdict CursorKeyStep(std::uint32_t vk);

// A press that reached the applications starts a new straight line.
void AxisRetakeAtPress();
