#include "hooks/input_ring.h"

#include "hooks/hook_state.h"
#include "platform/window.h"
#include "settings/setting.h"

TInputQueueItem InputQueue[InputQueueSize];
void (*SndInpHideCursorSync)() = nullptr;
std::uint32_t QueueDropped = 0;

namespace {

constexpr std::uint32_t kWheelFlag = 0x0800;
constexpr std::uint32_t kHWheelFlag = 0x1000;

// The slot is complete before the index that makes it visible moves.
void PublishWriteIndex(std::int32_t next) { QueueWriteIndex.store(next, std::memory_order_release); }

plat::MouseInput ButtonInput(std::int32_t value) {
  plat::MouseInput in;
  in.Flags = static_cast<std::uint32_t>(value) & 0xFFFF;
  in.Data = (value & 0x20000) ? 2 : (value & 0x10000) ? 1 : 0;
  return in;
}

plat::MouseInput WheelPressInput() {
  return {static_cast<std::uint32_t>(WheelBtnDownFlag), WheelBtnXButton};
}

void Inject(const plat::MouseInput& in) { plat::InjectMouse(&in, 1, InjectMarker); }

// The press of the replayed click in flight; sender thread only.
plat::MouseInput ClickDown;

void HideCursorWindowFirst() {
  if (SndInpHideCursorSync) SndInpHideCursorSync();
}

}  // namespace

void QueueInput(std::int32_t kind, std::int32_t value) {
  const std::int32_t next = NextQueueIndex(QueueWriteIndex);
  if (next == QueueReadIndex) {
    ++QueueDropped;
    return;
  }
  InputQueue[next].Kind = kind;
  InputQueue[next].Value = value;
  PublishWriteIndex(next);
}

void QueueInputPair(std::int32_t otherButtonFlags) {
  const std::int32_t first = NextQueueIndex(QueueWriteIndex);
  const std::int32_t second = NextQueueIndex(first);
  if (first == QueueReadIndex || second == QueueReadIndex) {
    QueueDropped += 2;
    return;
  }
  InputQueue[first] = {qkWheelPressPair, 0};
  InputQueue[second] = {qkWheelPressPair, otherButtonFlags};
  PublishWriteIndex(second);
}

bool SenderPass() {
  const std::int32_t written = QueueWriteIndex.load(std::memory_order_acquire);
  if (written == QueueReadIndex) return false;
  std::int32_t pos = NextQueueIndex(QueueReadIndex);
  const TInputQueueItem item = InputQueue[pos];
  switch (item.Kind) {
    case qkWheelClick:
      if (item.Value == 0) {
        ClickDown = WheelPressInput();
        Inject(ClickDown);
      } else if (ClickDown.Flags != 0) {
        // The release of a replayed click is the release of what was pressed,
        // even if the buttons were swapped in between (every button's up flag
        // is its down flag shifted once).
        Inject({ClickDown.Flags << 1, ClickDown.Data});
        ClickDown = {};
      } else {
        Inject({static_cast<std::uint32_t>(WheelBtnUpFlag), WheelBtnXButton});
      }
      break;
    case qkWheelPress:
      HideCursorWindowFirst();
      Inject(WheelPressInput());
      {
        std::int32_t cancelled = wsCancelled;  // the hook may have moved on meanwhile
        WheelState.compare_exchange_strong(cancelled, wsPassThrough);
      }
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
      for (;;) {
        const TInputQueueItem& w = InputQueue[pos];
        const std::uint32_t flag = w.Kind == qkWheel ? kWheelFlag : kHWheelFlag;
        for (std::int32_t v = w.Value; v >= 120 || v <= -120;) {
          Inject({flag, v > 0 ? 120 : -120});
          v += v > 0 ? -120 : 120;
          plat::SleepMs(1);
        }
        if (pos == written) break;
        const std::int32_t next = NextQueueIndex(pos);
        if (InputQueue[next].Kind != qkWheel && InputQueue[next].Kind != qkHWheel) break;
        pos = next;
      }
      break;
    default:
      break;
  }
  QueueReadIndex = pos;
  return true;
}
