#include "shell/sender_thread.h"

#include <atomic>

#include "hooks/engine_host.h"
#include "hooks/input_ring.h"
#include "platform/thread_owner.h"
#include "platform/window.h"

namespace {

// Auto-reset: a signal set between the last empty pass and the wait is kept,
// so no item is left waiting for a wake that already went by. Made before
// main, not at its first use: a function's static would take a lock on the
// hook path the first time.
const HANDLE RingEventHandle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
HANDLE RingEvent() { return RingEventHandle; }

// How long a pass that could not move on (a pair whose second half is not
// published yet) waits before it looks again, signal or not.
constexpr DWORD kStuckRetryMs = 30;

// The running sender's stop request, for its naps inside a pass.
std::atomic<HANDLE> SenderStop{nullptr};

}  // namespace

bool SenderNap(unsigned ms) {
  const HANDLE stop = SenderStop.load();
  return stop && WaitForSingleObject(stop, ms) != WAIT_OBJECT_0;
}

void WakeSender() {
  if (const HANDLE e = RingEvent()) SetEvent(e);
}

void SndInpHideCursor() {
  plat::SetCursorWindowAlpha(plat::cwParked);
  if (EngineHost.HideCursor) EngineHost.HideCursor(false);
}

void TACFSndInpThread::Execute() {
  const TOwnerBinding owner(TThreadRole::Sender);
  NameThisThread(L"MovalySender");
  // Without an event it could not be woken: it looks as often as it used to.
  const DWORD idle = RingEvent() ? INFINITE : kStuckRetryMs;
  // A fine wheel item waits out its axis's gap inside the pass (SenderNap);
  // a stop request cuts the nap short.
  SenderStop = StopEvent();
  while (!Terminated()) {
    // Passes follow each other at once while items wait; the notches of a
    // run keep their own 1 ms pacing inside the pass.
    bool stuck = false, held = false;
    while (!Terminated()) {
      const std::int32_t before = QueueReadIndex.load(std::memory_order_relaxed);
      if (!SenderPass()) {
        held = PendingQueueItems() != 0;  // a nap that ended early: look again soon
        break;
      }
      if (QueueReadIndex.load(std::memory_order_relaxed) == before) {
        stuck = true;
        break;
      }
    }
    if (Terminated()) break;
    WaitWork(RingEvent(), stuck ? kStuckRetryMs : held ? 1 : idle);
  }
  SenderStop = nullptr;
}
