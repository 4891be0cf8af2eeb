// Wheel mode finer than a notch, delivered: each move's units go out by the
// resolved method, at most one event per axis per kSmoothGapUs, what waits
// meanwhile added to the axis's next event. Injected units are queued at
// once and the sender keeps the gap (it can wait a millisecond; this thread
// only has 10 ms timers); posted ones wait here. Portable; main thread only.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The step takes this road when smooth scrolling or the speed curve is on;
// with both off the notch step runs exactly as it always has.
bool SmoothStepInForce();

// One wheel-mode move, (dx, dy) its offset from the pointer at cur (positive
// left and up, as the notch step counts it).
void SmoothScrollStep(plat::Point cur, std::int32_t dx, std::int32_t dy);

// Sends what waits on an axis: a post whose gap has passed, units the ring
// had no room for; while anything still waits the smooth timer runs, so a
// last move's units arrive soon even when no other move follows.
void FlushSmoothPending();

// The wheel mode ended: nothing below a unit or a notch is carried into the
// next one; units already made still go out.
void SmoothEndOfWheelMode();
