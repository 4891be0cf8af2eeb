#include "settings/key_condition.h"

#include "platform/input.h"
#include "platform/input_codes.h"

bool KeyConditionActive(std::int32_t code, bool toggle) {
  using namespace codes;
  if (toggle) return true;
  switch (code) {
    case kcScrollLock: return plat::KeyLampOn(VkScroll);
    case kcCapsLock: return plat::KeyLampOn(VkCapital);
    case kcNumLock: return plat::KeyLampOn(VkNumLock);
    case kcShiftHeld: return plat::KeyHeld(VkShift);
    case kcCtrlHeld: return plat::KeyHeld(VkControl);
    default: return false;
  }
}
