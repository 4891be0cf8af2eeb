/*
 * Records when activity last happened and arms one timer for CursorHideTime seconds; while it is
 * armed, a restart moves only the recorded time and the tag.
 */
#include "overlays/logic/idle_countdown.h"

#include "platform/timers.h"
#include "settings/setting.h"

TIdleCountdown IdleCountdown;

namespace {

void Arm() {
  const std::int32_t t = Setting.CursorHideTime;
  IdleCountdown.ArmedFor = t;
  IdleCountdown.Armed = t > 0;
  if (t > 0) plat::TimerStart(plat::MainTimer::CursorHide, static_cast<unsigned>(t) * 1000u);
}

}  // namespace

void RestartIdleCountdown() {
  plat::TimerSetTag(plat::MainTimer::CursorHide, Setting.CursorHideTime);
  IdleCountdown.RestartedAt = plat::TickMs();
  if (!IdleCountdown.Armed && Setting.CursorHideTime > 0) Arm();
}

void StartIdleCountdown() {
  plat::TimerSetTag(plat::MainTimer::CursorHide, Setting.CursorHideTime);
  IdleCountdown.RestartedAt = plat::TickMs();
  Arm();
  // Off, the timer still counts as running, set for no moment.
  if (!IdleCountdown.Armed) plat::TimerStart(plat::MainTimer::CursorHide, 0);
}

void IdleCountdownFollowSetting() {
  if (Setting.CursorHideTime == IdleCountdown.ArmedFor) return;
  // With Armed still set, the restart would skip Arm and keep the old delay.
  IdleCountdown.Armed = false;
  RestartIdleCountdown();
  // Arm does not run for a time of 0, so without this each later call would restart again.
  IdleCountdown.ArmedFor = Setting.CursorHideTime;
}
