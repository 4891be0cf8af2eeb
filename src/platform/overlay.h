// The overlay windows as the cursor tracker sees them: the big cursor window
// with its picture set, and the two cross lines. Portable declarations; the
// Win32 build implements them in the overlay forms, the native tests with an
// in-memory double. Main thread only, except TryCursorPosition.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window.h"

namespace plat {

// The pointer position; false where it cannot be read (a secure desktop).
bool TryCursorPosition(Point& p);

struct Size {
  std::int32_t Width = 0, Height = 0;
  bool operator==(const Size&) const = default;
};

// The big cursor window: opacity 0 off, 1 on but not shown, else shown.
std::uint8_t BigCursorAlpha();
void SetBigCursorAlpha(std::uint8_t alpha);
Size BigCursorWindowSize();
void MoveBigCursor(std::int32_t left, std::int32_t top);
void RaiseBigCursor();

// A picture slot of the loaded set; 0x0 when the slot is empty.
Size BigCursorPictureSize(int slot);

// The IME mark drawn over the big cursor picture.
struct BigCursorMark {
  std::wstring Text;
  std::int32_t X = 0, Y = 0;   // position in the picture's own orientation
  std::int32_t Points = 0;     // font size
};
// Redraws the window's picture from slot, turned for the reversal status
// (rotate: statuses 2 and 3 turn by 270 degrees instead of flipping), with
// the mark unless mark is null. The window takes the turned picture's size;
// the stored picture keeps its orientation.
void DrawBigCursorPicture(int slot, std::int32_t status, bool rotate, const BigCursorMark* mark);
// GIF sets: shows the file of the reversal status when it exists (the window
// takes its size); otherwise the picture stays.
void ShowBigCursorGif(std::int32_t status);

// The cross lines through the pointer.
bool CrossLinesShown();
void ShowCrossLines(Point at);
void HideCrossLines();

}  // namespace plat
