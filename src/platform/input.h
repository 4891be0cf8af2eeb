// Key states and the desktop's extent: what the input filters ask of the
// system besides windows and the pointer. Portable declarations.
#pragma once

#include <cstdint>

#include "platform/cursor.h"

namespace plat {

// The key's state as the calling thread sees it: negative while held, low
// bit set while its toggle (the lamp of a lock key) is on.
std::int16_t KeyStateOf(std::uint32_t vk);

inline bool KeyHeld(std::uint32_t vk) { return KeyStateOf(vk) < 0; }
inline bool KeyLampOn(std::uint32_t vk) { return (KeyStateOf(vk) & 1) != 0; }

// Bounding rectangle of all monitors; Right and Bottom one past the last pixel.
ScreenRect VirtualDesktopRect();

}  // namespace plat
