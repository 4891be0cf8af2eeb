// The key-hide map's keyboard, states, groups and measures. Portable.
#include "ui/logic/key_map.h"

#include <cmath>
#include <initializer_list>
#include <utility>

const std::uint32_t KeyHideStateColours[KeyHideStateCount] = {0xFFFFE0, 0xFFDEAD, 0xC0C0C0};

namespace {

constexpr std::int32_t RowTops[6] = {4, 56, 98, 140, 182, 224};
constexpr std::int32_t KeyGap = 2;
// Area 110 fills the gap left of key 52 down to the bottom of the row above
// the home row; it is not a key of its own.
constexpr TKeyRect EnterArm{573, 98, 19, 40};
// Around the keys, right of and below key 93.
constexpr std::int32_t ImageMargin = 4;
constexpr std::int32_t PanelDesignHeight = 32;

}  // namespace

// Cap texts use full-width letters and ideographic spaces as the drawn
// keyboard does; a half left blank is an ideographic space, not nothing.
const std::array<TKeyDef, KeyCount> KeyDefs = {{
    {L"Esc", L"", 0x1B, 0, 4, 40, 40},  // 1
    {L"Ｆ１", L"", 0x70, 0, 74, 40, 40},  // 2
    {L"Ｆ２", L"", 0x71, 0, 0, 40, 40},  // 3
    {L"Ｆ３", L"", 0x72, 0, 0, 40, 40},  // 4
    {L"Ｆ４", L"", 0x73, 0, 0, 40, 40},  // 5
    {L"Ｆ５", L"", 0x74, 0, 270, 40, 40},  // 6
    {L"Ｆ６", L"", 0x75, 0, 0, 40, 40},  // 7
    {L"Ｆ７", L"", 0x76, 0, 0, 40, 40},  // 8
    {L"Ｆ８", L"", 0x77, 0, 0, 40, 40},  // 9
    {L"Ｆ９", L"", 0x78, 0, 466, 40, 40},  // 10
    {L"Ｆ10", L"", 0x79, 0, 0, 40, 40},  // 11
    {L"Ｆ11", L"", 0x7A, 0, 0, 40, 40},  // 12
    {L"Ｆ12", L"", 0x7B, 0, 0, 40, 40},  // 13
    {L"Print", L"Screen", 0x2C, 0, 655, 40, 40},  // 14
    {L"Scroll", L"Lock", 0x91, 0, 0, 40, 40},  // 15
    {L"Pause", L"", 0x13, 0, 0, 40, 40},  // 16
    {L"半角", L"全角", 0xF3, 1, 4, 40, 40},  // 17
    {L"！　", L"１ぬ", 0x31, 1, 0, 40, 40},  // 18
    {L"”　", L"２ふ", 0x32, 1, 0, 40, 40},  // 19
    {L"＃ぁ", L"３あ", 0x33, 1, 0, 40, 40},  // 20
    {L"＄ぅ", L"４う", 0x34, 1, 0, 40, 40},  // 21
    {L"％ぇ", L"５え", 0x35, 1, 0, 40, 40},  // 22
    {L"＆ぉ", L"６お", 0x36, 1, 0, 40, 40},  // 23
    {L"’ゃ", L"７や", 0x37, 1, 0, 40, 40},  // 24
    {L"（ゅ", L"８ゆ", 0x38, 1, 0, 40, 40},  // 25
    {L"）ょ", L"９よ", 0x39, 1, 0, 40, 40},  // 26
    {L"　を", L"０わ", 0x30, 1, 0, 40, 40},  // 27
    {L"＝　", L"－ほ", 0xBD, 1, 0, 40, 40},  // 28
    {L"～　", L"＾へ", 0xDE, 1, 0, 40, 40},  // 29
    {L"｜　", L"￥ー", 0xDC, 1, 0, 40, 40},  // 30
    {L"Back", L"Space", 0x08, 1, 0, 40, 40},  // 31
    {L"Insert", L"", 0x2D, 1, 655, 40, 40},  // 32
    {L"Home", L"", 0x24, 1, 0, 40, 40},  // 33
    {L"Page", L"Up", 0x21, 1, 0, 40, 40},  // 34
    {L"Num", L"Lock", 0x90, 1, 802, 40, 40},  // 35
    {L"／", L"", 0x6F, 1, 0, 40, 40},  // 36
    {L"＊", L"", 0x6A, 1, 0, 40, 40},  // 37
    {L"－", L"", 0x6D, 1, 0, 40, 40},  // 38
    {L"Tab", L"", 0x09, 2, 4, 63, 40},  // 39
    {L"Ｑ　", L"　た", 0x51, 2, 0, 40, 40},  // 40
    {L"Ｗ　", L"　て", 0x57, 2, 0, 40, 40},  // 41
    {L"Ｅ　", L"　い", 0x45, 2, 0, 40, 40},  // 42
    {L"Ｒ　", L"　す", 0x52, 2, 0, 40, 40},  // 43
    {L"Ｔ　", L"　か", 0x54, 2, 0, 40, 40},  // 44
    {L"Ｙ　", L"　ん", 0x59, 2, 0, 40, 40},  // 45
    {L"Ｕ　", L"　な", 0x55, 2, 0, 40, 40},  // 46
    {L"Ｉ　", L"　に", 0x49, 2, 0, 40, 40},  // 47
    {L"Ｏ　", L"　ら", 0x4F, 2, 0, 40, 40},  // 48
    {L"Ｐ　", L"　せ", 0x50, 2, 0, 40, 40},  // 49
    {L"｀　", L"＠゛", 0xC0, 2, 0, 40, 40},  // 50
    {L"｛「", L"［゜", 0xDB, 2, 0, 40, 40},  // 51
    {L"Enter", L"", 0x0D, 2, 592, 40, 82},  // 52
    {L"Delete", L"", 0x2E, 2, 655, 40, 40},  // 53
    {L"End", L"", 0x23, 2, 0, 40, 40},  // 54
    {L"Page", L"Down", 0x22, 2, 0, 40, 40},  // 55
    {L"７　", L"Home", 0x67, 2, 802, 40, 40},  // 56
    {L"８　", L"↑　", 0x68, 2, 0, 40, 40},  // 57
    {L"９　", L"PgUp", 0x69, 2, 0, 40, 40},  // 58
    {L"＋", L"", 0x6B, 2, 0, 40, 82},  // 59
    {L"CapsLock", L"英数", 0xF0, 3, 4, 82, 40},  // 60
    {L"Ａ　", L"　ち", 0x41, 3, 0, 40, 40},  // 61
    {L"Ｓ　", L"　と", 0x53, 3, 0, 40, 40},  // 62
    {L"Ｄ　", L"　し", 0x44, 3, 0, 40, 40},  // 63
    {L"Ｆ　", L"　は", 0x46, 3, 0, 40, 40},  // 64
    {L"Ｇ　", L"　き", 0x47, 3, 0, 40, 40},  // 65
    {L"Ｈ　", L"　く", 0x48, 3, 0, 40, 40},  // 66
    {L"Ｊ　", L"　ま", 0x4A, 3, 0, 40, 40},  // 67
    {L"Ｋ　", L"　の", 0x4B, 3, 0, 40, 40},  // 68
    {L"Ｌ　", L"　り", 0x4C, 3, 0, 40, 40},  // 69
    {L"＋　", L"；れ", 0xBB, 3, 0, 40, 40},  // 70
    {L"＊　", L"：け", 0xBA, 3, 0, 40, 40},  // 71
    {L"｝」", L"］む", 0xDD, 3, 0, 40, 40},  // 72
    {L"４　", L"←　", 0x64, 3, 802, 40, 40},  // 73
    {L"５　", L"　　", 0x65, 3, 0, 40, 40},  // 74
    {L"６　", L"→　", 0x66, 3, 0, 40, 40},  // 75
    {L"Shift", L"", 0xA0, 4, 4, 98, 40},  // 76
    {L"Ｚっ", L"　つ", 0x5A, 4, 0, 40, 40},  // 77
    {L"Ｘ　", L"　さ", 0x58, 4, 0, 40, 40},  // 78
    {L"Ｃ　", L"　そ", 0x43, 4, 0, 40, 40},  // 79
    {L"Ｖ　", L"　ひ", 0x56, 4, 0, 40, 40},  // 80
    {L"Ｂ　", L"　こ", 0x42, 4, 0, 40, 40},  // 81
    {L"Ｎ　", L"　み", 0x4E, 4, 0, 40, 40},  // 82
    {L"Ｍ　", L"　も", 0x4D, 4, 0, 40, 40},  // 83
    {L"＜、", L"，ね", 0xBC, 4, 0, 40, 40},  // 84
    {L"＞。", L"．る", 0xBE, 4, 0, 40, 40},  // 85
    {L"？・", L"／め", 0xBF, 4, 0, 40, 40},  // 86
    {L"＿　", L"＼ろ", 0xE2, 4, 0, 40, 40},  // 87
    {L"Shift", L"", 0xA1, 4, 0, 66, 40},  // 88
    {L"↑", L"", 0x26, 4, 697, 40, 40},  // 89
    {L"１　", L"End", 0x61, 4, 802, 40, 40},  // 90
    {L"２　", L"↓　", 0x62, 4, 0, 40, 40},  // 91
    {L"３　", L"PnDn", 0x63, 4, 0, 40, 40},  // 92
    {L"Enter", L"", 0x0D, 4, 0, 40, 82},  // 93
    {L"Ctrl", L"", 0xA2, 5, 4, 58, 40},  // 94
    {L"Win", L"", 0x5B, 5, 0, 40, 40},  // 95
    {L"Alt", L"", 0xA4, 5, 0, 40, 40},  // 96
    {L"無変換", L"", 0x1D, 5, 0, 58, 40},  // 97
    {L"スペース", L"", 0x20, 5, 0, 118, 40},  // 98
    {L"変換", L"", 0x1C, 5, 0, 58, 40},  // 99
    {L"カタカナ", L"ひらがな", 0xF2, 5, 0, 58, 40},  // 100
    {L"Alt", L"", 0xA5, 5, 0, 40, 40},  // 101
    {L"Win", L"", 0x5C, 5, 0, 40, 40},  // 102
    {L"App", L"", 0x5D, 5, 0, 40, 40},  // 103
    {L"Ctrl", L"", 0xA3, 5, 0, 58, 40},  // 104
    {L"←", L"", 0x25, 5, 655, 40, 40},  // 105
    {L"↓", L"", 0x28, 5, 0, 40, 40},  // 106
    {L"→", L"", 0x27, 5, 0, 40, 40},  // 107
    {L"０", L"Ins", 0x60, 5, 802, 82, 40},  // 108
    {L"．", L"Del", 0x6E, 5, 0, 40, 40},  // 109
}};

