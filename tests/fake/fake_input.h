// In-memory key states and desktop extent for the input filters' tests.
#pragma once

#include <cstdint>
#include <map>

#include "platform/input.h"

namespace fake {

// vk -> GetKeyState value; missing keys are up with their lamp off.
extern std::map<std::uint32_t, std::int16_t> KeyStates;
extern plat::ScreenRect Desktop;

constexpr std::int16_t kHeld = static_cast<std::int16_t>(0x8000);
constexpr std::int16_t kLamp = 1;

void ResetInput();

}  // namespace fake
