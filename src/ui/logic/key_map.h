// The key-hide map as data: the drawn Japanese 109-key keyboard (cap texts,
// virtual-key codes, the rule that places the keys), the per-key states with
// what a click and a group change do to them, and the drawing's measures per
// DPI. Portable: the Win32 window draws, hit-tests and edits through this.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/texts.h"

// What a key press does to the pointer; one byte per virtual-key code.
enum TKeyHideState : std::uint8_t { khHide = 0, khShow = 1, khNone = 2, KeyHideStateCount };
// Fill colours of the states (0xRRGGBB), for the keys and the legend.
extern const std::uint32_t KeyHideStateColours[KeyHideStateCount];

constexpr int KeyCount = 109;       // keys 1..109
constexpr int KeyAreaCount = 110;   // the keys and area 110, which belongs to key 52
constexpr int EnterArmArea = 110;   // the upper-left arm of the L-shaped main Enter
constexpr int MainEnterKey = 52;
constexpr int PadEnterKey = 93;
constexpr int KeyMapDesignDpi = 96;

struct TKeyDef {
  const wchar_t* Upper;  // the cap's lines; ideographic spaces are part of them
  const wchar_t* Lower;
  std::uint8_t Vk;       // the entry the key edits
  std::uint8_t Row;      // 0..5, top to bottom
  std::int16_t Anchor;   // fixed left edge; 0 = 2 right of the previous key of the row
  std::int16_t Width, Height;
};
// KeyDefs[k - 1] is key k.
extern const std::array<TKeyDef, KeyCount> KeyDefs;
// The cap text: upper and lower line joined by a line feed, or the upper alone.
std::wstring KeyCaption(int key);

struct TKeyRect {
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  std::int32_t Right() const { return Left + Width; }
  std::int32_t Bottom() const { return Top + Height; }
  bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= Left && x < Right() && y >= Top && y < Bottom();
  }
  bool operator==(const TKeyRect&) const = default;
};

// v measured at the design resolution, at dpi; rounded half away from zero.
std::int32_t ScaleToDpi(std::int32_t v, int dpi);

// The panel's controls, in tab order.
enum TKeyMapControl : int { kcList, kcHide, kcShow, kcNone, kcChange, kcOK, kcCancel, KeyMapControlCount };

// Everything the window places, in client pixels of the unscrolled image and
// panel, at one resolution.
struct TKeyMapLayout {
  int Dpi = KeyMapDesignDpi;
  std::array<TKeyRect, KeyAreaCount + 1> Areas{};  // by area number; [0] unused
  std::int32_t ImageWidth = 0, ImageHeight = 0;
  std::int32_t PanelHeight = 0;                    // the panel is ImageWidth wide, below the image
  std::array<TKeyRect, KeyMapControlCount> Controls{};  // within the panel
  std::int32_t CornerDiameter = 0;                 // of the keys' rounded corners
  std::int32_t PenWidth = 0;                       // of their outline
  double CapFontPixels = 0;                        // the cap text's em height
  std::int32_t WindowFontPixels = 0;               // the panel controls' font
};
TKeyMapLayout KeyMapLayout(int dpi);
// The key area (1..110) under a point of the image, 0 between keys.
int KeyAreaAt(const TKeyMapLayout& layout, std::int32_t x, std::int32_t y);

// The states the window holds, by area number ([0] unused); area 110 shadows
// key 52.
using TKeyStates = std::array<std::uint8_t, KeyAreaCount + 1>;
using TKeyHideFlags = std::array<std::uint8_t, 256>;

std::uint8_t NextKeyHideState(std::uint8_t s);
// Each key takes the entry of its VK; area 110 starts at 0.
TKeyStates KeysFromFlags(const TKeyHideFlags& flags);
// Keys 1..109 in ascending order store their state at their VK: of the two
// Enter keys, the keypad's (93) wins. No other entry is touched.
void FlagsFromKeys(const TKeyStates& keys, TKeyHideFlags& flags);
// A click on an area cycles its state (area 110 cycles key 52's and both
// take the result); returns the key to redraw.
int KeyLabelClick(TKeyStates& keys, int area);

constexpr int KeyGroupCount = 7;
// The drop-down list's items; group 0, all keys, is selected at start.
extern const TTextRow<KeyGroupCount> KeyGroupTexts;
bool KeyInGroup(int group, int key);
// "変更する": every key of the group takes the state.
void SetKeyGroup(TKeyStates& keys, int group, std::uint8_t state);
