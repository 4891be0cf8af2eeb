/*
 * Turns wheel-mode movement into wheel units by integer arithmetic: MoveSpeed feeds AccelGain, its
 * gain scales SmoothUnits, and WholeNotchUnits gathers the units where only full notches go out.
 */
#include "hooks/smooth_scroll.h"

namespace {

constexpr std::int64_t kSlowPps = 500, kFastPps = 2500;
constexpr std::int64_t kMinIntervalUs = 4000, kMaxIntervalUs = 50000;

}  // namespace

std::int32_t SmoothUnits(TSmoothAxis& a, std::int32_t pixels, std::int32_t perNotch, std::int32_t gain) {
  if (pixels == 0 || perNotch == 0) return 0;
  if ((pixels > 0 && a.Rem < 0) || (pixels < 0 && a.Rem > 0)) a.Rem = 0;
  const std::int64_t divisor = static_cast<std::int64_t>(perNotch) * kGainOne;
  // At 25 pixels a notch and 1x gain, one pixel gives 30720 / 6400 = 4 units and carries 5120; the
  // next gives 5.
  const std::int64_t total = a.Rem + static_cast<std::int64_t>(pixels) * 120 * gain;
  const std::int64_t units = total / divisor;
  a.Rem = total - units * divisor;
  return static_cast<std::int32_t>(units);
}

std::int32_t WholeNotchUnits(TSmoothAxis& a, std::int32_t units) {
  if ((units > 0 && a.Notch < 0) || (units < 0 && a.Notch > 0)) a.Notch = 0;
  a.Notch += units;
  // Division truncates toward zero, so -150 gives -120 and keeps -30.
  const std::int32_t whole = a.Notch / 120 * 120;
  a.Notch -= whole;
  return whole;
}

std::int64_t MoveSpeed(std::int32_t pixels, std::int64_t intervalUs) {
  const std::int64_t p = pixels < 0 ? -static_cast<std::int64_t>(pixels) : pixels;
  // The lower bound also keeps the divisor above zero; the INT64_MAX of a first move becomes 50
  // ms.
  const std::int64_t t = intervalUs < kMinIntervalUs ? kMinIntervalUs : intervalUs > kMaxIntervalUs ? kMaxIntervalUs : intervalUs;
  return p * 1000000 / t;
}

std::int32_t AccelGain(std::int32_t accel, std::int64_t pixelsPerSecond) {
  const std::int64_t top = accel == 1 ? 2 * kGainOne : accel == 2 ? 4 * kGainOne : kGainOne;
  if (top == kGainOne || pixelsPerSecond <= kSlowPps) return kGainOne;
  if (pixelsPerSecond >= kFastPps) return static_cast<std::int32_t>(top);
  // Accel 2 at 1500 pixels a second: 256 + 768 * 1000 / 2000 = 640, which is 2.5x.
  return static_cast<std::int32_t>(kGainOne + (top - kGainOne) * (pixelsPerSecond - kSlowPps) / (kFastPps - kSlowPps));
}
