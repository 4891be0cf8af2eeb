#include "fake_input.h"

namespace fake {

std::map<std::uint32_t, std::int16_t> KeyStates;
plat::ScreenRect Desktop{0, 0, 1920, 1080};

void ResetInput() {
  KeyStates.clear();
  Desktop = {0, 0, 1920, 1080};
}

}  // namespace fake

namespace plat {

std::int16_t KeyStateOf(std::uint32_t vk) {
  const auto it = fake::KeyStates.find(vk);
  return it == fake::KeyStates.end() ? 0 : it->second;
}

ScreenRect VirtualDesktopRect() { return fake::Desktop; }

}  // namespace plat
