// The key-hide map's keys drawn anti-aliased with GDI+: rounded outlines, the
// L-shaped main Enter, the state colours and the cap texts. Windows only.
#include "platform/win32/gdiplus_api.h"

#include <iterator>
#include <string>

#include "ui/keyboard_form.h"

namespace {

Gdiplus::ARGB Opaque(std::uint32_t rrggbb) { return 0xFF000000u | rrggbb; }

Gdiplus::ARGB FaceColour() {
  const COLORREF c = GetSysColor(COLOR_BTNFACE);
  return Opaque((static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c));
}

// The pixels a key covers: the outline runs along its first and last rows and
// columns.
struct TBox {
  int l, t, r, b;
};
TBox Box(const TKeyRect& k) { return {k.Left, k.Top, k.Right() - 1, k.Bottom() - 1}; }

void AddRoundedRect(Gdiplus::GpPath* path, const TBox& k, int d) {
  G::GdipAddPathArcI(path, k.l, k.t, d, d, 180, 90);
  G::GdipAddPathArcI(path, k.r - d, k.t, d, d, 270, 90);
  G::GdipAddPathArcI(path, k.r - d, k.b - d, d, d, 0, 90);
  G::GdipAddPathArcI(path, k.l, k.b - d, d, d, 90, 90);
  G::GdipClosePathFigure(path);
}

// The main Enter with its upper-left arm, clockwise from the arm's top-left;
// the corner where the arm's bottom meets the key's left edge turns inward.
void AddEnterOutline(Gdiplus::GpPath* path, const TBox& arm, const TBox& k, int d) {
  G::GdipAddPathArcI(path, arm.l, arm.t, d, d, 180, 90);
  G::GdipAddPathArcI(path, k.r - d, k.t, d, d, 270, 90);
  G::GdipAddPathArcI(path, k.r - d, k.b - d, d, d, 0, 90);
  G::GdipAddPathArcI(path, k.l, k.b - d, d, d, 90, 90);
  G::GdipAddPathArcI(path, k.l - d, arm.b, d, d, 0, -90);
  G::GdipAddPathArcI(path, arm.l, arm.b - d, d, d, 90, 90);
  G::GdipClosePathFigure(path);
}

// The window's face; where it is not installed, whatever the system puts in
// its place for GDI, which links to a Japanese face.
Gdiplus::GpFont* CapFont(HDC dc, double pixels) {
  constexpr wchar_t kFace[] = L"メイリオ";
  Gdiplus::GpFont* font = nullptr;
  Gdiplus::GpFontFamily* family = nullptr;
  if (G::GdipCreateFontFamilyFromName(kFace, nullptr, &family) == Gdiplus::Ok && family) {
    G::GdipCreateFont(family, static_cast<Gdiplus::REAL>(pixels), Gdiplus::FontStyleRegular, Gdiplus::UnitPixel,
                      &font);
    G::GdipDeleteFontFamily(family);
    if (font) return font;
  }
  LOGFONTW lf{};
  lf.lfHeight = -static_cast<LONG>(pixels + 0.5);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = ANTIALIASED_QUALITY;
  std::copy(std::begin(kFace), std::end(kFace), lf.lfFaceName);
  if (G::GdipCreateFontFromLogfontW(dc, &lf, &font) != Gdiplus::Ok) font = nullptr;
  return font;
}

}  // namespace

void DrawKeyboard(HDC dc, const TKeyMapLayout& layout, const TKeyStates& keys, int k) {
  Gdiplus::GpGraphics* g = nullptr;
  if (G::GdipCreateFromHDC(dc, &g) != Gdiplus::Ok || !g) return;
  G::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
  G::GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAliasGridFit);

  Gdiplus::GpPen* pen = nullptr;
  G::GdipCreatePen1(0xFFC0C0C0, static_cast<Gdiplus::REAL>(layout.PenWidth), Gdiplus::UnitPixel, &pen);
  Gdiplus::GpSolidFill* face = nullptr;
  G::GdipCreateSolidFill(FaceColour(), &face);
  Gdiplus::GpSolidFill* ink = nullptr;
  G::GdipCreateSolidFill(0xFF000000, &ink);
  Gdiplus::GpFont* font = CapFont(dc, layout.CapFontPixels);
  Gdiplus::GpStringFormat* format = nullptr;
  G::GdipCreateStringFormat(Gdiplus::StringFormatFlagsMeasureTrailingSpaces, LANG_NEUTRAL, &format);
  G::GdipSetStringFormatAlign(format, Gdiplus::StringAlignmentCenter);
  G::GdipSetStringFormatLineAlign(format, Gdiplus::StringAlignmentCenter);

  const int d = std::max(1, layout.CornerDiameter);
  // Half the outline lies outside a key; a redrawn key first clears that much
  // around it, so its old edge does not show through the new one.
  const int spill = (layout.PenWidth + 1) / 2;
  auto clear = [&](const TKeyRect& r) {
    G::GdipFillRectangleI(g, reinterpret_cast<Gdiplus::GpBrush*>(face), r.Left - spill, r.Top - spill,
                          r.Width + 2 * spill, r.Height + 2 * spill);
  };
  if (k == 0)
    G::GdipGraphicsClear(g, FaceColour());

  const int first = k == 0 ? 1 : k, last = k == 0 ? KeyCount : k;
  for (int key = first; key <= last; ++key) {
    const TKeyRect& r = layout.Areas[key];
    Gdiplus::GpPath* path = nullptr;
    G::GdipCreatePath(Gdiplus::FillModeAlternate, &path);
    if (key == MainEnterKey) {
      if (k != 0) {
        clear(layout.Areas[EnterArmArea]);
        clear(r);
      }
      AddEnterOutline(path, Box(layout.Areas[EnterArmArea]), Box(r), d);
    } else {
      if (k != 0) clear(r);
      AddRoundedRect(path, Box(r), d);
    }
    Gdiplus::GpSolidFill* fill = nullptr;
    G::GdipCreateSolidFill(Opaque(KeyHideStateColours[std::min<int>(keys[key], khNone)]), &fill);
    G::GdipFillPath(g, reinterpret_cast<Gdiplus::GpBrush*>(fill), path);
    G::GdipDrawPath(g, pen, path);
    G::GdipDeleteBrush(reinterpret_cast<Gdiplus::GpBrush*>(fill));
    G::GdipDeletePath(path);
    if (font) {
      const std::wstring cap = KeyCaption(key);
      const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(r.Left), static_cast<Gdiplus::REAL>(r.Top),
                               static_cast<Gdiplus::REAL>(r.Width), static_cast<Gdiplus::REAL>(r.Height));
      G::GdipDrawString(g, cap.c_str(), static_cast<INT>(cap.size()), font, &box, format,
                        reinterpret_cast<Gdiplus::GpBrush*>(ink));
    }
  }

  G::GdipDeleteStringFormat(format);
  if (font) G::GdipDeleteFont(font);
  G::GdipDeleteBrush(reinterpret_cast<Gdiplus::GpBrush*>(ink));
  G::GdipDeleteBrush(reinterpret_cast<Gdiplus::GpBrush*>(face));
  G::GdipDeletePen(pen);
  G::GdipFlush(g, Gdiplus::FlushIntentionSync);
  G::GdipDeleteGraphics(g);
}
