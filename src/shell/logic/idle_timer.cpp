#include "shell/logic/idle_timer.h"

#include "overlays/logic/cursor_state.h"
#include "platform/thread_owner.h"
#include "overlays/logic/idle_countdown.h"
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

void CursorHideTimer() {
  using plat::MainTimer;
  TIdleCountdown& c = IdleCountdown;
  if (CursorHideRestart.exchange(false)) {
    // A move only the tracker saw, at the time it wrote.
    const std::uint32_t at = CursorHideRestartAt.load();
    if (static_cast<std::int32_t>(at - c.RestartedAt) > 0) c.RestartedAt = at;
    plat::TimerSetTag(MainTimer::CursorHide, Setting.CursorHideTime);
  }
  const std::int32_t t = Setting.CursorHideTime;
  c.ArmedFor = t;
  if (t <= 0 || plat::TimerTag(MainTimer::CursorHide) < 0) {
    c.Armed = false;
    plat::TimerStop(MainTimer::CursorHide);
    return;
  }
  const std::int32_t left =
      static_cast<std::int32_t>(c.RestartedAt + static_cast<std::uint32_t>(t) * 1000u - plat::TickMs());
  if (left > 0) {
    c.Armed = true;
    plat::TimerStart(MainTimer::CursorHide, static_cast<unsigned>(left));
    return;
  }
  c.Armed = false;
  plat::TimerStop(MainTimer::CursorHide);
  plat::TimerSetTag(MainTimer::CursorHide, 0);
  CursorHideTick();
}
