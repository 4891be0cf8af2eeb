// When a change in the settings window remaps the left or the right button,
// the user confirms it or it goes back by itself: a remapped main button can
// leave no way to click anything outside the program. Which changes ask,
// and what going back restores. Portable.
#pragma once

#include <array>
#include <cstdint>

#include "settings/setting.h"

// The remap fields of the chattering page, as they were before a change.
struct TRemapFields {
  std::int32_t Mode = 0;
  std::array<std::int32_t, 5> Buttons{};
  bool operator==(const TRemapFields&) const = default;
};
TRemapFields RemapFieldsOf(const TACFSetting& s);
void PutRemapFields(const TRemapFields& f, TACFSetting& s);

// True when s remaps the left or the right button (disables it or makes it
// act as another) differently from before.
bool RemapNeedsConfirm(const TRemapFields& before, const TACFSetting& s);

// How long the change stands unconfirmed.
constexpr int RemapConfirmSeconds = 15;
