#include "hooks/input_ring.h"

#include <bit>

#include "hooks/engine_host.h"
#include "hooks/smooth_scroll.h"
#include "platform/thread_owner.h"
#include "platform/timers.h"
#include "platform/trace.h"
#include "platform/window.h"
#include "settings/setting.h"

namespace {

// The longest run of wheel items one pass injects, so the sender still sees
// a request to stop while the user scrolls on.
constexpr int kMaxRun = 80;

// The slot is complete before the index that makes it visible moves, and
// the index before the sender is woken to look at it.
void PublishWriteIndex(std::int32_t next) {
  CheckOwner(TThreadRole::Main, "Ring.WriteIndex");
  QueueWriteIndex.store(next, std::memory_order_release);
  if (EngineHost.WakeSender) EngineHost.WakeSender();
}

plat::MouseInput ButtonInput(std::int32_t value) {
  plat::MouseInput in;
  in.Flags = static_cast<std::uint32_t>(value) & 0xFFFF;
  in.Data = (value & 0x20000) ? 2 : (value & 0x10000) ? 1 : 0;
  return in;
}

// The wheel button's press; remembered so the release of this click is the
// release of what was pressed, even if the buttons were swapped in between.
plat::MouseInput WheelPressInput() {
  const plat::MouseInput in{static_cast<std::uint32_t>(WheelBtnDownFlag), WheelBtnXButton};
  Ring.ClickDownFlags = in.Flags;
  Ring.ClickDownData = in.Data;
  return in;
}

void Inject(const plat::MouseInput& in) { plat::InjectMouse(&in, 1, InjectMarker); }

void HideCursorWindowFirst() {
  if (EngineHost.HideCursorWindowSync) EngineHost.HideCursorWindowSync();
}

bool IsWheelKind(std::int32_t kind) { return kind == qkWheel || kind == qkHWheel; }

bool IsFineWheel(const TInputQueueItem& item) { return item.Fine && IsWheelKind(item.Kind); }

// The most one fine event carries: the application reads the wheel delta as
// a signed short.
constexpr std::int32_t kMaxFineDelta = 120 * 200;
// Naps one held item may take before the pass gives up and looks again
// (a wait that ends a little early must not cost a full idle wait).
constexpr int kMaxNaps = 4;

int AxisOf(std::int32_t kind) { return kind == qkWheel ? 0 : 1; }

bool AxisDue(int axis, std::int64_t now) {
  return !Ring.FineSent[axis] || now - Ring.FineSentUs[axis] >= kSmoothGapUs;
}

void InjectFine(int axis, std::int32_t delta, std::int64_t now) {
  Inject({axis == 0 ? codes::kFlagWheel : codes::kFlagHWheel, delta});
  Ring.FineSentUs[axis] = now;
  Ring.FineSent[axis] = true;
}

// The fine item at pos and, when it had to wait for its axis's gap, every
// fine item behind it that came meanwhile, summed per axis into one event
// each. Returns the last slot handled, or -1 when it could not wait.
std::int32_t FineRun(std::int32_t pos) {
  const int head = AxisOf(InputQueue[pos].Kind);
  std::int64_t now = plat::NowMicroseconds();
  if (AxisDue(head, now) && !Ring.FineHeld) {
    InjectFine(head, InputQueue[pos].Value, now);
    return pos;
  }
  for (int naps = 0; !AxisDue(head, now); ++naps) {
    Ring.FineHeld = true;
    if (naps == kMaxNaps) return -1;
    const std::int64_t left = Ring.FineSentUs[head] + kSmoothGapUs - now;
    const unsigned ms = static_cast<unsigned>((left + 999) / 1000);
    if (!EngineHost.SenderNap)
      plat::SleepMs(ms);  // no sender thread to stop: a plain sleep
    else if (!EngineHost.SenderNap(ms))
      return -1;
    now = plat::NowMicroseconds();
  }
  Ring.FineHeld = false;
  // Waiting this long, the other axis is usually due too: its items join
  // the run; one that is not ends it, as a button or a notch does.
  std::int32_t sum[2] = {0, 0};
  std::int32_t last = pos;
  const std::int32_t written = QueueWriteIndex.load(std::memory_order_acquire);
  for (std::int32_t i = pos, n = 0; n < kMaxRun; ++n) {
    const TInputQueueItem& w = InputQueue[i];
    const int axis = AxisOf(w.Kind);
    if (axis != head && !AxisDue(axis, now)) break;
    const std::int64_t s = static_cast<std::int64_t>(sum[axis]) + w.Value;
    if (n > 0 && (s > kMaxFineDelta || s < -kMaxFineDelta)) break;
    sum[axis] = static_cast<std::int32_t>(s);
    last = i;
    if (i == written || !IsFineWheel(InputQueue[NextQueueIndex(i)])) break;
    i = NextQueueIndex(i);
  }
  // A run whose units cancel out sends nothing: nothing is owed.
  for (const int axis : {head, 1 - head})
    if (sum[axis] != 0) InjectFine(axis, sum[axis], now);
  return last;
}

}  // namespace

