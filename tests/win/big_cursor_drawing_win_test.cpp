// The big cursor's drawing with real GDI and GDI+: pictures turned for each
// reversal status, the IME mark and its halo, files the decoder cannot read,
// and reloading without leaks.
//
// Wine's GetGuiResources counts nothing, so the leak check also counts the
// GDI objects through the census of this program's own calls, and the live
// images by the program's own count; on Windows all three bite. Wine draws
// this text without antialiasing whatever the font asks for, so the check for
// blended mark pixels bites only on Windows.
#include <algorithm>
#include <cwchar>
#include <functional>

#include "big_cursor_fixture.h"
#include "gdi_census.h"
#include "overlays/logic/big_cursor_tracker.h"

namespace {

using BigCurDrawing = BigCurFixture;

struct Turned {
  std::int32_t status;
  bool rotate;
  bool swapped;  // the window is H x W
  // Which pixel of the W x H picture lands at (u, v) of the window.
  std::function<POINT(int u, int v, int W, int H)> from;
};

TEST_F(BigCurDrawing, EachStatusTurnsThePictureAndLeavesTheStoredOneAsItWas) {
  const int W = 5, H = 3;
  Setting.BigCurNoTrans = true;
  Open(WritePicture(L"turn.png", W, H, Asymmetric));
  ASSERT_EQ(plat::BigCursorPictureSize(0), (plat::Size{W, H}));
  const Turned cases[] = {
      {0, false, false, [](int u, int v, int, int) { return POINT{u, v}; }},
      {0, true, false, [](int u, int v, int, int) { return POINT{u, v}; }},
      {1, false, false, [](int u, int v, int w, int) { return POINT{w - 1 - u, v}; }},
      {1, true, false, [](int u, int v, int w, int) { return POINT{w - 1 - u, v}; }},
      {2, false, false, [](int u, int v, int, int h) { return POINT{u, h - 1 - v}; }},
      // 270 degrees clockwise: the picture's top-right corner comes to the top-left.
      {2, true, true, [](int u, int v, int w, int) { return POINT{w - 1 - v, u}; }},
      {3, false, false, [](int u, int v, int w, int h) { return POINT{w - 1 - u, h - 1 - v}; }},
      {3, true, true, [](int u, int v, int w, int h) { return POINT{w - 1 - v, h - 1 - u}; }},
  };
  for (const Turned& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << (c.rotate ? " rotating" : ""));
    plat::DrawBigCursorPicture(0, c.status, c.rotate, nullptr);
    const plat::Size win = c.swapped ? plat::Size{H, W} : plat::Size{W, H};
    ASSERT_EQ(WindowSize(), win);
    ASSERT_EQ(Shown().Width(), win.Width);
    ASSERT_EQ(Shown().Height(), win.Height);
    EXPECT_EQ(BigCurRevStaDot.load(), W);
    for (int v = 0; v < win.Height; ++v)
      for (int u = 0; u < win.Width; ++u) {
        const POINT p = c.from(u, v, W, H);
        ASSERT_EQ(Shown().Pixel(u, v), Asymmetric(p.x, p.y)) << u << "," << v;
      }
    ASSERT_EQ(plat::BigCursorPictureSize(0), (plat::Size{W, H}));
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) ASSERT_EQ(Slot(0).Pixel(x, y), Asymmetric(x, y)) << x << "," << y;
  }
}

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // right and bottom inclusive
  bool Empty() const { return right < 0; }
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
};

