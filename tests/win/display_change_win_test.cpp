// A change of the monitor layout or resolution while the overlays show,
// through the real main window. Neither Xvfb nor Wine here can change the
// layout (Xvfb keeps the one size it started with), so each case puts the
// overlay where an old layout would have left it and sends the main window
// what the system broadcasts after a change: it must lay everything out
// again from the desktop as it is, without waiting for the pointer to move.
#include <gtest/gtest.h>
#include <windows.h>

#include "hooks/hook_state.h"
#include "overlays/big_cursor_form.h"
#include "overlays/cross_line_form.h"
#include "overlays/cursor_form.h"
#include "overlays/logic/cursor_state.h"
#include "platform/overlay.h"
#include "main_form_run.h"
#include "settings/settings_file.h"

namespace {

RECT VirtualDesktop() {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void Place(HWND wnd, int x, int y, int w, int h) {
  SetWindowPos(wnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// What the system sends after a change of the layout or of the scaling.
struct Broadcast {
  const char* name;
  UINT msg;
};
const Broadcast kChanges[] = {{"WM_DISPLAYCHANGE", WM_DISPLAYCHANGE}, {"WM_DPICHANGED", WM_DPICHANGED}};

void SendChange(HWND main, const Broadcast& b) {
  const RECT d = VirtualDesktop();
  if (b.msg == WM_DPICHANGED)
    SendMessageW(main, b.msg, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&d));
  else
    SendMessageW(main, b.msg, 32, MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
}

class DisplayChangeWin : public ::testing::Test {
 protected:
  void SetUp() override {
    TACFSetting s = DefaultSetting();
    s.CurInterval = 20;
    run_ = std::make_unique<MainFormRun>(L"\u753B\u9762", s);
    ASSERT_TRUE(run_->Saved());
    run_->Form().Create();
    ASSERT_FALSE(Application.Terminated());
    ASSERT_TRUE(WaitOverlayBuilds());
  }
  void TearDown() override {
    CrossLineToggle = false;
    run_.reset();
  }
  std::unique_ptr<MainFormRun> run_;
};

// The lines span the whole desktop and the big cursor stands at the pointer
// after the change, with the pointer still.
TEST_F(DisplayChangeWin, CrossLinesAndBigCursorFollowTheNewDesktop) {
  CrossLineToggle = true;
  run_->Form().popBigCursorClick();
  ASSERT_TRUE(BigCurOn);
  ASSERT_TRUE(PumpUntil(3000, [] { return plat::CrossLinesShown(); }));
  PumpFor(200);  // the tracker has drawn and placed everything once
  const RECT d = VirtualDesktop();
  const RECT big = MV_BigCurF->BoundsRect();

  for (const Broadcast& b : kChanges) {
    SCOPED_TRACE(b.name);
    // Where the lines and the big cursor of a smaller desktop would be.
    Place(MV_CrossLineH->Handle(), d.left + 10, MV_CrossLineH->BoundsRect().top, 300, 1);
    Place(MV_CrossLineV->Handle(), MV_CrossLineV->BoundsRect().left, d.top + 10, 1, 200);
    Place(MV_BigCurF->Handle(), big.left + 150, big.top + 100, big.right - big.left, big.bottom - big.top);
    PumpFor(200);
    ASSERT_EQ(MV_CrossLineH->BoundsRect().right - MV_CrossLineH->BoundsRect().left, 300)
        << "something else laid the lines out before the change was announced";

    SendChange(run_->Handle(), b);
    EXPECT_TRUE(PumpUntil(3000, [&] {
      const RECT h = MV_CrossLineH->BoundsRect(), v = MV_CrossLineV->BoundsRect();
      return h.left == d.left && h.right == d.right && v.top == d.top && v.bottom == d.bottom;
    })) << "the cross lines kept the old desktop";
    EXPECT_TRUE(plat::CrossLinesShown());
    EXPECT_EQ(MV_CrossLineH->PictureSize().cx, d.right - d.left);
    EXPECT_EQ(MV_CrossLineV->PictureSize().cy, d.bottom - d.top);
    EXPECT_TRUE(PumpUntil(1000, [&] { return MV_BigCurF->BoundsRect().left == big.left; }));
    const RECT now = MV_BigCurF->BoundsRect();
    EXPECT_EQ(now.left, big.left);
    EXPECT_EQ(now.top, big.top);
  }
}

// The cleaning screen covers the new desktop, one label centred on each
// monitor, and stays on: the mode and the input it swallows are unchanged.
TEST_F(DisplayChangeWin, TheCleaningScreenCoversTheNewDesktop) {
  TMV_MainF& form = run_->Form();
  const RECT d = VirtualDesktop();
  for (const Broadcast& b : kChanges) {
    SCOPED_TRACE(b.name);
    form.popCleaningClick(2);
    ASSERT_EQ(CleaningMode, 2);
    ASSERT_FALSE(form.CleaningLabels().empty());
    const HWND oldLabel = form.CleaningLabels()[0].wnd;
    Place(MV_CursorF->Handle(), d.left + 20, d.top + 20, 400, 300);
    Place(oldLabel, 0, 0, 50, 10);

    SendChange(run_->Handle(), b);
    EXPECT_EQ(CleaningMode, 2);
    EXPECT_EQ(MV_CursorF->AlphaBlendValue(), CursorFormCleaning);
    const RECT r = MV_CursorF->BoundsRect();
    EXPECT_EQ(r.left, d.left);
    EXPECT_EQ(r.top, d.top);
    EXPECT_EQ(r.right, d.right);
    EXPECT_EQ(r.bottom, d.bottom);
    const auto& labels = form.CleaningLabels();
    ASSERT_EQ(static_cast<int>(labels.size()), GetSystemMetrics(SM_CMONITORS));
    EXPECT_EQ(labels[0].name, L"lblCleaningMsg0");
    if (labels[0].wnd != oldLabel) {
      EXPECT_FALSE(IsWindow(oldLabel)) << "the old label was left behind";
    }
    ExpectCentredOnItsMonitor(labels[0].wnd);

    form.popCleaningClick(0);
    EXPECT_TRUE(form.CleaningLabels().empty());
    EXPECT_EQ(MV_CursorF->BoundsRect().right - MV_CursorF->BoundsRect().left, 1);
  }
  // Without a cleaning screen a change leaves the parked window alone.
  SendChange(run_->Handle(), kChanges[0]);
  EXPECT_EQ(MV_CursorF->AlphaBlendValue(), CursorFormParked);
  EXPECT_EQ(MV_CursorF->BoundsRect().right - MV_CursorF->BoundsRect().left, 1);
}

}  // namespace