std::int32_t PendingQueueItems() {
  const std::int32_t n = QueueWriteIndex.load() - QueueReadIndex.load();
  return n < 0 ? n + InputQueueSize : n;
}

namespace {

// Calls fn(button, press) for each button event waiting in the ring, oldest
// first; fn returns true to stop there.
template <typename Fn>
bool AnyButtonItem(Fn&& fn) {
  const std::int32_t written = QueueWriteIndex.load(std::memory_order_relaxed);
  for (std::int32_t i = QueueReadIndex.load(); i != written;) {
    i = NextQueueIndex(i);
    const TInputQueueItem& item = InputQueue[i];
    if (item.Kind != qkButton && !(item.Kind == qkWheelPressPair && item.Value != 0)) continue;
    bool press = false;
    const codes::TButton b = codes::ItemButton(item.Value, press);
    if (b != codes::mbNone && fn(b, press)) return true;
  }
  return false;
}

// Presses waiting in the ring whose release is not in it yet: each keeps a
// slot for that release, or the application would get the release first.
std::uint32_t OpenPressMask() {
  std::uint32_t open = 0;
  AnyButtonItem([&](codes::TButton b, bool press) {
    if (press)
      open |= 1u << b;
    else
      open &= ~(1u << b);
    return false;
  });
  return open;
}

// At most one kept slot per button: with this much room anything fits, and
// the hook need not look through the ring.
constexpr std::int32_t kRoomForAll = codes::kButtonCount + 2;
static_assert(ButtonReserve >= kRoomForAll, "wheel items must never need the ring scanned");

// Whether an item of this kind may take one of the free slots.
bool Fits(std::int32_t kind, std::int32_t value, std::int32_t free) {
  if (free < 1) return false;
  if (free >= kRoomForAll || (kind != qkButton && !IsWheelKind(kind))) return true;
  const std::uint32_t open = OpenPressMask();
  bool press = false;
  const codes::TButton b = kind == qkButton ? codes::ItemButton(value, press) : codes::mbNone;
  if (b != codes::mbNone && !press && (open & (1u << b))) return true;  // its kept slot
  const int kept = std::popcount(open);
  return free - 1 >= kept + (b != codes::mbNone && press ? 1 : 0);
}

}  // namespace

namespace {

bool Append(std::int32_t kind, std::int32_t value, bool fine) {
  const std::int32_t pending = PendingQueueItems();
  const std::int32_t free = InputQueueSize - 1 - pending;
  if (IsWheelKind(kind) && pending >= InputQueueSize - 1 - ButtonReserve) {
    ++Ring.Deferred;
    return false;
  }
  if (!Fits(kind, value, free)) {
    ++QueueDropped;
    Trace(TTraceKind::RingDropped, kind, value, 1);
    return false;
  }
  const std::int32_t next = NextQueueIndex(QueueWriteIndex);
  InputQueue[next].Kind = kind;
  InputQueue[next].Value = value;
  InputQueue[next].Fine = fine;
  PublishWriteIndex(next);
  return true;
}

}  // namespace

bool QueueInput(std::int32_t kind, std::int32_t value) { return Append(kind, value, false); }

bool QueueFineWheel(std::int32_t kind, std::int32_t delta) {
  return IsWheelKind(kind) && delta != 0 && Append(kind, delta, true);
}

