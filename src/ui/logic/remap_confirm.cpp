// Which remapping changes ask to be confirmed. Portable.
#include "ui/logic/remap_confirm.h"

namespace {

// What the hook does with a main button: 0 leaves it alone, as the filter
// reads an out-of-range value.
std::int32_t MainButtonRemap(std::int32_t mode, std::int32_t value) {
  return mode == chRemap && value >= 1 && value <= 5 ? value : 0;
}

}  // namespace

TRemapFields RemapFieldsOf(const TACFSetting& s) {
  return {s.ChatChangeMode,
          {s.ChatChangeBtn1, s.ChatChangeBtn2, s.ChatChangeBtn3, s.ChatChangeBtn4, s.ChatChangeBtn5}};
}

void PutRemapFields(const TRemapFields& f, TACFSetting& s) {
  s.ChatChangeMode = f.Mode;
  s.ChatChangeBtn1 = f.Buttons[0];
  s.ChatChangeBtn2 = f.Buttons[1];
  s.ChatChangeBtn3 = f.Buttons[2];
  s.ChatChangeBtn4 = f.Buttons[3];
  s.ChatChangeBtn5 = f.Buttons[4];
}

bool RemapNeedsConfirm(const TRemapFields& before, const TACFSetting& s) {
  const TRemapFields now = RemapFieldsOf(s);
  for (std::size_t b = 0; b < 2; ++b) {
    const std::int32_t was = MainButtonRemap(before.Mode, before.Buttons[b]);
    const std::int32_t is = MainButtonRemap(now.Mode, now.Buttons[b]);
    if (is != 0 && is != was) return true;
  }
  return false;
}