std::wstring KeyCaption(int key) {
  const TKeyDef& d = KeyDefs[static_cast<std::size_t>(key - 1)];
  std::wstring s = d.Upper;
  if (*d.Lower) {
    s += L'\n';
    s += d.Lower;
  }
  return s;
}

std::int32_t ScaleToDpi(std::int32_t v, int dpi) {
  return static_cast<std::int32_t>(std::lround(static_cast<double>(v) * dpi / KeyMapDesignDpi));
}

namespace {

TKeyRect Scaled(const TKeyRect& r, int dpi) {
  return {ScaleToDpi(r.Left, dpi), ScaleToDpi(r.Top, dpi), ScaleToDpi(r.Width, dpi), ScaleToDpi(r.Height, dpi)};
}

// The places at the design resolution: each key after the previous one of its
// row unless the row fixes its left edge.
std::array<TKeyRect, KeyAreaCount + 1> DesignAreas() {
  std::array<TKeyRect, KeyAreaCount + 1> a{};
  for (int k = 1; k <= KeyCount; ++k) {
    const TKeyDef& d = KeyDefs[static_cast<std::size_t>(k - 1)];
    const bool rowGoesOn = k > 1 && KeyDefs[static_cast<std::size_t>(k - 2)].Row == d.Row;
    const std::int32_t left = d.Anchor != 0 ? d.Anchor : rowGoesOn ? a[k - 1].Right() + KeyGap : 0;
    a[k] = {left, RowTops[d.Row], d.Width, d.Height};
  }
  a[EnterArmArea] = EnterArm;
  return a;
}

// The panel at the design resolution; OK and Cancel keep their distance from
// its right edge.
struct TControlPlace {
  TKeyRect Rect;
  bool FromRight;  // Rect.Left counts from the panel's right edge
};
constexpr TControlPlace ControlPlaces[KeyMapControlCount] = {
    {{6, 5, 240, 22}, false},     // cmbList (closed)
    {{254, 6, 80, 20}, false},    // rdoHide
    {{338, 6, 104, 20}, false},   // rdoShow
    {{446, 6, 118, 20}, false},   // rdoNone
    {{572, 4, 80, 24}, false},    // btnChange
    {{170, 4, 80, 24}, true},     // btnOK
    {{86, 4, 80, 24}, true},      // btnCancel
};

}  // namespace

