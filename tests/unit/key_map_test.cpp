// The key-hide map: the keyboard placed by its layout rule, the cap texts and
// codes, cycling, the groups, the order in which the keys store their states,
// and the measures at other resolutions. Portable.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "ui/logic/key_map.h"

namespace {

// Each key's place and size at 96 dpi as the keyboard is drawn, key 1 first.
const TKeyRect DrawnKeys[KeyCount] = {
    {4, 4, 40, 40}, {74, 4, 40, 40}, {116, 4, 40, 40}, {158, 4, 40, 40}, {200, 4, 40, 40}, {270, 4, 40, 40},
    {312, 4, 40, 40}, {354, 4, 40, 40}, {396, 4, 40, 40}, {466, 4, 40, 40}, {508, 4, 40, 40}, {550, 4, 40, 40},
    {592, 4, 40, 40}, {655, 4, 40, 40}, {697, 4, 40, 40}, {739, 4, 40, 40}, {4, 56, 40, 40}, {46, 56, 40, 40},
    {88, 56, 40, 40}, {130, 56, 40, 40}, {172, 56, 40, 40}, {214, 56, 40, 40}, {256, 56, 40, 40}, {298, 56, 40, 40},
    {340, 56, 40, 40}, {382, 56, 40, 40}, {424, 56, 40, 40}, {466, 56, 40, 40}, {508, 56, 40, 40}, {550, 56, 40, 40},
    {592, 56, 40, 40}, {655, 56, 40, 40}, {697, 56, 40, 40}, {739, 56, 40, 40}, {802, 56, 40, 40}, {844, 56, 40, 40},
    {886, 56, 40, 40}, {928, 56, 40, 40}, {4, 98, 63, 40}, {69, 98, 40, 40}, {111, 98, 40, 40}, {153, 98, 40, 40},
    {195, 98, 40, 40}, {237, 98, 40, 40}, {279, 98, 40, 40}, {321, 98, 40, 40}, {363, 98, 40, 40}, {405, 98, 40, 40},
    {447, 98, 40, 40}, {489, 98, 40, 40}, {531, 98, 40, 40}, {592, 98, 40, 82}, {655, 98, 40, 40}, {697, 98, 40, 40},
    {739, 98, 40, 40}, {802, 98, 40, 40}, {844, 98, 40, 40}, {886, 98, 40, 40}, {928, 98, 40, 82}, {4, 140, 82, 40},
    {88, 140, 40, 40}, {130, 140, 40, 40}, {172, 140, 40, 40}, {214, 140, 40, 40}, {256, 140, 40, 40}, {298, 140, 40, 40},
    {340, 140, 40, 40}, {382, 140, 40, 40}, {424, 140, 40, 40}, {466, 140, 40, 40}, {508, 140, 40, 40}, {550, 140, 40, 40},
    {802, 140, 40, 40}, {844, 140, 40, 40}, {886, 140, 40, 40}, {4, 182, 98, 40}, {104, 182, 40, 40}, {146, 182, 40, 40},
    {188, 182, 40, 40}, {230, 182, 40, 40}, {272, 182, 40, 40}, {314, 182, 40, 40}, {356, 182, 40, 40}, {398, 182, 40, 40},
    {440, 182, 40, 40}, {482, 182, 40, 40}, {524, 182, 40, 40}, {566, 182, 66, 40}, {697, 182, 40, 40}, {802, 182, 40, 40},
    {844, 182, 40, 40}, {886, 182, 40, 40}, {928, 182, 40, 82}, {4, 224, 58, 40}, {64, 224, 40, 40}, {106, 224, 40, 40},
    {148, 224, 58, 40}, {208, 224, 118, 40}, {328, 224, 58, 40}, {388, 224, 58, 40}, {448, 224, 40, 40}, {490, 224, 40, 40},
    {532, 224, 40, 40}, {574, 224, 58, 40}, {655, 224, 40, 40}, {697, 224, 40, 40}, {739, 224, 40, 40}, {802, 224, 82, 40},
    {886, 224, 40, 40},
};

TEST(KeyMapKeys, LayoutRulePlacesEveryKeyWhereTheKeyboardShowsIt) {
  const TKeyMapLayout l = KeyMapLayout(96);
  for (int k = 1; k <= KeyCount; ++k) EXPECT_EQ(l.Areas[k], DrawnKeys[k - 1]) << "key " << k;
  EXPECT_EQ(l.Areas[EnterArmArea], (TKeyRect{573, 98, 19, 40}));
  // The arm closes the gap left of the main Enter exactly.
  EXPECT_EQ(l.Areas[EnterArmArea].Right(), l.Areas[MainEnterKey].Left);
  EXPECT_EQ(l.Areas[EnterArmArea].Left, l.Areas[51].Right() + 2);
  EXPECT_EQ(l.ImageWidth, 972);
  EXPECT_EQ(l.ImageHeight, 268);
  EXPECT_EQ(l.PanelHeight, 32);
}

TEST(KeyMapKeys, CapTextsKeepTheirIdeographicSpacesAndLineFeed) {
  const struct {
    int key;
    const wchar_t* caption;
  } cases[] = {
      {1, L"Esc"},           {11, L"Ｆ10"},          {14, L"Print\nScreen"}, {17, L"半角\n全角"},
      {18, L"！　\n１ぬ"},   {19, L"”　\n２ふ"},    {27, L"　を\n０わ"},    {30, L"｜　\n￥ー"},
      {40, L"Ｑ　\n　た"},   {50, L"｀　\n＠゛"},   {51, L"｛「\n［゜"},    {52, L"Enter"},
      {60, L"CapsLock\n英数"}, {74, L"５　\n　　"}, {77, L"Ｚっ\n　つ"},    {87, L"＿　\n＼ろ"},
      {92, L"３　\nPnDn"},   {97, L"無変換"},       {98, L"スペース"},      {100, L"カタカナ\nひらがな"},
      {109, L"．\nDel"},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyCaption(c.key), c.caption) << "key " << c.key;
  for (int k = 1; k <= KeyCount; ++k) {
    const std::wstring cap = KeyCaption(k);
    EXPECT_FALSE(cap.empty()) << "key " << k;
    EXPECT_EQ(std::count(cap.begin(), cap.end(), L'\n'), *KeyDefs[k - 1].Lower ? 1 : 0) << "key " << k;
    EXPECT_EQ(cap.find_first_of(L" \t\r"), std::wstring::npos) << "key " << k;
  }
}

TEST(KeyMapKeys, OnlyTheTwoEnterKeysShareACode) {
  std::multiset<int> vks;
  for (const TKeyDef& d : KeyDefs) vks.insert(d.Vk);
  EXPECT_EQ(vks.count(0x0D), 2u);
  EXPECT_EQ(KeyDefs[MainEnterKey - 1].Vk, 0x0D);
  EXPECT_EQ(KeyDefs[PadEnterKey - 1].Vk, 0x0D);
  EXPECT_EQ(std::set<int>(vks.begin(), vks.end()).size(), static_cast<std::size_t>(KeyCount - 1));
  // The Japanese keys edit the codes the keyboard hook sees for them.
  const struct {
    int key, vk;
  } cases[] = {{17, 0xF3}, {60, 0xF0}, {87, 0xE2}, {97, 0x1D}, {99, 0x1C}, {100, 0xF2}, {30, 0xDC}, {29, 0xDE}};
  for (const auto& c : cases) EXPECT_EQ(KeyDefs[c.key - 1].Vk, c.vk) << "key " << c.key;
}

TEST(KeyMapStates, ClickCyclesHideShowNoneAndBack) {
  TKeyStates keys{};
  keys[40] = khShow;
  const TKeyStates before = keys;
  EXPECT_EQ(KeyLabelClick(keys, 40), 40);
  EXPECT_EQ(keys[40], khNone);
  EXPECT_EQ(KeyLabelClick(keys, 40), 40);
  EXPECT_EQ(keys[40], khHide);
  EXPECT_EQ(KeyLabelClick(keys, 40), 40);
  EXPECT_EQ(keys, before);
  EXPECT_EQ(NextKeyHideState(khHide), khShow);
  // Only the loader's range reaches here; anything else starts over at hide.
  EXPECT_EQ(NextKeyHideState(7), khHide);
}

TEST(KeyMapStates, TheEnterArmCyclesTheMainEnter) {
  TKeyStates keys{};
  keys[MainEnterKey] = khNone;  // the arm itself still holds 0
  EXPECT_EQ(KeyLabelClick(keys, EnterArmArea), MainEnterKey);
  EXPECT_EQ(keys[MainEnterKey], khHide);
  EXPECT_EQ(keys[EnterArmArea], khHide);
  EXPECT_EQ(KeyLabelClick(keys, EnterArmArea), MainEnterKey);
  EXPECT_EQ(keys[MainEnterKey], khShow);
  EXPECT_EQ(keys[EnterArmArea], khShow);
  EXPECT_EQ(keys[PadEnterKey], khHide);
  EXPECT_EQ(KeyLabelClick(keys, 0), 0);
  EXPECT_EQ(KeyLabelClick(keys, 111), 0);
}

TEST(KeyMapStates, KeypadEnterDecidesTheSharedEntry) {
  const struct {
    std::uint8_t mainEnter, padEnter;
  } cases[] = {{khShow, khHide}, {khHide, khNone}, {khNone, khShow}};
  for (const auto& c : cases) {
    TKeyHideFlags flags{};
    TKeyStates keys = KeysFromFlags(flags);
    keys[MainEnterKey] = c.mainEnter;
    keys[PadEnterKey] = c.padEnter;
    FlagsFromKeys(keys, flags);
    EXPECT_EQ(flags[0x0D], c.padEnter);
    const TKeyStates reopened = KeysFromFlags(flags);
    EXPECT_EQ(reopened[MainEnterKey], c.padEnter);
    EXPECT_EQ(reopened[PadEnterKey], c.padEnter);
  }
}

TEST(KeyMapStates, FlagsRoundTripAndCodesWithoutAKeyStayUntouched) {
  std::set<int> onKeyboard;
  for (const TKeyDef& d : KeyDefs) onKeyboard.insert(d.Vk);
  std::mt19937 rng(12);
  TKeyHideFlags flags{};
  for (auto& f : flags) f = static_cast<std::uint8_t>(rng() % 3);
  const TKeyHideFlags before = flags;
  TKeyStates keys = KeysFromFlags(flags);
  EXPECT_EQ(keys[EnterArmArea], khHide);
  FlagsFromKeys(keys, flags);
  EXPECT_EQ(flags, before);

  SetKeyGroup(keys, 0, khNone);
  FlagsFromKeys(keys, flags);
  for (int vk = 0; vk < 256; ++vk)
    EXPECT_EQ(flags[vk], onKeyboard.count(vk) ? khNone : before[vk]) << "vk " << vk;
}

TEST(KeyMapGroups, EachGroupSetsItsKeysOnly) {
  const struct {
    int group;
    int count;
    std::set<int> vks;  // when the group is small enough to name
  } cases[] = {
      {0, 109, {}},
      {1, 49, {}},
      {2, 60, {}},
      {3, 8, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x5B, 0x5C}},
      {4, 4, {0x25, 0x26, 0x27, 0x28}},
      {5, 17, {0x90, 0x6F, 0x6A, 0x6D, 0x6B, 0x0D, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6E}},
      {6, 12, {0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B}},
  };
  for (const auto& c : cases) {
    TKeyStates keys{};
    keys.fill(khShow);
    SetKeyGroup(keys, c.group, khNone);
    int set = 0;
    std::set<int> vks;
    for (int k = 1; k <= KeyCount; ++k) {
      EXPECT_EQ(keys[k] == khNone, KeyInGroup(c.group, k)) << "group " << c.group << " key " << k;
      if (keys[k] == khNone) {
        ++set;
        vks.insert(KeyDefs[k - 1].Vk);
      }
    }
    EXPECT_EQ(set, c.count) << "group " << c.group;
    EXPECT_EQ(keys[EnterArmArea], khShow);
    if (!c.vks.empty()) EXPECT_EQ(vks, c.vks) << "group " << c.group;
  }
}

