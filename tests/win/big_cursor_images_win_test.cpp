// The big cursor window and its picture set with real GDI and GDI+: the
// loader on PNG, GIF, JPEG and BMP files and on the magnified standard cursors.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <cwchar>
#include <string>
#include <vector>

#include "big_cursor_fixture.h"
#include "overlays/logic/cursor_table.h"

namespace {

using BigCurImages = BigCurFixture;

TEST_F(BigCurImages, WindowIsParkedClickThroughTopMostAndIgnoresClose) {
  Open(L"");
  HWND wnd = MV_BigCurF->Handle();
  wchar_t cls[32] = {};
  GetClassNameW(wnd, cls, 32);
  EXPECT_STREQ(cls, L"TMV_BigCurF");
  EXPECT_TRUE(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_DISABLED);
  const LONG_PTR ex = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  for (LONG_PTR bit : std::initializer_list<LONG_PTR>{WS_EX_TOPMOST, WS_EX_TOOLWINDOW, WS_EX_TRANSPARENT, WS_EX_LAYERED,
                                                         WS_EX_NOACTIVATE})
    EXPECT_TRUE(ex & bit) << std::hex << bit;
  EXPECT_EQ(plat::BigCursorAlpha(), 0);
  const RECT r = MV_BigCurF->BoundsRect();
  EXPECT_EQ(r.left, GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) + 1);
  EXPECT_EQ(r.top, GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) + 1);
  EXPECT_TRUE(IsWindowVisible(wnd));
  SendMessageW(wnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(wnd));
  plat::SetBigCursorAlpha(200);
  plat::MoveBigCursor(40, 30);
  EXPECT_EQ(plat::BigCursorAlpha(), 200);
  EXPECT_EQ(MV_BigCurF->BoundsRect().left, 40);
  EXPECT_EQ(MV_BigCurF->BoundsRect().top, 30);
}

TEST_F(BigCurImages, MagnifiedSetScalesEveryStandardCursorAndItsHotSpot) {
  const int W = GetSystemMetrics(SM_CXCURSOR), H = GetSystemMetrics(SM_CYCURSOR);
  Open(L"");
  for (int ratio : {0, 2}) {
    SCOPED_TRACE(ratio);
    const int k = ratio + 2;
    Setting.BigCurExpRatio = ratio;
    Setting.CursorRevRetDot = 17;
    CursorRefresh = false;
    Reload(L"");
    EXPECT_TRUE(BigCurSetReady);
    EXPECT_FALSE(BigCurGifMode);
    EXPECT_TRUE(CursorRefresh);
    EXPECT_EQ(WindowSize(), (plat::Size{W * k, H * k}));
    EXPECT_EQ(BigCurRevStaDot.load(), std::max(W, H) * k);
    EXPECT_EQ(BigCurRevRetDot.load(), 17);
    ASSERT_TRUE(MV_BigCurF->TransparentColor());
    const COLORREF key = MV_BigCurF->TransparentColorValue();
    EXPECT_TRUE(key == RGB(255, 255, 254) || key == RGB(0, 0, 1) || key == RGB(127, 127, 127)) << std::hex << key;
    for (int i = 0; i < CursorKindCount; ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(plat::BigCursorPictureSize(i), (plat::Size{W * k, H * k}));
      ICONINFO ii{};
      ASSERT_TRUE(GetIconInfo(LoadCursorW(nullptr, MAKEINTRESOURCEW(StdCursors[static_cast<std::size_t>(i)].Id)), &ii));
      if (ii.hbmMask) DeleteObject(ii.hbmMask);
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
      EXPECT_EQ(BigCurHotPoint[static_cast<std::size_t>(i)],
                (plat::Point{k * static_cast<std::int32_t>(ii.xHotspot), k * static_cast<std::int32_t>(ii.yHotspot)}));
    }
    // Each cursor pixel becomes a k x k block; the arrow shows on the key colour.
    const TPicture& arrow = Slot(0);
    EXPECT_EQ(arrow.Pixel(W * k - 1, H * k - 1), key);
    int shape = 0;
    for (int y = 0; y < H * k; ++y)
      for (int x = 0; x < W * k; ++x) {
        const auto c = arrow.Pixel(x, y);
        ASSERT_EQ(c, arrow.Pixel(x - x % k, y - y % k)) << x << "," << y;
        shape += c != key;
      }
    EXPECT_GT(shape, 4 * k * k);
  }
}

TEST_F(BigCurImages, SinglePictureKeysOutItsBottomRightColourUnlessTurnedOff) {
  const std::wstring file = WritePicture(L"big.png", 20, 10, [](int x, int y) {
    return x == 19 && y == 9 ? kMagenta : Asymmetric(x, y);
  });
  Setting.BigCurHotPointX = 3;
  Setting.BigCurHotPointY = 4;
  Open(file);
  EXPECT_FALSE(BigCurSetReady);
  EXPECT_FALSE(BigCurGifMode);
  EXPECT_EQ(WindowSize(), (plat::Size{20, 10}));
  EXPECT_EQ(BigCurHotPoint[0], (plat::Point{3, 4}));
  EXPECT_EQ(plat::BigCursorPictureSize(1), (plat::Size{0, 0}));
  EXPECT_TRUE(MV_BigCurF->TransparentColor());
  EXPECT_EQ(MV_BigCurF->TransparentColorValue(), kMagenta);

  Setting.BigCurNoTrans = true;
  Reload(file);
  EXPECT_FALSE(MV_BigCurF->TransparentColor());
}

