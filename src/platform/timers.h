// The main window's timers as the portable engine sees them. Interval 0
// never fires; starting a running timer restarts its count.
#pragma once

#include <cstdint>

namespace plat {

enum class MainTimer { Scroll, Cancel, RegChange, CursorHide, Shift, Ctrl, Chat, Smooth };

void TimerStart(MainTimer t, unsigned intervalMs);
void TimerStop(MainTimer t);
bool TimerRunning(MainTimer t);
void TimerSetTag(MainTimer t, std::int32_t tag);
std::int32_t TimerTag(MainTimer t);
// The system's millisecond count; it wraps, so compare differences.
std::uint32_t TickMs();

// A monotonic clock in microseconds, for pacing what is injected; its
// origin means nothing.
std::int64_t NowMicroseconds();

}  // namespace plat
