// When the cursor tracker may rest, and how long. Portable.
//
// At rest it looks on its own only as often as kSlowLookMs: a change that
// no notification announces (the window under a resting pointer, a cursor
// shape the system does not report, a secure desktop) shows within that.
// 250 ms keeps such a change within a quarter second, about the delay a
// user starts to notice, at four looks a second, the most the program
// allows itself at rest; each look is two or three system calls, which
// under Wine are as many requests to its server.
#pragma once

#include <cstdint>

struct TBigCursorTracker;

constexpr std::uint32_t kSlowLookMs = 250;

// Something the tracker serves is on: a window that follows the pointer,
// a cursor set of the program's, a flag that the pointer's next move clears,
// an idle countdown, a refresh that waits. Otherwise nothing it does can
// change the screen, and it sleeps until woken, without looking.
bool TrackerServes(const TBigCursorTracker& t);
