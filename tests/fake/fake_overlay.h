// In-memory overlay windows for the cursor tracker's tests: the big cursor
// window with its picture slots, the cross lines, and whether the pointer
// position can be read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/overlay.h"

namespace fake {

struct Drawing {
  int slot;
  std::int32_t status;
  bool rotate;
  std::wstring mark;  // empty without a mark
  bool operator==(const Drawing&) const = default;
};

struct OverlayState {
  bool positionReadable = true;
  std::uint8_t bigAlpha = 0;
  plat::Size bigSize{};
  plat::Point bigOrigin{};
  int bigMoves = 0;
  int bigRaises = 0;
  std::array<plat::Size, 14> pictures{};  // a slot's picture, 0x0 when empty
  std::vector<Drawing> drawings;
  std::vector<std::int32_t> gifShows;
  bool crossShown = false;
  plat::Point crossAt{};
  int crossShows = 0;
};

extern OverlayState Overlay;

void ResetOverlay();

}  // namespace fake
