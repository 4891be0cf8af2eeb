// The main window's timers as the portable engine sees them. Interval 0
// never fires; starting a running timer restarts its count.
#pragma once

#include <cstdint>

namespace plat {

enum class MainTimer { Scroll, Cancel, RegChange, CursorHide, Shift, Ctrl, Chat };

void TimerStart(MainTimer t, unsigned intervalMs);
void TimerStop(MainTimer t);
bool TimerRunning(MainTimer t);
void TimerSetTag(MainTimer t, std::int32_t tag);
std::int32_t TimerTag(MainTimer t);

// Engages the own-cursor window over a rectangle with the default arrow and
// brings it to the top of the topmost band.
void EngageCursorWindow(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

}  // namespace plat