TEST(KeyMapGroups, CharacterKeysAndTheRestSplitTheKeyboard) {
  for (int k = 1; k <= KeyCount; ++k) EXPECT_NE(KeyInGroup(1, k), KeyInGroup(2, k)) << "key " << k;
  for (int k : {18, 30, 40, 51, 61, 72, 77, 87, 98}) EXPECT_TRUE(KeyInGroup(1, k)) << "key " << k;
  for (int k : {17, 31, 39, 52, 60, 76, 88, 97, 99}) EXPECT_FALSE(KeyInGroup(1, k)) << "key " << k;
  // The modifier group leaves App and CapsLock alone.
  EXPECT_FALSE(KeyInGroup(3, 103));
  EXPECT_FALSE(KeyInGroup(3, 60));
  for (int g = 0; g < KeyGroupCount; ++g) EXPECT_FALSE(KeyInGroup(g, EnterArmArea));
  EXPECT_STREQ(KeyGroupTexts[3], L"修飾キー(Win、Shift、Ctrl、Alt)を");
}

TEST(KeyMapScaling, EveryCoordinateIsRoundedOnItsOwn) {
  const struct {
    int dpi, area;
    TKeyRect rect;
  } cases[] = {
      {144, 1, {6, 6, 60, 60}},
      {144, 39, {6, 147, 95, 60}},      // 63 * 1.5 = 94.5
      {144, 40, {104, 147, 60, 60}},    // 69 * 1.5 = 103.5
      {144, 41, {167, 147, 60, 60}},    // 111 * 1.5 = 166.5
      {144, MainEnterKey, {888, 147, 60, 123}},
      {144, EnterArmArea, {860, 147, 29, 60}},  // one pixel into key 52: each edge rounds alone
      {144, PadEnterKey, {1392, 273, 60, 123}},
      {120, 18, {58, 70, 50, 50}},      // 46 * 1.25 = 57.5
      {120, PadEnterKey, {1160, 228, 50, 103}},
      {192, 109, {1772, 448, 80, 80}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyMapLayout(c.dpi).Areas[c.area], c.rect) << c.dpi << " dpi, area " << c.area;

  const struct {
    int dpi, imageW, imageH, panelH, corner, pen;
    double font;
  } measures[] = {
      {96, 972, 268, 32, 8, 1, 32.0 / 3},
      {120, 1215, 336, 40, 10, 1, 40.0 / 3},
      {144, 1458, 402, 48, 12, 2, 16.0},
      {192, 1944, 536, 64, 16, 2, 64.0 / 3},
  };
  for (const auto& m : measures) {
    const TKeyMapLayout l = KeyMapLayout(m.dpi);
    EXPECT_EQ(l.ImageWidth, m.imageW) << m.dpi;
    EXPECT_EQ(l.ImageHeight, m.imageH) << m.dpi;
    EXPECT_EQ(l.PanelHeight, m.panelH) << m.dpi;
    EXPECT_EQ(l.CornerDiameter, m.corner) << m.dpi;
    EXPECT_EQ(l.PenWidth, m.pen) << m.dpi;
    EXPECT_DOUBLE_EQ(l.CapFontPixels, m.font) << m.dpi;
  }
}

TEST(KeyMapScaling, KeysStayApartAndHitTestingFindsEach) {
  for (int dpi : {72, 96, 120, 144, 168, 192}) {
    const TKeyMapLayout l = KeyMapLayout(dpi);
    for (int a = 1; a <= KeyCount; ++a) {
      const TKeyRect& r = l.Areas[a];
      EXPECT_LE(r.Right(), l.ImageWidth) << dpi << " dpi, key " << a;
      EXPECT_LE(r.Bottom(), l.ImageHeight) << dpi << " dpi, key " << a;
      for (int b = a + 1; b <= KeyCount; ++b) {
        const TKeyRect& s = l.Areas[b];
        const bool overlap = r.Left < s.Right() && s.Left < r.Right() && r.Top < s.Bottom() && s.Top < r.Bottom();
        EXPECT_FALSE(overlap) << dpi << " dpi, keys " << a << " and " << b;
      }
    }
    for (int a = 1; a <= KeyAreaCount; ++a) {
      const TKeyRect& r = l.Areas[a];
      EXPECT_EQ(KeyAreaAt(l, r.Left + r.Width / 2, r.Top + r.Height / 2), a) << dpi << " dpi, area " << a;
    }
    // The corner of the image, the gap between F4 and F5, below the keys.
    EXPECT_EQ(KeyAreaAt(l, 0, 0), 0);
    EXPECT_EQ(KeyAreaAt(l, (l.Areas[5].Right() + l.Areas[6].Left) / 2, l.Areas[5].Top + 2), 0);
    EXPECT_EQ(KeyAreaAt(l, l.Areas[1].Left + 2, l.ImageHeight - 1), 0);
  }
}

TEST(KeyMapScaling, PanelControlsFitInOrderWithOKAndCancelAtTheRight) {
  for (int dpi : {96, 120, 144, 192}) {
    const TKeyMapLayout l = KeyMapLayout(dpi);
    for (int c = 0; c < KeyMapControlCount; ++c) {
      const TKeyRect& r = l.Controls[c];
      EXPECT_GT(r.Top, 0) << dpi << " dpi, control " << c;
      EXPECT_LT(r.Bottom(), l.PanelHeight) << dpi << " dpi, control " << c;
      if (c > 0) EXPECT_LT(l.Controls[c - 1].Right(), r.Left) << dpi << " dpi, control " << c;
    }
    EXPECT_EQ(l.Controls[kcList].Width, ScaleToDpi(240, dpi));
    const int margin = l.ImageWidth - l.Controls[kcCancel].Right();
    EXPECT_GT(margin, 0);
    EXPECT_LE(margin, ScaleToDpi(8, dpi));
    EXPECT_EQ(l.WindowFontPixels, ScaleToDpi(11, dpi));
  }
}

}  // namespace
