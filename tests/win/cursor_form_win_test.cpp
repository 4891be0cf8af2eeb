// The own-cursor window and the cursor set with real user32 and GDI.
//
// Where Wine differs from Windows the program follows Windows and these tests
// check what Wine allows: Wine's shared standard cursor handles are not the
// 0x10003..0x1001F values, SetSystemCursor is accepted without taking the
// handle, SystemParametersInfo(SPI_SETCURSORS) fails, GetGuiResources counts
// nothing, and "ＭＳ ゴシック" is drawn with a substitute font.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "hooks/hook_state.h"
#include "overlays/cursor_form.h"
#include "settings/settings_file.h"
#include "win_test_util.h"

namespace {

struct Pixels {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;  // top-down BGRA
  std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
  bool operator==(const Pixels&) const = default;
};

Pixels Read(HBITMAP bmp) {
  BITMAP bm{};
  GetObjectW(bmp, sizeof bm, &bm);
  return {bm.bmWidth, bm.bmHeight, PixelsOf(bmp, true)};
}

struct CursorPicture {
  POINT hot{};
  int colourBits = 0;  // 0: monochrome
  Pixels mask, colour;
};

CursorPicture Picture(std::uintptr_t cursor) {
  ICONINFO ii{};
  CursorPicture c;
  if (!GetIconInfo(reinterpret_cast<HCURSOR>(cursor), &ii)) {
    ADD_FAILURE() << "GetIconInfo failed for " << cursor;
    return c;
  }
  c.hot = {static_cast<LONG>(ii.xHotspot), static_cast<LONG>(ii.yHotspot)};
  c.mask = Read(ii.hbmMask);
  if (ii.hbmColor) {
    BITMAP bm{};
    GetObjectW(ii.hbmColor, sizeof bm, &bm);
    c.colourBits = bm.bmBitsPixel;
    c.colour = Read(ii.hbmColor);
  }
  DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  return c;
}

Pixels Turned(const Pixels& p, bool mirror, bool flip) {
  Pixels t = p;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      t.px[static_cast<std::size_t>(y * p.w + x)] = p.At(mirror ? p.w - 1 - x : x, flip ? p.h - 1 - y : y);
  return t;
}

class CursorFormWin : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Setting;
    Setting = DefaultSetting();
    Setting.ImeMarkNSiz = 9;
    ResetCursorState();
    CurHidden = false;
    CreateCursorForm();
    ASSERT_NE(MV_CursorF, nullptr);
    ASSERT_TRUE(WaitOverlayBuilds());
  }
  void TearDown() override {
    FreeCursorForm();
    ResetCursorState();
    Setting = saved_;
  }
  void Rebuild() {
    MV_CursorF->CursorInitialization();
    ASSERT_TRUE(WaitOverlayBuilds());
  }
  TACFSetting saved_;
};

TEST_F(CursorFormWin, WindowIsParkedDisabledClickThroughAndTopMost) {
  HWND wnd = MV_CursorF->Handle();
  EXPECT_EQ(CursorFormHandle, reinterpret_cast<std::uintptr_t>(wnd));
  EXPECT_TRUE(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_DISABLED);
  const LONG_PTR ex = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  for (LONG_PTR bit : std::initializer_list<LONG_PTR>{WS_EX_TOPMOST, WS_EX_TOOLWINDOW, WS_EX_TRANSPARENT, WS_EX_LAYERED,
                                                         WS_EX_NOACTIVATE})
    EXPECT_TRUE(ex & bit) << std::hex << bit;
  EXPECT_TRUE(IsWindowVisible(wnd));
  EXPECT_EQ(MV_CursorF->AlphaBlendValue(), CursorFormParked);
  EXPECT_EQ(plat::CursorWindowAlpha(), 0);
  BYTE alpha = 255;
  DWORD flags = 0;
  if (GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags)) {
    EXPECT_EQ(alpha, 0);
  }
  RECT r{};
  GetWindowRect(wnd, &r);
  EXPECT_EQ(r.left, GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) + 1);
  EXPECT_EQ(r.top, GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) + 1);
  EXPECT_EQ(r.right - r.left, 1);
  EXPECT_EQ(r.bottom - r.top, 1);
  EXPECT_TRUE(MV_CursorF->CursorNone());

  TMV_CursorF* first = MV_CursorF;
  CreateCursorForm();  // a second call keeps the one window
  EXPECT_EQ(MV_CursorF, first);

  // The hooks' opacity protocol goes through the window.
  plat::SetCursorWindowAlpha(CursorFormCover);
  EXPECT_EQ(plat::CursorWindowAlpha(), CursorFormCover);
  plat::SetCursorWindowAlpha(CursorFormParked);

  // Another top-most window comes on top; BringToTopMost puts ours above it.
  HWND other = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 20,
                               20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, BringToTopMostFlags);
  BringToTopMost(wnd);
  bool oursFirst = false;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == wnd) { oursFirst = true; break; }
    if (w == other) break;
  }
  EXPECT_TRUE(oursFirst);
  DestroyWindow(other);
  EXPECT_EQ(BringToTopMostFlags, 0x213u);

  FreeCursorForm();
  EXPECT_EQ(MV_CursorF, nullptr);
  EXPECT_EQ(CursorFormHandle, 0u);
  EXPECT_FALSE(IsWindow(wnd));
}

