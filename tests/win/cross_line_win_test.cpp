// The cross lines with real user32 and GDI: what they read from the screen,
// where they stand, and that showing them again touches only what changed.
#include <gtest/gtest.h>
#include <windows.h>

#include <initializer_list>
#include <utility>

#include "overlays/cross_line_form.h"
#include "overlays/cursor_form.h"
#include "platform/overlay.h"
#include "win_test_util.h"

namespace {

struct TDesk {
  int left, top, width, height;
};

TDesk Desk() {
  return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
          GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

RECT Bounds(const TMV_CrossLineF* f) { return f->BoundsRect(); }

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// A plain top-most patch of one colour on the screen.
HWND Patch(bool white, int x, int y, int w, int h) {
  const wchar_t* cls = white ? L"MovalyTestWhitePatch" : L"MovalyTestBlackPatch";
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExW(GetModuleHandleW(nullptr), cls, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(white ? WHITE_BRUSH : BLACK_BRUSH));
    wc.lpszClassName = cls;
    RegisterClassExW(&wc);
  }
  return CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, L"", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Counts the size changes asked of the line windows, written or not.
int SizeWrites = 0;
LRESULT CALLBACK CountSizeWrites(int code, WPARAM wParam, LPARAM lParam) {
  const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && cwp->message == WM_WINDOWPOSCHANGING &&
      (cwp->hwnd == MV_CrossLineH->Handle() || cwp->hwnd == MV_CrossLineV->Handle()) &&
      !(reinterpret_cast<const WINDOWPOS*>(cwp->lParam)->flags & SWP_NOSIZE))
    ++SizeWrites;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Counts the moves in the z-order asked of the line windows.
int ZOrderWrites = 0;
LRESULT CALLBACK CountZOrderWrites(int code, WPARAM wParam, LPARAM lParam) {
  const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && cwp->message == WM_WINDOWPOSCHANGING &&
      (cwp->hwnd == MV_CrossLineH->Handle() || cwp->hwnd == MV_CrossLineV->Handle()) &&
      !(reinterpret_cast<const WINDOWPOS*>(cwp->lParam)->flags & SWP_NOZORDER))
    ++ZOrderWrites;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The top-most window order from the top: the lines and the given window.
bool VerticalThenHorizontalAbove(HWND other) {
  int vAt = -1, hAt = -1, otherAt = -1, i = 0;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT), ++i) {
    if (w == MV_CrossLineV->Handle()) vAt = i;
    if (w == MV_CrossLineH->Handle()) hAt = i;
    if (w == other) otherAt = i;
  }
  return vAt == 0 && hAt == 1 && otherAt > hAt;
}

// On the screen: white at 100..299 x 100..299, black right of it and below
// it, so the row and the column through (250, 200) each cross both colours.
class CrossLineWin : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateCrossLineForms();
    ASSERT_NE(MV_CrossLineH, nullptr);
    ASSERT_NE(MV_CrossLineV, nullptr);
    patches_[0] = Patch(true, 100, 100, 200, 200);
    patches_[1] = Patch(false, 300, 100, 200, 200);
    patches_[2] = Patch(false, 100, 300, 200, 200);
    for (HWND p : patches_) ASSERT_NE(p, nullptr);
    PumpFor(200);
  }
  void TearDown() override {
    FreeCrossLineForms();
    for (HWND p : patches_) DestroyWindow(p);
  }
  // Inverted screen under each line at a few points off the crossing.
  void ExpectInvertedPatches(const char* when) {
    SCOPED_TRACE(when);
    const TDesk d = Desk();
    for (auto [x, want] : {std::pair{150, kBlack}, {299, kBlack}, {300, kWhite}, {450, kWhite}})
      EXPECT_EQ(MV_CrossLineH->PicturePixel(x - d.left, 0), want) << "row at x=" << x;
    for (auto [y, want] : {std::pair{150, kBlack}, {299, kBlack}, {300, kWhite}, {450, kWhite}})
      EXPECT_EQ(MV_CrossLineV->PicturePixel(0, y - d.top), want) << "column at y=" << y;
  }
  HWND patches_[3] = {};
};

