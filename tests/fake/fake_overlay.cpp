#include "fake_overlay.h"

#include "fake_window.h"

namespace fake {

OverlayState Overlay;

void ResetOverlay() { Overlay = OverlayState{}; }

}  // namespace fake

namespace plat {

bool TryCursorPosition(Point& p) {
  if (!fake::Overlay.positionReadable) return false;
  p = fake::Cursor;
  return true;
}

std::uint8_t BigCursorAlpha() { return fake::Overlay.bigAlpha; }
void SetBigCursorAlpha(std::uint8_t alpha) { fake::Overlay.bigAlpha = alpha; }
Size BigCursorWindowSize() { return fake::Overlay.bigSize; }
void MoveBigCursor(std::int32_t left, std::int32_t top) {
  fake::Overlay.bigOrigin = {left, top};
  ++fake::Overlay.bigMoves;
}
void RaiseBigCursor() { ++fake::Overlay.bigRaises; }

Size BigCursorPictureSize(int slot) {
  if (slot < 0 || slot >= 14) return {};
  return fake::Overlay.pictures[static_cast<std::size_t>(slot)];
}

// The window takes the picture's size, turned for statuses 2 and 3 when rotating.
void DrawBigCursorPicture(int slot, std::int32_t status, bool rotate, const BigCursorMark* mark) {
  Size s = BigCursorPictureSize(slot);
  if (rotate && (status == 2 || status == 3)) s = {s.Height, s.Width};
  fake::Overlay.bigSize = s;
  fake::Overlay.drawings.push_back({slot, status, rotate, mark ? mark->Text : L""});
}

void ShowBigCursorGif(std::int32_t status) { fake::Overlay.gifShows.push_back(status); }

bool CrossLinesShown() { return fake::Overlay.crossShown; }
void ShowCrossLines(Point at) {
  fake::Overlay.crossShown = true;
  fake::Overlay.crossAt = at;
  ++fake::Overlay.crossShows;
}
void HideCrossLines() { fake::Overlay.crossShown = false; }

}  // namespace plat