bool HoldBackButton(std::int32_t value) {
  if (QueueInput(qkButton, value)) return true;
  bool press = false;
  const codes::TButton b = codes::ItemButton(value, press);
  if (b == codes::mbNone || !press) return false;
  if (!AnyButtonItem([b](codes::TButton other, bool) { return other == b; })) return false;
  Ring.LostPresses |= 1u << b;
  return true;
}

bool TakeLostPress(std::int32_t value) {
  bool press = false;
  const codes::TButton b = codes::ItemButton(value, press);
  if (b == codes::mbNone || press || !(Ring.LostPresses & (1u << b))) return false;
  Ring.LostPresses &= ~(1u << b);
  return true;
}

bool QueueInputPair(std::int32_t otherButtonFlags) {
  const std::int32_t first = NextQueueIndex(QueueWriteIndex);
  const std::int32_t second = NextQueueIndex(first);
  if (first == QueueReadIndex || second == QueueReadIndex) {
    QueueDropped += 2;
    Trace(TTraceKind::RingDropped, qkWheelPressPair, otherButtonFlags, 2);
    return false;
  }
  InputQueue[first] = {qkWheelPressPair, 0, false};
  InputQueue[second] = {qkWheelPressPair, otherButtonFlags, false};
  PublishWriteIndex(second);
  return true;
}

bool SenderPass() {
  // The read index, the click held down, the replay count and the fine gaps are the sender's.
  CheckOwner(TThreadRole::Sender, "Ring.ReadIndex, ClickDownFlags, PressesReplayed, FineSentUs");
  const std::int32_t written = QueueWriteIndex.load(std::memory_order_acquire);
  if (written == QueueReadIndex) return false;
  std::int32_t pos = NextQueueIndex(QueueReadIndex);
  const TInputQueueItem item = InputQueue[pos];
  switch (item.Kind) {
    case qkWheelClick:
      if (item.Value == 0) {
        Inject(WheelPressInput());
      } else if (Ring.ClickDownFlags != 0) {
        // Every button's up flag is its down flag shifted once.
        Inject({Ring.ClickDownFlags << 1, Ring.ClickDownData});
        Ring.ClickDownFlags = 0;
      } else {
        Inject({static_cast<std::uint32_t>(WheelBtnUpFlag), WheelBtnXButton});
      }
      break;
    case qkWheelPress:
      HideCursorWindowFirst();
      Inject(WheelPressInput());
      // The machine takes it in at its next entry; the hook may have moved on meanwhile.
      Ring.PressesReplayed.fetch_add(1, std::memory_order_release);
      break;
    case qkButton:
      Inject(ButtonInput(item.Value));
      break;
    case qkWheelPressPair: {
      // The hook writes both halves in one event; if the second is not
      // there yet, leave the pair for the next pass.
      if (pos == written) return true;
      HideCursorWindowFirst();
      const std::int32_t second = NextQueueIndex(pos);
      const plat::MouseInput pair[2] = {WheelPressInput(), ButtonInput(InputQueue[second].Value)};
      plat::InjectMouse(pair, 2, InjectMarker);
      pos = second;
      break;
    }
    case qkWheel:
    case qkHWheel:
      if (item.Fine) {
        const std::int32_t last = FineRun(pos);
        if (last < 0) return false;  // held for its axis's gap
        pos = last;
        break;
      }
      // The run follows the live write index: steps the hook adds while it
      // injects go out in the same pass, which keeps the ring from filling.
      for (int n = 1;; ++n) {
        const TInputQueueItem& w = InputQueue[pos];
        const std::uint32_t flag = w.Kind == qkWheel ? codes::kFlagWheel : codes::kFlagHWheel;
        for (std::int32_t v = w.Value; v >= 120 || v <= -120;) {
          Inject({flag, v > 0 ? 120 : -120});
          v += v > 0 ? -120 : 120;
          plat::SleepMs(1);
        }
        if (n >= kMaxRun || pos == QueueWriteIndex.load(std::memory_order_acquire)) break;
        const std::int32_t next = NextQueueIndex(pos);
        if (!IsWheelKind(InputQueue[next].Kind) || InputQueue[next].Fine) break;
        QueueReadIndex = pos;  // its slot is free for the hook from now on
        pos = next;
      }
      break;
    default:
      break;
  }
  QueueReadIndex = pos;
  return true;
}
