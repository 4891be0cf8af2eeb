// When the cursor tracker may rest, and how long. Portable.
//
// At rest it looks on its own only as often as kSlowLookMs: a change that
// no notification announces (a cursor shape the system does not report, as
// under Wine, the window under a resting pointer, a secure desktop) shows
// within that. Such a look asks only for the pointer's position and cursor
// (GetCursorInfo) and does the tracker's whole look only if either moved.
// Under Wine that one call already costs five context switches (its server
// re-reads the pointer from X once its own copy is 100 ms old) and the
// timed wait two more: at 4 s the tracker's rest stays near 2 wake-ups a
// second, and with the caret tracker's slow look and the hook watch the
// program keeps within its budget of 5 with everything on. Where the
// system reports the cursor's shape (Windows: the cursor object's name
// change) the shape shows at once; the slow look is left for the rarer rest.
#pragma once

#include <cstdint>

#include "platform/window.h"

struct TBigCursorTracker;

constexpr std::uint32_t kSlowLookMs = 4000;

// Something the tracker serves is on: a window that follows the pointer,
// a cursor set of the program's, a flag that the pointer's next move clears,
// an idle countdown, a refresh that waits. Otherwise nothing it does can
// change the screen, and it sleeps until woken, without looking.
bool TrackerServes(const TBigCursorTracker& t);

// Nothing the tracker watches differs from its last look but, perhaps, the
// pointer's cursor, with the pointer at `at`: the slow look may end there.
bool TrackerRestUnchanged(const TBigCursorTracker& t, plat::Point at);
