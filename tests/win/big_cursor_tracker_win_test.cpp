// The tracker's update with the real windows and pictures: the cursor code
// picks the picture of the standard cursor the pointer shows, the window
// lands with its hot spot on the pointer, and the pointer's cursor over a
// window of our own is read as the system reports it.
//
// Wine's standard cursor handles are the process's own (not 0x10003…), so
// there a cursor of ours reads as an application's own cursor; the mapping
// of the standard handles is driven with the values Windows reports.
#include "big_cursor_fixture.h"
#include "overlays/logic/big_cursor_tracker.h"
#include "overlays/logic/cursor_table.h"

namespace {

class BigCurTrackerWin : public BigCurFixture {
 protected:
  void SetUp() override {
    BigCurFixture::SetUp();
    set_.CursorInitialization();
  }
  void TearDown() override {
    set_.CursorFinalization();
    BigCurFixture::TearDown();
  }
  void Update(plat::CursorHandle shown) {
    t_.FNewCurHnd = shown;
    CursorRefresh = true;
    BigCursorUpdate(t_, set_);
  }
  static bool ShowsSlot(int i) {
    const plat::Size s = plat::BigCursorPictureSize(i);
    if (Shown().Width() != s.Width || Shown().Height() != s.Height) return false;
    for (int y = 0; y < s.Height; ++y)
      for (int x = 0; x < s.Width; ++x)
        if (Shown().Pixel(x, y) != Slot(i).Pixel(x, y)) return false;
    return true;
  }

  TCursorSet set_;
  TBigCursorTracker t_;
};

TEST_F(BigCurTrackerWin, StandardHandlesPickTheirMagnifiedPictures) {
  Setting.BigCurExpRatio = 1;  // three times
  Setting.BigCurAlphaValue = 255;
  Open(L"");
  BigCurOn = true;
  t_.FNewPos = {300, 200};
  for (int i : {0, 5, 13}) {
    SCOPED_TRACE(testing::Message() << "cursor " << i);
    Update(StdCursors[static_cast<std::size_t>(i)].StdHandle);
    EXPECT_TRUE(ShowsSlot(i));
    const RECT r = MV_BigCurF->BoundsRect();
    const plat::Point hot = BigCurHotPoint[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.left, 300 - hot.x);
    EXPECT_EQ(r.top, 200 - hot.y);
    EXPECT_EQ(MV_BigCurF->AlphaBlendValue(), 255);
  }
  // Off: the window goes, the system cursors are the user's again.
  BigCurOn = false;
  Update(StdCursors[0].StdHandle);
  EXPECT_EQ(MV_BigCurF->AlphaBlendValue(), 0);
  EXPECT_FALSE(CurHidden);
}

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

TEST_F(BigCurTrackerWin, PointerOverOurWindowReadsItsCursor) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
  wc.lpszClassName = L"MovalyTrackerIBeam";
  RegisterClassW(&wc);
  HWND wnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200,
                             nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(wnd, nullptr);
  SetCursorPos(150, 150);
  const auto ibeam = reinterpret_cast<plat::CursorHandle>(wc.hCursor);
  for (int i = 0; i < 100 && GetCurrentCursor() != ibeam; ++i) {
    SetCursorPos(150 + i % 2, 150);
    PumpFor(20);
  }
  EXPECT_EQ(GetCurrentCursor(), ibeam);

  Setting.BigCurAlphaValue = 255;
  Setting.BigCurOrgCur = 0;  // over an application's own cursor: its own only
  Open(L"");
  BigCurOn = true;
  t_.FNewPos = {150, 150};
  Update(GetCurrentCursor());
  if (ibeam == StdCursors[5].StdHandle) {  // Windows
    EXPECT_EQ(BigCursorIndex(t_), 5);
    EXPECT_EQ(MV_BigCurF->AlphaBlendValue(), 255);
  } else {  // Wine: the process's own handle
    EXPECT_EQ(BigCursorIndex(t_), bcAppCursor);
    EXPECT_EQ(MV_BigCurF->AlphaBlendValue(), 1);
  }
  DestroyWindow(wnd);
  UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

// With the default of a raise on every update, a window that came above the
// big cursor is under it again after the next update; nothing else moves it.
TEST_F(BigCurTrackerWin, AWindowThatCameAboveIsUnderTheBigCursorAfterTheNextUpdate) {
  Setting.BigCurTopMost = 1;
  Open(L"");
  BigCurOn = true;
  t_.FNewPos = {300, 200};
  Update(StdCursors[0].StdHandle);
  WNDCLASSW wc{};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"MovalyTrackerAbove";
  RegisterClassW(&wc);
  HWND above = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 600,
                               100, 40, 40, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(above, nullptr);
  const auto aboveBigCursor = [above] {
    for (HWND w = GetWindow(MV_BigCurF->Handle(), GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
      if (w == above) return true;
    return false;
  };
  ASSERT_TRUE(aboveBigCursor());
  t_.FNewPos = {310, 205};
  Update(StdCursors[0].StdHandle);
  EXPECT_FALSE(aboveBigCursor());
  DestroyWindow(above);
  UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

}  // namespace
