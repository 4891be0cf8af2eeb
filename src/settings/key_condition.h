// The key conditions that switch the slow-down, the axis correction and the
// cross lines: a lamp, a held modifier, or a toggle flipped by a key gesture.
// Portable: key states come from platform/input.h.
#pragma once

#include <cstdint>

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

// A function switched by a condition code: its toggle, or codes 1-5 by the
// lamps and held modifiers.
bool KeyConditionActive(std::int32_t code, bool toggle);
