// Cursor motion control: slow-down, straightening to one axis, the arrow-key
// step, and the key conditions that switch them (shared with the cross line).
#pragma once

#include <atomic>
#include <cstdint>

#include "hooks/hook_state.h"
#include "hooks/mouse_event.h"
#include "platform/window.h"
#include "settings/key_condition.h"


// Its state (the toggles, the slow-down remainders, the axis origin) is the
// Motion record of hook_state.h.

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
