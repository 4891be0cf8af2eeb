// The own-cursor window engaged over the pointer is the window at the point
// (so the wheel notches can be posted past it); released, it is not.
#include <gtest/gtest.h>
#include <windows.h>

#include "overlays/cursor_form.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "win_test_util.h"

namespace {

TEST(CursorEngageWin, EngagedWindowIsHitReleasedIsNot) {
  CreateCursorForm();
  ASSERT_NE(MV_CursorF, nullptr);
  const plat::Point p{200, 200};
  plat::SetCursorWindowAlpha(CursorFormWheelAnchor);
  plat::EngageCursorWindow(p.x - 1, p.y - 1, 3, 3);
  PumpFor(50);
  EXPECT_EQ(plat::WindowAtPoint(p), plat::CursorWindow());
  EXPECT_FALSE(GetWindowLongPtrW(MV_CursorF->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);

  plat::SetCursorWindowAlpha(CursorFormParked);
  PumpFor(50);
  EXPECT_NE(plat::WindowAtPoint(p), plat::CursorWindow());
  EXPECT_TRUE(GetWindowLongPtrW(MV_CursorF->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  FreeCursorForm();
}

}  // namespace