// The mark's text size as the drawing measures it: the default GUI face at
// the size in points, without antialiasing.
SIZE TextSize(const std::wstring& text, int points) {
  LOGFONTW lf{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  HDC dc = CreateCompatibleDC(nullptr);
  lf.lfHeight = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
  lf.lfWidth = 0;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE s{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &s);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return s;
}

TEST_F(BigCurDrawing, MarkIsBlackOnAHaloAtItsPlaceForEachStatus) {
  const COLORREF grey = RGB(128, 128, 128);
  Open(WritePicture(L"mark.png", 60, 40, [&](int, int) { return grey; }));
  ASSERT_EQ(MV_BigCurF->TransparentColorValue(), grey);
  const plat::BigCursorMark mark{L"M", 6, 4, 12};
  const SIZE text = TextSize(mark.Text, mark.Points);
  ASSERT_GT(text.cx, 0);

  for (int status = 0; status < 4; ++status)
    for (bool rotate : {false, true}) {
      SCOPED_TRACE(testing::Message() << "status " << status << (rotate ? " rotating" : ""));
      plat::DrawBigCursorPicture(0, status, rotate, &mark);
      const plat::Size win = WindowSize();
      const plat::Point at = BigCursorMarkOrigin(status, rotate, win, {mark.X, mark.Y}, {text.cx, text.cy});
      Box black, halo;
      for (int y = 0; y < win.Height; ++y)
        for (int x = 0; x < win.Width; ++x) {
          const COLORREF c = Shown().Pixel(x, y);
          if (c == kBlack) black.Add(x, y);
          else if (c == kWhite) halo.Add(x, y);
          else ASSERT_EQ(c, grey) << "a blended pixel at " << x << "," << y;
        }
      ASSERT_FALSE(black.Empty());
      EXPECT_GE(black.left, at.x);
      EXPECT_GE(black.top, at.y);
      EXPECT_LT(black.right, at.x + text.cx);
      EXPECT_LT(black.bottom, at.y + text.cy);
      ASSERT_FALSE(halo.Empty());
      EXPECT_EQ(halo.left, black.left - 1);
      EXPECT_EQ(halo.right, black.right + 1);
      EXPECT_EQ(halo.top, black.top - 1);
      EXPECT_EQ(halo.bottom, black.bottom + 1);
    }

  // Without a mark the picture stays plain: the grey covers the old mark.
  plat::DrawBigCursorPicture(0, 0, false, nullptr);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(Shown().Pixel(x, y), grey) << x << "," << y;
}

TEST_F(BigCurDrawing, HaloIsOffWhiteWhenWhiteIsTheKeyColour) {
  Open(WritePicture(L"white.png", 40, 30, [](int, int) { return kWhite; }));
  ASSERT_EQ(MV_BigCurF->TransparentColorValue(), kWhite);
  const plat::BigCursorMark mark{L"M", 6, 4, 12};
  plat::DrawBigCursorPicture(0, 0, false, &mark);
  int offWhite = 0, black = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      offWhite += Shown().Pixel(x, y) == RGB(255, 255, 254);
      black += Shown().Pixel(x, y) == kBlack;
    }
  EXPECT_GT(black, 0);
  EXPECT_GT(offWhite, 0);
}

struct BadFile {
  const wchar_t* name;
  std::function<std::string(const std::string& png)> bytes;  // nullptr: the file is missing
  plat::Size size;  // of the picture shown; {-1, -1}: the magnified set
  bool setReady;
};