TEST_F(CursorFormWin, SetHas112VariantsWithTurnedHotSpotsAndMasks) {
  TMV_CursorF& f = *MV_CursorF;
  EXPECT_EQ(f.VariantsBuilt(), 112);
  const int W = GetSystemMetrics(SM_CXCURSOR), H = GetSystemMetrics(SM_CYCURSOR);
  auto check = [&](int index, bool turns) {
    SCOPED_TRACE(testing::Message() << "index " << index << (turns ? " turns" : " stays"));
    const CursorPicture base = Picture(f.VariantHandle(0, 0, index));
    const CursorPicture source = Picture(f.CopyHandle(index));
    EXPECT_EQ(base.hot.x, source.hot.x);
    EXPECT_EQ(base.hot.y, source.hot.y);
    ASSERT_EQ(base.mask.w, W);
    for (int s = 1; s < 4; ++s) {
      const bool mirror = turns && (s & 1), flip = turns && (s & 2);
      const CursorPicture v = Picture(f.VariantHandle(s, 0, index));
      EXPECT_EQ(v.hot.x, mirror ? W - base.hot.x - 1 : base.hot.x) << "status " << s;
      EXPECT_EQ(v.hot.y, flip ? H - base.hot.y - 1 : base.hot.y) << "status " << s;
      EXPECT_TRUE(v.mask == Turned(base.mask, mirror, flip)) << "mask of status " << s;
      EXPECT_TRUE(v.colour == Turned(base.colour, mirror, flip)) << "colour of status " << s;
    }
  };
  check(0, true);    // arrow
  check(13, true);   // hand
  check(5, false);   // I-beam stays as it is
  Setting.CursorRevAll = true;
  Rebuild();
  check(5, true);
}

TEST_F(CursorFormWin, MarkChangesOnlyTheColourAndBlankMarksNothing) {
  Setting.ImeMarkNLst[0] = {L"\u3042", 2, 2};
  Setting.ImeMarkNLst[13] = {L" \u3000", 2, 2};
  for (bool turns : {false, true}) {
    SCOPED_TRACE(turns ? "mark turns with the cursor" : "mark stays readable");
    Setting.ImeMarkFlip = turns;
    Rebuild();
    TMV_CursorF& f = *MV_CursorF;
    const CursorPicture plain = Picture(f.VariantHandle(0, 0, 0));
    const CursorPicture marked = Picture(f.VariantHandle(0, 1, 0));
    EXPECT_TRUE(marked.mask == plain.mask);
    EXPECT_FALSE(marked.colour == plain.colour);
    const CursorPicture markedMirrored = Picture(f.VariantHandle(1, 1, 0));
    // Turning with the cursor gives the mirror image of the marked cursor;
    // staying readable does not.
    EXPECT_EQ(markedMirrored.colour == Turned(marked.colour, true, false), turns);
    EXPECT_EQ(markedMirrored.hot.x, Picture(f.VariantHandle(1, 0, 0)).hot.x);
    // The statuses share one drawing of the cursor: no mark leaks into a plain one.
    for (int s = 1; s < 4; ++s)
      EXPECT_TRUE(Picture(f.VariantHandle(s, 0, 0)).colour == Turned(plain.colour, s & 1, s & 2)) << "status " << s;

    for (int s = 0; s < 4; ++s) {
      const CursorPicture a = Picture(f.VariantHandle(s, 0, 13)), b = Picture(f.VariantHandle(s, 1, 13));
      EXPECT_TRUE(a.colour == b.colour && a.mask == b.mask) << "blank mark, status " << s;
    }
  }
}

TEST_F(CursorFormWin, ProgramCursorsAreBlankAndAlphaMark) {
  const CursorPicture none = Picture(MV_CursorF->NoneCursorHandle());
  EXPECT_EQ(none.colourBits, 0);  // monochrome: AND and XOR halves in one mask
  ASSERT_EQ(none.mask.h, 2 * none.mask.w);
  const int n = none.mask.w;
  for (int y = 0; y < none.mask.h; ++y)
    for (int x = 0; x < n; ++x)
      ASSERT_EQ(none.mask.At(x, y) & 0xFFFFFF, y < n ? 0xFFFFFFu : 0u) << x << "," << y;
  EXPECT_EQ(none.hot.x * 32, 15 * n);
  EXPECT_EQ(none.hot.y * 32, 15 * n);

  const CursorPicture mark = Picture(MV_CursorF->MarkCursorHandle());
  EXPECT_EQ(mark.colourBits, 32);
  const int m = mark.colour.w;
  ASSERT_EQ(m, 32) << "drawn for 32x32 cursors";
  EXPECT_EQ(mark.hot.x, 15);
  EXPECT_EQ(mark.hot.y, 15);
  EXPECT_EQ(mark.colour.At(0, 0) >> 24, 0u);       // outside the disc: transparent
  EXPECT_EQ(mark.colour.At(15, 15), 0xFFFFFFFFu);  // the arrows' centre: opaque white
  EXPECT_EQ(mark.colour.At(8, 8), 0xFF286EDCu);     // the disc: opaque blue
  EXPECT_EQ(mark.colour.At(15, 1), 0xFFFFFFFFu);   // the rim
}

