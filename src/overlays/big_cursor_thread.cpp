// The cursor tracker's worker: one tick every Setting.CurInterval ms, each
// update run on the main thread, where the overlay windows and the cursor
// set live, while the worker waits for it.
#include "overlays/big_cursor_thread.h"

#include <windows.h>

#include "overlays/cursor_form.h"
#include "overlays/logic/big_cursor_tracker.h"
#include "platform/thread_owner.h"
#include "platform/win32/callback_guard.h"
#include "platform/win32/thread.h"
#include "settings/setting.h"

namespace {

class TBigCursorThread : public TTickThread {
 protected:
  void Execute() override {
    const TOwnerBinding owner(TThreadRole::CursorTracker);
    TBigCursorTracker t;
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    const auto nowMs = [&] {
      LARGE_INTEGER c;
      QueryPerformanceCounter(&c);
      return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
    };
    while (!Terminated()) {
      const double began = nowMs();
      Guarded([&] {
        if (MV_CursorF) TrackerTick(t, *MV_CursorF, RunUpdate);
      }, [] {});
      // The update waits for the main thread, which also answers the hooks:
      // counted from the tick's start, the pointer is read every interval.
      WaitTick(TickWait(nowMs() - began, TrackerSetting.CurInterval));
    }
  }

 private:
  static void RunUpdate(TBigCursorTracker& t) {
    TThread::Synchronize([&t] {
      if (MV_CursorF) BigCursorUpdate(t, *MV_CursorF);
    });
  }
};

TBigCursorThread* Tracker = nullptr;

}  // namespace

void StartBigCursorThread() {
  if (Tracker) return;
  PublishTrackerSetting();  // the tracker starts from the record as it is
  Tracker = new TBigCursorThread;
  Tracker->Start();
}

void StopBigCursorThread() {
  if (!Tracker) return;
  Tracker->RequestStop();
  FreeThread(Tracker);
}