TEST_F(CrossLineWin, CreatedHiddenParkedDisabledAndClickThrough) {
  const TDesk d = Desk();
  for (TMV_CrossLineF* f : {MV_CrossLineH, MV_CrossLineV}) {
    HWND wnd = f->Handle();
    EXPECT_EQ(f->ClassName(), L"TMV_CrossLineF");
    EXPECT_TRUE(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_DISABLED);
    const LONG_PTR ex = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    for (LONG_PTR bit : std::initializer_list<LONG_PTR>{WS_EX_TOPMOST, WS_EX_TOOLWINDOW, WS_EX_TRANSPARENT, WS_EX_LAYERED,
                                                         WS_EX_NOACTIVATE})
      EXPECT_TRUE(ex & bit) << std::hex << bit;
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_EQ(f->AlphaBlendValue(), 0);
    const RECT r = Bounds(f);
    EXPECT_EQ(r.left, d.left + d.width + 1);
    EXPECT_EQ(r.top, d.top + d.height + 1);
    SendMessageW(wnd, WM_CLOSE, 0, 0);  // lives on until freed
    EXPECT_TRUE(IsWindow(wnd));
  }
  EXPECT_EQ(Bounds(MV_CrossLineH).bottom - Bounds(MV_CrossLineH).top, 1);
  EXPECT_EQ(Bounds(MV_CrossLineV).right - Bounds(MV_CrossLineV).left, 1);
  EXPECT_FALSE(plat::CrossLinesShown());

  TMV_CrossLineF* h = MV_CrossLineH;
  CreateCrossLineForms();  // a second call keeps the windows
  EXPECT_EQ(MV_CrossLineH, h);
  HWND wnd = h->Handle();
  FreeCrossLineForms();
  EXPECT_EQ(MV_CrossLineH, nullptr);
  EXPECT_EQ(MV_CrossLineV, nullptr);
  EXPECT_FALSE(IsWindow(wnd));
  plat::ShowCrossLines({250, 200});  // nothing to show: no crash, nothing shown
  EXPECT_FALSE(plat::CrossLinesShown());
}

TEST_F(CrossLineWin, ShownLinesSpanTheDesktopAndShowTheScreenInverted) {
  const TDesk d = Desk();
  plat::ShowCrossLines({250, 200});
  EXPECT_TRUE(plat::CrossLinesShown());
  EXPECT_EQ(MV_CrossLineH->AlphaBlendValue(), 255);
  EXPECT_EQ(MV_CrossLineV->AlphaBlendValue(), 255);

  RECT r = Bounds(MV_CrossLineH);
  EXPECT_EQ(r.left, d.left);
  EXPECT_EQ(r.top, 200);
  EXPECT_EQ(r.right - r.left, d.width);
  EXPECT_EQ(r.bottom - r.top, 1);
  r = Bounds(MV_CrossLineV);
  EXPECT_EQ(r.left, 250);
  EXPECT_EQ(r.top, d.top);
  EXPECT_EQ(r.right - r.left, 1);
  EXPECT_EQ(r.bottom - r.top, d.height);
  EXPECT_EQ(MV_CrossLineH->PictureSize().cx, d.width);
  EXPECT_EQ(MV_CrossLineH->PictureSize().cy, 1);
  EXPECT_EQ(MV_CrossLineV->PictureSize().cx, 1);
  EXPECT_EQ(MV_CrossLineV->PictureSize().cy, d.height);
  ExpectInvertedPatches("first show");

  // The vertical line on top, the horizontal one under it, both over the patches.
  int vAt = -1, hAt = -1, patchAt = -1, i = 0;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT), ++i) {
    if (w == MV_CrossLineV->Handle()) vAt = i;
    if (w == MV_CrossLineH->Handle()) hAt = i;
    if (w == patches_[0] && patchAt < 0) patchAt = i;
  }
  EXPECT_GE(vAt, 0);
  EXPECT_LT(vAt, hAt);
  EXPECT_LT(hAt, patchAt);

  // What reaches the screen is the picture: the row is black over white.
  PumpFor(200);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetPixel(screen, 150, 200), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(screen, 150, 201), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(screen, 450, 200), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(screen, 250, 450), RGB(255, 255, 255));
  ReleaseDC(nullptr, screen);

  // Shown again at the same point the lines must not read themselves back.
  // Windows leaves layered windows out of a screen read; Wine reads the X
  // screen, where the lines' pixels stay until the windows they uncover have
  // repainted, so there they are first hidden and the screen given time.
  if (UnderWine()) {
    plat::HideCrossLines();
    PumpFor(200);
  }
  plat::ShowCrossLines({250, 200});
  ExpectInvertedPatches("second show at the same point");

  // Elsewhere: the row at y=450 crosses only the lower black patch.
  plat::ShowCrossLines({450, 450});
  EXPECT_EQ(Bounds(MV_CrossLineH).top, 450);
  EXPECT_EQ(Bounds(MV_CrossLineV).left, 450);
  EXPECT_EQ(MV_CrossLineH->PicturePixel(150 - d.left, 0), kWhite);
  EXPECT_EQ(MV_CrossLineV->PicturePixel(0, 150 - d.top), kWhite);
}