TEST_F(CursorFormWin, RebuildsLeaveNoHandleBehind) {
  const HANDLE self = GetCurrentProcess();
  const DWORD gdiBefore = GetGuiResources(self, GR_GDIOBJECTS);
  const DWORD userBefore = GetGuiResources(self, GR_USEROBJECTS);
  std::vector<std::uintptr_t> handles;
  for (int round = 0; round < 4; ++round) {
    Setting.ImeMarkNLst[round] = {L"\u3042", round, round};
    Rebuild();
    ASSERT_EQ(MV_CursorF->VariantsBuilt(), 112);
  }
  TMV_CursorF& f = *MV_CursorF;
  for (int i = 0; i < CursorKindCount; ++i) {
    handles.push_back(f.CopyHandle(i));
    for (int s = 0; s < 4; ++s)
      for (int v = 0; v < 2; ++v) handles.push_back(f.VariantHandle(s, v, i));
  }
  handles.push_back(f.MarkCursorHandle());
  handles.push_back(f.NoneCursorHandle());
  f.CursorFinalization();
  EXPECT_EQ(f.VariantsBuilt(), 0);
  for (std::uintptr_t h : handles) {
    ICONINFO ii{};
    const bool alive = GetIconInfo(reinterpret_cast<HCURSOR>(h), &ii) != FALSE;
    if (alive) {
      DeleteObject(ii.hbmMask);
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
    }
    EXPECT_FALSE(alive) << "cursor " << h << " outlived the set";
  }
  Rebuild();
  f.CursorFinalization();
  if (gdiBefore == 0 && userBefore == 0) {
    // Wine counts nothing here; the per-handle check above is what it allows.
    GTEST_LOG_(INFO) << "GetGuiResources counts nothing on this system (Wine)";
  } else {
    // The set was built when counting began; now it is gone.
    EXPECT_LT(GetGuiResources(self, GR_GDIOBJECTS), gdiBefore);
    EXPECT_LE(GetGuiResources(self, GR_USEROBJECTS) + 128, userBefore);
    const DWORD gdiEmpty = GetGuiResources(self, GR_GDIOBJECTS);
    const DWORD userEmpty = GetGuiResources(self, GR_USEROBJECTS);
    for (int round = 0; round < 3; ++round) Rebuild();
    f.CursorFinalization();
    EXPECT_EQ(GetGuiResources(self, GR_GDIOBJECTS), gdiEmpty);
    EXPECT_EQ(GetGuiResources(self, GR_USEROBJECTS), userEmpty);
  }
}

TEST_F(CursorFormWin, HideCursorAndCurrentCursorOnTheRealSystem) {
  TMV_CursorF& f = *MV_CursorF;
  // Wine accepts SetSystemCursor without changing anything, so what reaches
  // the screen cannot be seen here; the choice itself is covered natively.
  f.HideCursor(true);
  EXPECT_TRUE(CurHidden);
  CurRevStatus = 3;
  f.HideCursor(false);
  EXPECT_FALSE(CurHidden);
  EXPECT_EQ(f.VariantsBuilt(), 112);  // installing copies leaves the set whole
  CurRevStatus = 0;
  f.HideCursor(false);

  // The standard handles: Windows shares 0x10003.., Wine has handles of its own.
  int others = 0;
  for (const TStdCursor& c : StdCursors) {
    const HCURSOR shared = LoadCursorW(nullptr, MAKEINTRESOURCEW(c.Id));
    EXPECT_NE(shared, nullptr) << c.Id;
    others += reinterpret_cast<std::uintptr_t>(shared) != c.StdHandle;
  }
  if (others) GTEST_LOG_(INFO) << others << " standard cursors have shared handles of their own here (Wine)";
  // One monitor here: the handle is returned as the system reports it.
  ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  CURSORINFO ci{};
  ci.cbSize = sizeof ci;
  ASSERT_TRUE(GetCursorInfo(&ci));
  const std::uintptr_t expected = (ci.flags & CURSOR_SHOWING) ? reinterpret_cast<std::uintptr_t>(ci.hCursor) : 0;
  EXPECT_EQ(GetCurrentCursor(), expected);
}

}  // namespace
