// The idle countdown's moment: Setting.CursorHideTime seconds after the
// last activity the hooks or the cursor tracker saw. One timer (tmCursorHide)
// is set for that moment, not ticked every second; activity only writes the
// time, and the timer, when it fires early, sets itself for the moment that
// moved. Portable; main thread only, but for the tracker's own word
// (CursorHideRestart, overlays/logic/cursor_state.h).
#pragma once

#include <cstdint>

struct TIdleCountdown {
  std::uint32_t RestartedAt = 0;  // plat::TickMs of the last restart
  std::int32_t ArmedFor = 0;      // Setting.CursorHideTime the count runs for
  bool Armed = false;             // the timer is set for a moment
};
extern TIdleCountdown IdleCountdown;

// Activity: the count starts over (tmCursorHide's tag := CursorHideTime).
// Cheap enough for the hook path: a store, a clock read, and a timer call
// only when no moment is set yet.
void RestartIdleCountdown();
// Start-up: the timer runs from here on, set for the first moment.
void StartIdleCountdown();
// A changed Setting.CursorHideTime counts from now.
void IdleCountdownFollowSetting();
