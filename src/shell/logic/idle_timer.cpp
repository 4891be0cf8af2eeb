#include "shell/logic/idle_timer.h"

#include "overlays/logic/cursor_state.h"
#include "platform/thread_owner.h"
#include "platform/timers.h"
#include "settings/setting.h"

void CursorHideTick() {
  CheckOwner(TThreadRole::Main, "CursorHideRestart, CursorAutoHidden, WheelCursorMark, CursorRefresh");
  if (CursorHideRestart.exchange(false)) plat::TimerSetTag(plat::MainTimer::CursorHide, Setting.CursorHideTime);
  const std::int32_t tag = plat::TimerTag(plat::MainTimer::CursorHide);
  if (Setting.CursorHideTime <= 0 || tag < 0) return;
  if (tag == 0) {
    CursorAutoHidden = true;
    if (Setting.WheelCursorMode == 1) WheelCursorMark = false;
    CursorRefresh = true;
  }
  plat::TimerSetTag(plat::MainTimer::CursorHide, tag - 1);
}
