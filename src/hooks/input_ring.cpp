#include "hooks/input_ring.h"

#include "hooks/engine_host.h"
#include "hooks/wheel_machine.h"
#include "platform/window.h"
#include "settings/setting.h"

namespace {

// The longest run of wheel items one pass injects, so the sender still sees
// a request to stop while the user scrolls on.
constexpr int kMaxRun = 80;

// The slot is complete before the index that makes it visible moves.
void PublishWriteIndex(std::int32_t next) { QueueWriteIndex.store(next, std::memory_order_release); }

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

}  // namespace

std::int32_t PendingQueueItems() {
  const std::int32_t n = QueueWriteIndex.load() - QueueReadIndex.load();
  return n < 0 ? n + InputQueueSize : n;
}

namespace {

// A button item's button (0..4, X buttons by id) and whether it presses;
// -1 for anything else.
int ButtonSlot(std::int32_t value, bool& press) {
  const std::uint32_t flags = static_cast<std::uint32_t>(value) & 0xFFFF;
  static constexpr std::uint32_t kDown[] = {0x0002, 0x0008, 0x0020, 0x0080};
  for (int b = 0; b < 4; ++b) {
    if (flags != kDown[b] && flags != kDown[b] << 1) continue;
    press = flags == kDown[b];
    return b < 3 ? b : (value & 0x20000) ? 4 : 3;
  }
  return -1;
}

// Presses waiting in the ring whose release is not in it yet: each keeps a
// slot for that release, or the application would get the release first.
std::uint32_t OpenPressMask() {
  std::uint32_t open = 0;
  const std::int32_t written = QueueWriteIndex.load(std::memory_order_relaxed);
  for (std::int32_t i = QueueReadIndex.load(); i != written;) {
    i = NextQueueIndex(i);
    const TInputQueueItem& item = InputQueue[i];
    bool press = false;
    const int b = item.Kind == qkButton || (item.Kind == qkWheelPressPair && item.Value != 0)
                      ? ButtonSlot(item.Value, press)
                      : -1;
    if (b < 0) continue;
    if (press)
      open |= 1u << b;
    else
      open &= ~(1u << b);
  }
  return open;
}

int Count(std::uint32_t mask) {
  int n = 0;
  for (; mask != 0; mask &= mask - 1) ++n;
  return n;
}

// Whether an item of this kind may take one of the free slots.
bool Fits(std::int32_t kind, std::int32_t value, std::int32_t free) {
  if (kind != qkButton && !IsWheelKind(kind)) return free >= 1;
  const std::uint32_t open = OpenPressMask();
  bool press = false;
  const int b = kind == qkButton ? ButtonSlot(value, press) : -1;
  if (b >= 0 && !press && (open & (1u << b))) return free >= 1;  // its kept slot
  const int kept = Count(open);
  return free - 1 >= kept + (b >= 0 && press ? 1 : 0);
}

}  // namespace

bool QueueInput(std::int32_t kind, std::int32_t value) {
  const std::int32_t next = NextQueueIndex(QueueWriteIndex);
  const std::int32_t free = InputQueueSize - 1 - PendingQueueItems();
  if (IsWheelKind(kind) &&
      (PendingQueueItems() >= InputQueueSize - 1 - ButtonReserve || !Fits(kind, value, free))) {
    ++Ring.Deferred;
    return false;
  }
  if (next == QueueReadIndex || !Fits(kind, value, free)) {
    ++QueueDropped;
    return false;
  }
  InputQueue[next].Kind = kind;
  InputQueue[next].Value = value;
  PublishWriteIndex(next);
  return true;
}

bool HoldBackButton(std::int32_t value) {
  if (QueueInput(qkButton, value)) return true;
  bool press = false;
  const int b = ButtonSlot(value, press);
  if (b < 0 || !press) return false;
  const std::int32_t written = QueueWriteIndex.load(std::memory_order_relaxed);
  for (std::int32_t i = QueueReadIndex.load(); i != written;) {
    i = NextQueueIndex(i);
    bool p = false;
    const TInputQueueItem& item = InputQueue[i];
    if ((item.Kind == qkButton || (item.Kind == qkWheelPressPair && item.Value != 0)) && ButtonSlot(item.Value, p) == b) {
      Ring.LostPresses |= 1u << b;
      return true;
    }
  }
  return false;
}

bool TakeLostPress(std::int32_t value) {
  bool press = false;
  const int b = ButtonSlot(value, press);
  if (b < 0 || press || !(Ring.LostPresses & (1u << b))) return false;
  Ring.LostPresses &= ~(1u << b);
  return true;
}

bool QueueInputPair(std::int32_t otherButtonFlags) {
  const std::int32_t first = NextQueueIndex(QueueWriteIndex);
  const std::int32_t second = NextQueueIndex(first);
  if (first == QueueReadIndex || second == QueueReadIndex) {
    QueueDropped += 2;
    return false;
  }
  InputQueue[first] = {qkWheelPressPair, 0};
  InputQueue[second] = {qkWheelPressPair, otherButtonFlags};
  PublishWriteIndex(second);
  return true;
}

bool SenderPass() {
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
      WheelReplayDone();  // the hook may have moved on meanwhile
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
        if (!IsWheelKind(InputQueue[next].Kind)) break;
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
