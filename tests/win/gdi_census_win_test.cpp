// The overlays' drawing and rebuilding loops leave no GDI object, icon or
// screen DC behind, counted by the census of this program's own calls (Wine's
// GetGuiResources counts nothing, so it cannot tell).
#include <gtest/gtest.h>
#include <windows.h>

#include "gdi_census.h"
#include "overlays/cross_line_form.h"
#include "overlays/cursor_form.h"
#include "overlays/ime_caret_form.h"
#include "overlays/logic/cursor_state.h"
#include "platform/overlay.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "win_test_util.h"

namespace {

class GdiCensusWin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gdi_census::Install()) << "the import table could not be patched";
    saved_ = Setting;
    Setting = DefaultSetting();
    ResetCursorState();
  }
  void TearDown() override {
    ResetCursorState();
    Setting = saved_;
  }
  // What the census holds now.
  struct Count {
    int gdi, icons, dcs;
    bool operator==(const Count&) const = default;
  };
  static Count Now() { return {gdi_census::LiveGdiObjects(), gdi_census::LiveIcons(), gdi_census::HeldDcs()}; }
  static void ExpectSame(const Count& before, const char* what) {
    const Count after = Now();
    EXPECT_EQ(after.gdi, before.gdi) << what << ": GDI objects";
    EXPECT_EQ(after.icons, before.icons) << what << ": icons and cursors";
    EXPECT_EQ(after.dcs, before.dcs) << what << ": screen DCs";
  }

  TACFSetting saved_;
};

TEST_F(GdiCensusWin, CursorSetRebuildsKeepNothing) {
  const Count before = Now();
  const int made = gdi_census::GdiObjectsMade();
  CreateCursorForm();
  ASSERT_NE(MV_CursorF, nullptr);
  for (int round = 0; round < 4; ++round) {
    Setting.ImeMarkNLst[static_cast<std::size_t>(round)] = {L"\u3042", round, round};
    Setting.CursorRevAll = round % 2 == 1;
    MV_CursorF->CursorFinalization();
    MV_CursorF->CursorInitialization();
    ASSERT_TRUE(WaitOverlayBuilds());  // the set is built on a worker
  }
  FreeCursorForm();
  EXPECT_GT(gdi_census::GdiObjectsMade() - made, 4 * 112) << "the census saw too little: is it counting?";
  ExpectSame(before, "four rebuilds of the cursor set");
}

TEST_F(GdiCensusWin, CrossLinesShownAndMovedKeepNothing) {
  CreateCursorForm();
  ASSERT_TRUE(WaitOverlayBuilds());  // the cursor set is built on a worker
  CreateCrossLineForms();
  // The first show makes the pictures and opens the screen, which later
  // shows keep.
  const int made = gdi_census::GdiObjectsMade();
  plat::ShowCrossLines({100, 100});
  const Count before = Now();
  for (int i = 0; i < 40; ++i) {
    plat::ShowCrossLines({100 + 7 * i, 80 + 5 * i});
    if (i % 10 == 9) plat::HideCrossLines();
  }
  plat::ShowCrossLines({100, 100});
  EXPECT_GT(gdi_census::GdiObjectsMade(), made) << "the census saw nothing: is it counting?";
  ExpectSame(before, "40 shows of the cross lines");
  FreeCrossLineForms();
  FreeCursorForm();
}

TEST_F(GdiCensusWin, ImeCaretPaintsKeepNothing) {
  CaretBlinkTime = CaretBlinkNow = static_cast<std::int32_t>(GetCaretBlinkTime());
  CreateImeCaretForm();
  ASSERT_NE(MV_ImeCaretF, nullptr);
  const Count before = Now();
  const int made = gdi_census::GdiObjectsMade();
  TImeCaretThread t;
  for (int i = 0; i < 30; ++i) {
    t.FLeft = 50 + i;
    t.FTop = 60;
    t.FWidth = 4;
    t.FHeight = 16;
    t.FAlpha = i % 3 == 2 ? 0 : 255;
    t.FColor = i % 2 ? 0x0000FF : 0x00FF00;
    MV_ImeCaretF->ImeCaretUpdate(t);
    RedrawWindow(MV_ImeCaretF->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  PumpFor(50);
  EXPECT_GE(gdi_census::GdiObjectsMade() - made, 10) << "the census saw no painting: is it counting?";
  ExpectSame(before, "30 paints of the IME caret");
  FreeImeCaretForm();
}

}  // namespace