TEST_F(BigCurImages, EveryFormatDecodesFromItsFileBytes) {
  struct Case {
    const wchar_t* name;
    const wchar_t* mime;
    bool exact;  // JPEG is lossy
  };
  const Case cases[] = {{L"p.png", L"image/png", true}, {L"p.bmp", L"image/bmp", true}, {L"p.jpg", L"image/jpeg", false}};
  Open(L"");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + std::wcslen(c.name)));
    const std::wstring file = WritePicture(c.name, 33, 17, [](int x, int) { return x < 16 ? kBlack : kWhite; }, c.mime);
    Reload(file);
    ASSERT_EQ(plat::BigCursorPictureSize(0), (plat::Size{33, 17}));
    // The file may go: the picture reads its own copy of the bytes.
    DeleteFileW(file.c_str());
    plat::DrawBigCursorPicture(0, 0, false, nullptr);
    const COLORREF left = Shown().Pixel(2, 8), right = Shown().Pixel(30, 8);
    if (c.exact) {
      EXPECT_EQ(left, kBlack);
      EXPECT_EQ(right, kWhite);
    } else {
      EXPECT_LT(GetGValue(left), 40);
      EXPECT_GT(GetGValue(right), 215);
    }
  }
}

TEST_F(BigCurImages, NumberedSetFillsTheSlotsOfItsSiblings) {
  const auto solid = [](COLORREF c) { return [c](int, int) { return c; }; };
  const std::wstring first = WritePicture(L"my.cursor.01.5.5.png", 12, 12, solid(RGB(10, 10, 10)));
  WritePicture(L"my.cursor.02.1.1.png", 8, 6, solid(RGB(20, 20, 20)));
  WritePicture(L"my.cursor.05.0.0.png", 7, 9, solid(RGB(30, 30, 30)));
  WritePicture(L"my.cursor.06.2.2.bmp", 7, 9, solid(RGB(40, 40, 40)), L"image/bmp");
  Setting.BigCurHotPointX = 9;
  Setting.BigCurHotPointY = 8;
  Open(first);
  EXPECT_TRUE(BigCurSetReady);
  for (int i = 0; i < CursorKindCount; ++i) {
    SCOPED_TRACE(i);
    const plat::Size expected = i == 0 ? plat::Size{12, 12} : i == 1 ? plat::Size{8, 6} : i == 4 ? plat::Size{7, 9}
                                                                                            : plat::Size{};
    EXPECT_EQ(plat::BigCursorPictureSize(i), expected);
  }
  EXPECT_EQ(Slot(4).Pixel(3, 3), RGB(30, 30, 30));
  EXPECT_EQ(BigCurHotPoint[0], (plat::Point{9, 8}));
  EXPECT_EQ(BigCurHotPoint[1], (plat::Point{1, 1}));
  EXPECT_EQ(BigCurHotPoint[4], (plat::Point{0, 0}));
}

