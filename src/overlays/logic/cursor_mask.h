// Portable. The rule that keys a system cursor's ground before it is
// magnified, apart from the drawing so that it can be checked with bitmaps a
// test builds: Wine draws alpha cursors differently from Windows.
#pragma once

#include <algorithm>
#include <cstdint>

// img and msk: the cursor's image and mask, each drawn over white, as
// 0x00RRGGBB words (the top byte is no colour), W x H, rows one after another.
// Afterwards img XOR msk is the picture: its ground in a key colour (chosen
// from the mask's bottom right corner), its shape as drawn.
inline void KeyCursorMask(const std::uint32_t* img, std::uint32_t* msk, int W, int H) {
  constexpr std::uint32_t kRgb = 0xFFFFFF, kWhiteWord = 0xFFFFFF;
  const auto at = [W](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(W) + x; };
  const std::uint32_t ref = msk[at(W - 1, H - 1)] & kRgb;
  const std::uint32_t key = ref == kWhiteWord ? 0xFFFFFE : ref == 0 ? 0x000001 : 0x7F7F7F;
  long long keyed = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if ((msk[at(x, y)] & kRgb) == ref) {
        msk[at(x, y)] = key;
        ++keyed;
      }
  // A mask without a shape (a cursor with an alpha channel): give white parts
  // a black border so that they stay opaque and visible.
  if (keyed != static_cast<long long>(W) * H) return;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if ((img[at(x, y)] & kRgb) != kWhiteWord) continue;
      for (int by = std::max(0, y - 1); by <= std::min(H - 1, y + 1); ++by)
        for (int bx = std::max(0, x - 1); bx <= std::min(W - 1, x + 1); ++bx) msk[at(bx, by)] = 0;
    }
}
