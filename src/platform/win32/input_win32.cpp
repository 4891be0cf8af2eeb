#include <windows.h>

#include "platform/input.h"

namespace plat {

std::int16_t KeyStateOf(std::uint32_t vk) { return GetKeyState(static_cast<int>(vk)); }

ScreenRect VirtualDesktopRect() {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace plat
