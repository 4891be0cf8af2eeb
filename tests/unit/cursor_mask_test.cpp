// The rule that keys a cursor's ground before it is magnified, on bitmaps
// built here: an alpha cursor as Windows draws it (its ground black, its mask
// empty) gets a black rim around its white; a cursor whose mask has a shape
// keeps its shape and gets no rim.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "overlays/logic/cursor_mask.h"

namespace {

constexpr int W = 32, H = 32;
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0;

struct Bitmap {
  std::vector<std::uint32_t> words = std::vector<std::uint32_t>(W * H);
  std::uint32_t& operator()(int x, int y) { return words[static_cast<std::size_t>(y * W + x)]; }
  void Fill(int x0, int y0, int x1, int y1, std::uint32_t c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) (*this)(x, y) = c;
  }
};

// The picture the program shows: image XOR keyed mask.
Bitmap Keyed(Bitmap img, Bitmap msk) {
  KeyCursorMask(img.words.data(), msk.words.data(), W, H);
  for (std::size_t i = 0; i < img.words.size(); ++i) img.words[i] ^= msk.words[i];
  return img;
}

TEST(CursorMask, AnAlphaCursorsWhiteGetsABlackRimAndItsGroundTheKey) {
  Bitmap img, msk;  // ground black, mask all black (no shape)
  img.Fill(8, 8, 16, 16, kWhite);
  img(0, 31) = kWhite;  // at the edge the rim stops at the picture's border
  Bitmap out = Keyed(img, msk);
  constexpr std::uint32_t key = 0x000001;
  struct Probe { int x, y; std::uint32_t want; };
  for (const Probe& p : {Probe{12, 12, kWhite}, {8, 8, kWhite}, {15, 15, kWhite}, {7, 12, kBlack}, {16, 12, kBlack},
                         {12, 7, kBlack}, {12, 16, kBlack}, {7, 7, kBlack}, {16, 16, kBlack}, {6, 12, key},
                         {12, 17, key}, {5, 5, key}, {31, 31, key}, {0, 31, kWhite}, {1, 30, kBlack}, {2, 31, key}})
    EXPECT_EQ(out(p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST(CursorMask, AMaskWithAShapeKeysOnlyItsGround) {
  for (const std::uint32_t ground : {kWhite, kBlack, 0x808080u}) {
    Bitmap img, msk;
    msk.Fill(0, 0, W, H, ground);
    msk.Fill(4, 4, 12, 12, ground == kBlack ? kWhite : kBlack);  // the shape
    img.Fill(4, 4, 8, 12, kWhite);                                 // white and black halves
    const std::uint32_t key = ground == kWhite ? 0xFFFFFE : ground == kBlack ? 0x000001 : 0x7F7F7F;
    Bitmap out = Keyed(img, msk);
    EXPECT_EQ(out(5, 5), kWhite ^ msk(5, 5)) << ground;  // the shape as drawn: no rim
    EXPECT_EQ(out(9, 9), kBlack ^ msk(9, 9)) << ground;
    EXPECT_EQ(out(3, 8), key) << ground;  // next to white, still ground
    EXPECT_EQ(out(31, 31), key) << ground;
  }
}

}  // namespace