TEST_F(BigCurDrawing, UnreadableFilesGiveAnEmptyPictureAndTooLargeOnesTheMagnifiedCursors) {
  const std::string png = EncodePicture(4, 4, Asymmetric, L"image/png");
  ASSERT_FALSE(png.empty());
  const auto same = [](const std::string& p) { return p; };
  const plat::Size magnified{-1, -1}, nothing{0, 0}, four{4, 4};
  WriteBytes(dir_.File(L"h.02.1.1.png"), png);
  const BadFile cases[] = {
      {L"missing.01.1.1.png", nullptr, magnified, true},
      {L"notes.01.1.1.png", [](const std::string&) { return std::string("not a picture at all"); }, nothing, true},
      {L"cut.png", [](const std::string& p) { return p.substr(0, p.size() / 2); }, nothing, false},
      {L"empty.png", [](const std::string&) { return std::string(); }, nothing, false},
      {L"zero.bmp", [](const std::string&) { return MonochromeBmp(0, 0); }, nothing, false},
      // The largest picture taken, one pixel more, and far more; a file one
      // byte longer than any read. Refused for their size, they give the
      // magnified cursors (each comes after a picture that is not them).
      {L"cap.bmp", [](const std::string&) { return MonochromeBmp(2048, 2048); }, {2048, 2048}, false},
      {L"over.bmp", [](const std::string&) { return MonochromeBmp(2049, 2048); }, magnified, true},
      {L"a.b.c.d.e.f.png", same, four, false},
      {L"huge.bmp", [](const std::string&) { return MonochromeBmp(10000, 10000); }, magnified, true},
      {L"nodots", same, four, false},
      {L"long.png",
       [](const std::string& p) {
         return p + std::string(static_cast<std::size_t>(TPicture::MaxFileBytes) + 1 - p.size(), '\0');
       },
       magnified, true},
      {L"h.01.10000.5.png", same, four, false},
      {L"h.01.5.-1.png", same, four, false},
  };
  const int W = GetSystemMetrics(SM_CXCURSOR), H = GetSystemMetrics(SM_CYCURSOR);
  const int k = Setting.BigCurExpRatio + 2;
  const plat::BigCursorMark mark{L"あ", 1, 1, 9};
  Open(L"");
  for (const BadFile& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
    const std::wstring file = dir_.File(c.name);
    if (c.bytes) WriteBytes(file, c.bytes(png));
    Reload(file);
    EXPECT_EQ(BigCurSetReady, c.setReady);
    const plat::Size expected = c.size == magnified ? plat::Size{k * W, k * H} : c.size;
    EXPECT_EQ(WindowSize(), expected);
    EXPECT_EQ(plat::BigCursorPictureSize(0), expected);
    // Nothing to key out of nothing.
    EXPECT_EQ(MV_BigCurF->TransparentColor(), c.size != nothing);
    if (c.size == four) {
      EXPECT_EQ(plat::BigCursorPictureSize(1), nothing);
    }
    // Whatever was loaded can be drawn in every way the tracker asks for.
    for (int status = 0; status < 4; ++status) {
      plat::DrawBigCursorPicture(0, status, status % 2 == 1, &mark);
      plat::ShowBigCursorGif(status);
    }
    DeleteFileW(file.c_str());
  }
}

TEST_F(BigCurDrawing, ReloadingKeepsNoImagesOrGdiObjectsBehind) {
  const COLORREF palette[4] = {kWhite, RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
  const auto frame = [](std::uint8_t i) { return TGifFrame{std::vector<std::uint8_t>(16 * 16, i)}; };
  const std::wstring gif = Write(L"g.1.2.2.gif", EncodeGif(16, 16, palette, {frame(1), frame(2), frame(3)}));
  Write(L"g.3.1.1.gif", EncodeGif(16, 16, palette, {frame(3), frame(1)}));
  const std::wstring set = WritePicture(L"s.01.1.1.png", 24, 24, Asymmetric);
  WritePicture(L"s.02.1.1.png", 24, 24, Asymmetric);
  WritePicture(L"s.14.1.1.png", 24, 24, Asymmetric);
  const std::wstring files[] = {set, L"", gif};
  const plat::BigCursorMark mark{L"A", 2, 2, 9};
  const auto round = [&](int i) {
    Reload(files[i % 3]);
    for (int status = 0; status < 4; ++status) {
      plat::DrawBigCursorPicture(i % 14, status, true, &mark);
      plat::ShowBigCursorGif(status);
    }
  };

  ASSERT_TRUE(gdi_census::Install());
  Open(L"");
  for (int i = 0; i < 3; ++i) round(i);
  const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  const int imagesBefore = TPicture::LiveCount();
  const int censusBefore = gdi_census::LiveGdiObjects(), iconsBefore = gdi_census::LiveIcons();
  const int made = gdi_census::GdiObjectsMade();
  // Ends on the kind of set it started from, so the counts compare.
  for (int i = 3; i < 102; ++i) round(i);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore);
  EXPECT_EQ(TPicture::LiveCount(), imagesBefore);
  // The count that works under Wine too.
  EXPECT_GT(gdi_census::GdiObjectsMade(), made) << "the census saw nothing: is it counting?";
  EXPECT_EQ(gdi_census::LiveGdiObjects(), censusBefore);
  EXPECT_EQ(gdi_census::LiveIcons(), iconsBefore);
}

}  // namespace
