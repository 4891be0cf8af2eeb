#include "hooks/smooth_delivery.h"

#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/smooth_scroll.h"
#include "platform/input_codes.h"
#include "platform/timers.h"
#include "settings/setting.h"

namespace {

constexpr std::uintptr_t kLineUpLeft = 0, kLineDownRight = 1;
// The most one event carries: a wParam's high word is read as a signed short.
constexpr std::int32_t kMaxDelta = 120 * 200;
// The main thread's timers fire no sooner than this.
constexpr unsigned kFlushMs = 10;

struct TAxisRoad {
  TSmoothAxis& Axis;
  std::int32_t Method;
  std::int32_t Kind;      // ring kind
  std::uint32_t Message;  // posted over the anchor window
  std::uint32_t ScrollMessage;
  std::int32_t Lines;      // scroll-bar lines (or characters) a notch
  plat::Wnd Receiver;      // of the scroll-bar messages
  plat::Wnd Bar;
  std::int32_t Sign;       // delivered delta per unit: +1 vertical, -1 horizontal
};

TAxisRoad RoadV() {
  return {Wheel.SmoothV, ScrollMethodV, qkWheel, codes::kWheel, codes::kVScroll, WheelScrollLines,
          TargetIsDirectUI ? VScrollBarWnd : TargetWnd, VScrollBarWnd, 1};
}
TAxisRoad RoadH() {
  return {Wheel.SmoothH, ScrollMethodH, qkHWheel, codes::kHWheel, codes::kHScroll, WheelScrollChars,
          TargetIsDirectUI ? HScrollBarWnd : TargetWnd, HScrollBarWnd, -1};
}

// The anchor window lies under the pointer: injected input would reach it,
// so the target is posted to instead.
bool OverAnchor(plat::Point cur) {
  return plat::CursorWindow() != 0 && plat::CursorWindowEngaged(plat::CursorWindowAlpha()) &&
         plat::WindowAtPoint(cur) == plat::CursorWindow();
}

void PostWheelDelta(std::uint32_t msg, std::int32_t delta, plat::Point cur) {
  const std::uintptr_t wParam = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(delta) << 16);
  const std::intptr_t lParam = static_cast<std::intptr_t>((static_cast<std::uint32_t>(cur.y - 1) << 16) |
                                                          (static_cast<std::uint32_t>(cur.x) & 0xFFFF));
  plat::PostToWindow(TargetWnd, msg, wParam, lParam);
}

bool FineWanted() { return Setting.WheelSmooth != 0 && !Wheel.WholeNotches; }

// What waits on the axis goes out. Injected, it is queued at once: the
// sender keeps the axis's gap and adds up what comes meanwhile. Posted, it
// is one message once the gap has passed.
void SendPending(const TAxisRoad& r, std::int64_t now, plat::Point cur) {
  TSmoothAxis& a = r.Axis;
  if (a.Pending == 0) return;
  const bool posted = OverAnchor(cur);
  if (posted && a.Sent && now - a.LastSentUs < kSmoothGapUs) return;
  do {
    const std::int32_t delta = a.Pending > kMaxDelta ? kMaxDelta : a.Pending < -kMaxDelta ? -kMaxDelta : a.Pending;
    if (posted) {
      PostWheelDelta(r.Message, delta, cur);
      a.LastSentUs = now;
      a.Sent = true;
    } else if (!QueueFineWheel(r.Kind, delta)) {
      return;  // no room in the ring: it waits for the next chance
    }
    a.Pending -= delta;
  } while (!posted && a.Pending != 0);
}

void KeepFlushing() {
  const bool waiting = Wheel.SmoothV.Pending != 0 || Wheel.SmoothH.Pending != 0;
  if (waiting && !plat::TimerRunning(plat::MainTimer::Smooth)) plat::TimerStart(plat::MainTimer::Smooth, kFlushMs);
}

// Units that only go out as whole notches (a fallback entry, notch mode with
// the speed curve, or the scroll-bar method).
void DeliverNotches(const TAxisRoad& r, std::int32_t units, plat::Point cur) {
  const std::int32_t notches = WholeNotchUnits(r.Axis, units);
  if (notches == 0) return;
  const std::int32_t n = notches > 0 ? notches / 120 : -notches / 120;
  if (r.Method == smScrollBar) {
    if (r.Lines <= 0) return;
    const std::int64_t count = static_cast<std::int64_t>(n) * r.Lines;
    for (std::int64_t i = 0; i < count; ++i)
      plat::PostToWindow(r.Receiver, r.ScrollMessage, notches > 0 ? kLineUpLeft : kLineDownRight,
                         static_cast<std::intptr_t>(r.Bar));
    return;
  }
  const std::int32_t delta = notches * r.Sign;
  if (OverAnchor(cur)) {
    for (std::int32_t i = 0; i < n; ++i) PostWheelDelta(r.Message, delta > 0 ? 120 : -120, cur);
  } else if (!QueueInput(r.Kind, delta)) {
    r.Axis.Notch += notches;  // no room: the notches wait in the axis
  }
}

void StepAxis(const TAxisRoad& r, std::int32_t pixels, std::int32_t perNotch, std::int32_t gain, plat::Point cur,
              std::int64_t now) {
  if (perNotch == 0 || r.Method == smNone) {
    DropRemainders(r.Axis);
    return;
  }
  const std::int32_t units = SmoothUnits(r.Axis, pixels, perNotch, gain);
  if (units == 0) return;
  if (r.Method == smWheel && FineWanted()) {
    r.Axis.Pending += units * r.Sign;
    SendPending(r, now, cur);
  } else {
    DeliverNotches(r, units, cur);
  }
}

}  // namespace

bool SmoothStepInForce() { return Setting.WheelSmooth != 0 || Setting.WheelAccel != 0; }

void SmoothScrollStep(plat::Point cur, std::int32_t dx, std::int32_t dy) {
  const std::int64_t now = plat::NowMicroseconds();
  const std::int64_t interval = Wheel.Stepped ? now - Wheel.LastStepUs : INT64_MAX;
  Wheel.LastStepUs = now;
  Wheel.Stepped = true;
  const std::int32_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const std::int32_t gain = AccelGain(Setting.WheelAccel, MoveSpeed(ax > ay ? ax : ay, interval));
  StepAxis(RoadV(), dy, Setting.WheelVertical, gain, cur, now);
  StepAxis(RoadH(), dx, Setting.WheelHorizontal, gain, cur, now);
  KeepFlushing();
}

void FlushSmoothPending() {
  if (Wheel.SmoothV.Pending == 0 && Wheel.SmoothH.Pending == 0) return;
  const std::int64_t now = plat::NowMicroseconds();
  const plat::Point cur = plat::CursorPosition();
  SendPending(RoadV(), now, cur);
  SendPending(RoadH(), now, cur);
  KeepFlushing();
}

void SmoothEndOfWheelMode() {
  DropRemainders(Wheel.SmoothV);
  DropRemainders(Wheel.SmoothH);
  Wheel.Stepped = false;
}