TEST_F(BigCurImages, GifSetShowsTheFileOfEachStatus) {
  const COLORREF palette[4] = {kWhite, RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
  const int w = 6, h = 5;
  const auto frame = [&](std::uint8_t i) { return TGifFrame{std::vector<std::uint8_t>(w * h, i)}; };
  const std::wstring first = Write(L"g.1.4.4.gif", EncodeGif(w, h, palette, {frame(1), frame(2), frame(3)}));
  Write(L"g.2.0.0.gif", EncodeGif(3, 7, palette, {frame(2), frame(3)}));
  const std::wstring still = Write(L"still.gif", EncodeGif(w, h, palette, {frame(3)}));

  Open(first);
  EXPECT_TRUE(BigCurGifMode);
  EXPECT_TRUE(BigCurSetReady);
  EXPECT_EQ(MV_BigCurF->imgBigCur.Tag, 0);
  EXPECT_EQ(WindowSize(), (plat::Size{w, h}));
  EXPECT_EQ(Shown().Pixel(2, 2), palette[1]) << "the first frame shows";
  EXPECT_EQ(BigCurGifFile[1], dir_.File(L"g.2.0.0.gif"));
  EXPECT_EQ(BigCurGifFile[2], first);
  EXPECT_EQ(BigCurHotPoint[0], (plat::Point{4, 4}));
  EXPECT_EQ(BigCurHotPoint[1], (plat::Point{0, 0}));
  EXPECT_EQ(BigCurHotPoint[3], (plat::Point{4, 4}));

  plat::ShowBigCursorGif(1);
  EXPECT_EQ(MV_BigCurF->imgBigCur.Tag, 1);
  EXPECT_EQ(WindowSize(), (plat::Size{3, 7}));
  EXPECT_EQ(Shown().Pixel(1, 1), palette[2]);
  plat::ShowBigCursorGif(3);
  EXPECT_EQ(WindowSize(), (plat::Size{w, h}));
  EXPECT_EQ(Shown().Pixel(1, 1), palette[1]);
  // A file of the set that went away leaves the picture as it was.
  DeleteFileW(dir_.File(L"g.2.0.0.gif").c_str());
  plat::ShowBigCursorGif(1);
  EXPECT_EQ(MV_BigCurF->imgBigCur.Tag, 1);
  EXPECT_EQ(WindowSize(), (plat::Size{w, h}));

  // One frame: an ordinary picture, drawn and turned like a PNG.
  Reload(still);
  EXPECT_FALSE(BigCurGifMode);
  EXPECT_FALSE(BigCurSetReady);
  EXPECT_EQ(plat::BigCursorPictureSize(0), (plat::Size{w, h}));
}

// A black, a white and an inverting block on a transparent ground: the ground
// becomes the key colour and the inverting block almost black.
HCURSOR MonochromeCursor() {
  BYTE andBits[32 * 4], xorBits[32 * 4];
  for (int y = 0; y < 32; ++y)
    for (int byte = 0; byte < 4; ++byte) {
      const bool top = y < 8;
      // Byte 0: black (AND 0, XOR 0); byte 1: white (0, 1); byte 2: inverting (1, 1).
      andBits[y * 4 + byte] = top && byte < 2 ? 0x00 : 0xFF;
      xorBits[y * 4 + byte] = top && (byte == 1 || byte == 2) ? 0xFF : 0x00;
    }
  return CreateCursor(GetModuleHandleW(nullptr), 3, 5, 32, 32, andBits, xorBits);
}

// A white square with a straight alpha channel and an empty mask.
HCURSOR AlphaCursor() {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 32;
  bi.bmiHeader.biHeight = -32;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* px = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) px[y * 32 + x] = x >= 8 && x < 16 && y >= 8 && y < 16 ? 0xFFFFFFFFu : 0u;
  HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, mask);
  PatBlt(dc, 0, 0, 32, 32, BLACKNESS);
  SelectObject(dc, old);
  DeleteDC(dc);
  ICONINFO ii{FALSE, 0, 0, mask, colour};
  HCURSOR c = CreateIconIndirect(&ii);
  DeleteObject(mask);
  DeleteObject(colour);
  return c;
}

struct Probe {
  int x, y;  // in cursor pixels
  COLORREF colour;
};

void ExpectMagnified(HCURSOR cursor, int k, const std::vector<Probe>& probes) {
  ASSERT_NE(cursor, nullptr);
  const TPicture pic = MagnifiedCursor(cursor, 32, 32, k);
  ASSERT_EQ(pic.Width(), 32 * k);
  ASSERT_EQ(pic.Height(), 32 * k);
  for (const Probe& p : probes)
    for (int dy = 0; dy < k; ++dy)
      for (int dx = 0; dx < k; ++dx)
        ASSERT_EQ(pic.Pixel(p.x * k + dx, p.y * k + dy), p.colour) << p.x << "," << p.y << " +" << dx << "," << dy;
}

TEST_F(BigCurImages, MagnifiedCursorKeysItsGroundAndDarkensInvertingParts) {
  HCURSOR c = MonochromeCursor();
  ExpectMagnified(c, 3,
                  {{2, 2, kBlack}, {10, 2, kWhite}, {18, 2, RGB(0, 0, 1)}, {28, 2, RGB(255, 255, 254)},
                   {2, 20, RGB(255, 255, 254)}, {31, 31, RGB(255, 255, 254)}});
  DestroyCursor(c);
}

// The rim rule itself is checked on bitmaps (CursorMask). Here, what every
// platform shows: Windows draws DI_IMAGE over the destination (black ground,
// keyed; a black rim), Wine blends it by the alpha channel (all white). Either
// way the white shape stays opaque, the rim or the ground beside it is never
// the key colour, and the ground is keyed exactly when it was drawn black.
TEST_F(BigCurImages, MagnifiedAlphaCursorKeepsItsWhiteOpaque) {
  HCURSOR c = AlphaCursor();
  TDib probe(32, 32);
  probe.Fill(kWhite);
  DrawIconEx(probe.Dc(), 0, 0, c, 32, 32, 0, nullptr, DI_IMAGE);
  GdiFlush();
  const bool blended = probe.Pixel(0, 0) == kWhite;
  const COLORREF ground = blended ? kWhite : RGB(0, 0, 1), rim = blended ? kWhite : kBlack;
  RecordProperty("alpha_drawn", blended ? "blended" : "over");
  ExpectMagnified(c, 2, {{12, 12, kWhite}, {8, 15, kWhite}, {7, 12, rim}, {12, 16, rim}, {5, 5, ground},
                         {31, 31, ground}});
  DestroyCursor(c);
}

}  // namespace