// The colour the patches give the screen at (x, y); -1 where no patch is.
long long PatchColour(int x, int y) {
  if (x >= 100 && x < 300 && y >= 100 && y < 300) return kWhite;
  if ((x >= 300 && x < 500 && y >= 100 && y < 300) || (x >= 100 && x < 300 && y >= 300 && y < 500)) return kBlack;
  return -1;
}

// A line follows the pointer without stepping aside first, so a read of the
// screen shows the other line where it crosses the new row or column. After
// every kind of move the crossing, the pixel where each line meets the
// other's old place, and what reaches the screen are the screen inverted.
TEST_F(CrossLineWin, AfterEveryKindOfMoveTheLinesAndTheirCrossingShowTheScreenInverted) {
  const TDesk d = Desk();
  struct TMove {
    const char* kind;
    int x, y;
  };
  const TMove moves[] = {{"first", 250, 200},      {"diagonal", 350, 250},   {"horizontal", 150, 250},
                         {"vertical", 150, 350},   {"diagonal", 250, 150},   {"horizontal", 450, 150},
                         {"vertical", 450, 250},   {"diagonal", 260, 120},   {"back on the first", 250, 200}};
  int oldX = -1, oldY = -1;
  for (const TMove& m : moves) {
    plat::ShowCrossLines({m.x, m.y});
    PumpFor(60);  // the lines paint, the patches repaint what the lines uncovered
    const auto h = [&](int x) { return MV_CrossLineH->PicturePixel(x - d.left, 0); };
    const auto v = [&](int y) { return MV_CrossLineV->PicturePixel(0, y - d.top); };
    const auto inv = [](long long c) { return static_cast<std::uint32_t>(c ^ 0xFFFFFF); };
    SCOPED_TRACE(testing::Message() << m.kind << " move to (" << m.x << ", " << m.y << ")");
    ASSERT_EQ(Bounds(MV_CrossLineH).top, m.y);
    ASSERT_EQ(Bounds(MV_CrossLineV).left, m.x);
    ASSERT_NE(PatchColour(m.x, m.y), -1);
    EXPECT_EQ(h(m.x), inv(PatchColour(m.x, m.y))) << "horizontal line at the crossing";
    EXPECT_EQ(v(m.y), inv(PatchColour(m.x, m.y))) << "vertical line at the crossing";
    if (oldX >= 0 && PatchColour(oldX, m.y) != -1) {
      EXPECT_EQ(h(oldX), inv(PatchColour(oldX, m.y))) << "row where the column stood, x=" << oldX;
    }
    if (oldY >= 0 && PatchColour(m.x, oldY) != -1) {
      EXPECT_EQ(v(oldY), inv(PatchColour(m.x, oldY))) << "column where the row stood, y=" << oldY;
    }
    for (int x : {120, 299, 300, 480})
      if (PatchColour(x, m.y) != -1) {
        EXPECT_EQ(h(x), inv(PatchColour(x, m.y))) << "row at x=" << x;
      }
    for (int y : {120, 299, 300, 480})
      if (PatchColour(m.x, y) != -1) {
        EXPECT_EQ(v(y), inv(PatchColour(m.x, y))) << "column at y=" << y;
      }
    HDC screen = GetDC(nullptr);
    const COLORREF want = PatchColour(m.x, m.y) == kWhite ? RGB(0, 0, 0) : RGB(255, 255, 255);
    EXPECT_EQ(GetPixel(screen, m.x, m.y), want) << "the crossing on the screen";
    if (oldX >= 0 && oldX != m.x && PatchColour(oldX, m.y) != -1) {
      EXPECT_EQ(GetPixel(screen, oldX, m.y), PatchColour(oldX, m.y) == kWhite ? RGB(0, 0, 0) : RGB(255, 255, 255))
          << "the row on the screen where the column stood";
    }
    ReleaseDC(nullptr, screen);
    oldX = m.x;
    oldY = m.y;
  }
}