TKeyMapLayout KeyMapLayout(int dpi) {
  TKeyMapLayout l;
  l.Dpi = dpi;
  const auto design = DesignAreas();
  for (int a = 1; a <= KeyAreaCount; ++a) l.Areas[a] = Scaled(design[a], dpi);
  l.ImageWidth = ScaleToDpi(ImageMargin, dpi) + l.Areas[PadEnterKey].Right();
  l.ImageHeight = ScaleToDpi(ImageMargin, dpi) + l.Areas[PadEnterKey].Bottom();
  l.PanelHeight = ScaleToDpi(PanelDesignHeight, dpi);
  for (int c = 0; c < KeyMapControlCount; ++c) {
    TKeyRect r = Scaled(ControlPlaces[c].Rect, dpi);
    if (ControlPlaces[c].FromRight) r.Left = l.ImageWidth - r.Left;
    l.Controls[c] = r;
  }
  const double r = static_cast<double>(dpi) / KeyMapDesignDpi;
  l.CornerDiameter = static_cast<std::int32_t>(std::lround(8 * r));
  l.PenWidth = static_cast<std::int32_t>(std::lround(r));
  l.CapFontPixels = 8.0 * dpi / 72.0;  // 8 points
  l.WindowFontPixels = ScaleToDpi(11, dpi);
  return l;
}

