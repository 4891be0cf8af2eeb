// Scrolling finer than a notch: the arithmetic, portable and without state
// of its own. Wheel-mode movement becomes wheel units in proportion
// (120 units are one notch, WHEEL_DELTA), the part below one unit carried to
// the next move; a speed curve may scale the movement first. Delivery and
// pacing live in scroll_delivery.cpp.
#pragma once

#include <cstdint>

// Gains are fixed point: kGainOne is 1x.
constexpr std::int32_t kGainOne = 256;

// A gap the injection of one axis keeps between two events: a 1,000 Hz
// mouse would otherwise make 1,000 injections a second.
constexpr std::int64_t kSmoothGapUs = 4000;

struct TSmoothAxis {
  // Movement not yet a whole unit, as pixels x 120 x gain: below one unit
  // (|Rem| < |perNotch| x kGainOne); its sign is the last move's direction.
  std::int64_t Rem = 0;
  // Units not yet a whole notch, for deliveries that only take notches.
  std::int32_t Notch = 0;
  // Units waiting for the axis's next event (coalesced, never dropped).
  std::int32_t Pending = 0;
  // When the axis last sent an event; valid once Sent.
  std::int64_t LastSentUs = 0;
  bool Sent = false;
  bool operator==(const TSmoothAxis&) const = default;
};

// The units of one move of `pixels` at `perNotch` pixels a notch (signed:
// its sign sets the direction; not 0) and `gain`: pixels x 120 x gain /
// (perNotch x kGainOne), truncated toward zero, the rest carried in the axis.
// A move against the carried rest starts the count over, as the notch
// accumulators do. 0 pixels give 0 and keep the rest.
std::int32_t SmoothUnits(TSmoothAxis& a, std::int32_t pixels, std::int32_t perNotch, std::int32_t gain = kGainOne);

// The whole notches in the units gathered so far (a multiple of 120, signed),
// the rest kept in a.Notch; units against the kept rest start it over.
std::int32_t WholeNotchUnits(TSmoothAxis& a, std::int32_t units);

// The end of a wheel mode: nothing below a unit or a notch is carried into
// the next. Pending units stay: they are movement already made.
inline void DropRemainders(TSmoothAxis& a) {
  a.Rem = 0;
  a.Notch = 0;
}

// The speed curve. Speed is pixels per millisecond of the larger axis,
// measured over the interval since the previous wheel-mode move (at least
// 4 ms, so moves handled together or a 1,000 Hz mouse's reports do not read
// as a flick, at most 50 ms, so the first move after a pause reads as slow),
// given here in pixels per second. Gain is 1x up to 0.5 px/ms (a steady
// scroll of 20 notches a second at 25 pixels a notch) and rises in a
// straight line to its top at 2.5 px/ms: 2x for accel 1 (light), 4x for
// accel 2 (strong). Accel 0, or any other value, is 1x at every speed.
std::int32_t AccelGain(std::int32_t accel, std::int64_t pixelsPerSecond);

// Pixels per second of a move of `pixels` (either sign) that took
// `intervalUs` (clamped as above).
std::int64_t MoveSpeed(std::int32_t pixels, std::int64_t intervalUs);