// The pointer moves along the row while the window under the row turns from
// white to black: on Windows, whose screen reads leave layered windows out,
// the line is read again in place and turns white there. Wine reads the X
// screen, lines included: there the line keeps what it read when it came to
// the row, and must not read itself (it would show the screen uninverted).
TEST_F(CrossLineWin, WhatChangesUnderTheRowShowsAsThePointerMovesAlongIt) {
  const TDesk d = Desk();
  const auto h = [&](int x) { return MV_CrossLineH->PicturePixel(x - d.left, 0); };
  for (int x = 250; x < 280; ++x) {
    plat::ShowCrossLines({x, 200});
    PumpFor(10);
  }
  ASSERT_EQ(h(150), kBlack) << "over white";
  DestroyWindow(patches_[0]);
  patches_[0] = Patch(false, 100, 100, 200, 200);
  PumpFor(200);
  for (int x = 280; x < 285; ++x) {
    plat::ShowCrossLines({x, 200});
    PumpFor(20);
  }
  EXPECT_EQ(Bounds(MV_CrossLineH).top, 200);
  EXPECT_EQ(h(150), UnderWine() ? kBlack : kWhite) << "the row where the window turned black";
  EXPECT_EQ(h(450), kWhite) << "the row over the black window beside it";
}

TEST_F(CrossLineWin, HideParksBothAndShowingAgainWritesNoSize) {
  const TDesk d = Desk();
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountSizeWrites, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  SizeWrites = 0;
  plat::ShowCrossLines({250, 200});
  EXPECT_GT(SizeWrites, 0) << "the first show sizes the lines to the desktop";

  plat::HideCrossLines();
  EXPECT_FALSE(plat::CrossLinesShown());
  EXPECT_EQ(MV_CrossLineH->AlphaBlendValue(), 0);
  EXPECT_EQ(MV_CrossLineV->AlphaBlendValue(), 0);
  EXPECT_EQ(Bounds(MV_CrossLineH).top, d.top + d.height + 1);
  EXPECT_EQ(Bounds(MV_CrossLineV).left, d.left + d.width + 1);
  plat::HideCrossLines();  // hiding hidden lines changes nothing
  EXPECT_EQ(Bounds(MV_CrossLineH).top, d.top + d.height + 1);

  SizeWrites = 0;
  plat::ShowCrossLines({260, 210});
  plat::ShowCrossLines({270, 220});
  EXPECT_EQ(SizeWrites, 0);
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(plat::CrossLinesShown());
  EXPECT_EQ(Bounds(MV_CrossLineH).top, 220);
  EXPECT_EQ(Bounds(MV_CrossLineV).left, 270);
  ExpectInvertedPatches("shown again after hiding");
}

// Every update keeps the lines above every other top-most window, but
// reorders nothing that is already in place.
TEST_F(CrossLineWin, LinesStayOnTopAndAreRaisedOnlyWhenSomethingCameAbove) {
  plat::ShowCrossLines({250, 200});
  ASSERT_TRUE(VerticalThenHorizontalAbove(patches_[0]));
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountZOrderWrites, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  ZOrderWrites = 0;
  plat::ShowCrossLines({260, 210});
  EXPECT_EQ(ZOrderWrites, 0) << "lines already on top were raised again";

  // Another program's top-most window comes up over them.
  HWND later = Patch(true, 600, 100, 50, 50);
  ASSERT_NE(later, nullptr);
  ASSERT_FALSE(VerticalThenHorizontalAbove(later));
  plat::ShowCrossLines({270, 220});
  EXPECT_GT(ZOrderWrites, 0);
  EXPECT_TRUE(VerticalThenHorizontalAbove(later)) << "the lines stayed under a window that came on top";

  // One that came between them: the vertical line still on top.
  ASSERT_TRUE(SetWindowPos(later, MV_CrossLineV->Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  ASSERT_EQ(GetWindow(MV_CrossLineV->Handle(), GW_HWNDNEXT), later);
  ZOrderWrites = 0;
  plat::ShowCrossLines({280, 230});
  EXPECT_GT(ZOrderWrites, 0);
  EXPECT_TRUE(VerticalThenHorizontalAbove(later)) << "a window stayed between the lines";
  UnhookWindowsHookEx(hook);
  DestroyWindow(later);
}

}  // namespace