int KeyAreaAt(const TKeyMapLayout& layout, std::int32_t x, std::int32_t y) {
  for (int a = 1; a <= KeyAreaCount; ++a)
    if (layout.Areas[a].Contains(x, y)) return a;
  return 0;
}

std::uint8_t NextKeyHideState(std::uint8_t s) {
  switch (s) {
    case khHide: return khShow;
    case khShow: return khNone;
    default: return khHide;
  }
}

TKeyStates KeysFromFlags(const TKeyHideFlags& flags) {
  TKeyStates keys{};
  for (int k = 1; k <= KeyCount; ++k) keys[k] = flags[KeyDefs[static_cast<std::size_t>(k - 1)].Vk];
  keys[EnterArmArea] = khHide;
  return keys;
}

void FlagsFromKeys(const TKeyStates& keys, TKeyHideFlags& flags) {
  for (int k = 1; k <= KeyCount; ++k) flags[KeyDefs[static_cast<std::size_t>(k - 1)].Vk] = keys[k];
}

int KeyLabelClick(TKeyStates& keys, int area) {
  if (area < 1 || area > KeyAreaCount) return 0;
  if (area == EnterArmArea) keys[area] = keys[MainEnterKey];
  keys[area] = NextKeyHideState(keys[area]);
  if (area == EnterArmArea) {
    keys[MainEnterKey] = keys[area];
    area = MainEnterKey;
  }
  return area;
}

const TTextRow<KeyGroupCount> KeyGroupTexts{TText::KeyGroup0};

namespace {

bool InRanges(int key, std::initializer_list<std::pair<int, int>> ranges) {
  for (const auto& [from, to] : ranges)
    if (key >= from && key <= to) return true;
  return false;
}

// Letters, digits and symbols: the typing keys of rows 2 to 5 and the space bar.
bool IsCharacterKey(int key) { return InRanges(key, {{18, 30}, {40, 51}, {61, 72}, {77, 87}, {98, 98}}); }

}  // namespace

bool KeyInGroup(int group, int key) {
  if (key < 1 || key > KeyCount) return false;
  switch (group) {
    case 0: return true;
    case 1: return IsCharacterKey(key);
    case 2: return !IsCharacterKey(key);
    case 3: return InRanges(key, {{76, 76}, {88, 88}, {94, 96}, {101, 102}, {104, 104}});
    case 4: return InRanges(key, {{89, 89}, {105, 107}});
    case 5: return InRanges(key, {{35, 38}, {56, 59}, {73, 75}, {90, 93}, {108, 109}});
    case 6: return InRanges(key, {{2, 13}});
    default: return false;
  }
}

void SetKeyGroup(TKeyStates& keys, int group, std::uint8_t state) {
  for (int k = 1; k <= KeyCount; ++k)
    if (KeyInGroup(group, k)) keys[k] = state;
}
