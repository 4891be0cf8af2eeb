// The cursor tracker's worker. It looks when there is a reason: pointer
// input from the hooks, a refresh or settings change (TrackerWake), a
// cursor shape or foreground change the system reports, or, while anything
// it serves is on, a slow look at rest (overlays/logic/tracker_rest.h).
// While the pointer moves it looks every Setting.CurInterval ms; each
// update runs on the main thread, where the overlay windows and the cursor
// set live, while the worker waits for it.
#include "overlays/big_cursor_thread.h"

#include <windows.h>

#include "overlays/cursor_form.h"
#include "overlays/logic/big_cursor_tracker.h"
#include "overlays/logic/tracker_rest.h"
#include "platform/overlay.h"
#include "platform/thread_owner.h"
#include "platform/win32/callback_guard.h"
#include "platform/win32/thread.h"
#include "settings/setting.h"

namespace {

// After a move the hooks saw, the tracker spins this long for the pointer...
constexpr double kFirstMoveMs = 2.0;
// ... and then reads it every millisecond up to this long (or the interval).
constexpr double kFirstMoveWaitMs = 30.0;

std::atomic<HANDLE> WakeEvent{nullptr};
void SetWakeEvent() {
  if (HANDLE e = WakeEvent.load()) SetEvent(e);
}

// The system's notifications of what a resting pointer cannot tell: its
// cursor's shape (the cursor object's name change), a new foreground
// window, and a switch to another desktop (a secure one, where the hooks
// see nothing and only the default cursors may show). They come to this
// thread's queue, and only while hooked.
#ifndef EVENT_SYSTEM_DESKTOPSWITCH
#define EVENT_SYSTEM_DESKTOPSWITCH 0x0020
#endif
std::atomic<std::uint32_t> CursorNotices{0}, ForegroundNotices{0};

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND, LONG idObject, LONG, DWORD, DWORD) {
  if (event == EVENT_OBJECT_NAMECHANGE && idObject != OBJID_CURSOR) return;
  ++(event == EVENT_OBJECT_NAMECHANGE ? CursorNotices : ForegroundNotices);
  TrackerWake.Pending = true;  // this thread's own: its loop looks next
}

class TWinEvents {
 public:
  ~TWinEvents() { Set(false); }
  void Set(bool on) {
    if (on == on_) return;
    on_ = on;
    static constexpr DWORD kEvents[3] = {EVENT_OBJECT_NAMECHANGE, EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_DESKTOPSWITCH};
    for (int i = 0; i < 3; ++i) {
      if (on) {
        hooks_[i] = SetWinEventHook(kEvents[i], kEvents[i], nullptr, OnWinEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
      } else if (hooks_[i]) {
        UnhookWinEvent(hooks_[i]);
        hooks_[i] = nullptr;
      }
    }
  }

 private:
  bool on_ = false;
  HWINEVENTHOOK hooks_[3] = {};
};

class TBigCursorThread : public TTickThread {
 public:
  // Made here, before the thread runs, so a stop request can always set it.
  TBigCursorThread() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) { WakeEvent = wake_; }
  ~TBigCursorThread() override {
    WakeEvent = nullptr;
    if (wake_) CloseHandle(wake_);
  }
  // The stop request also ends a rest, which does not wait on the tick.
  void Stop() {
    RequestStop();
    if (wake_) SetEvent(wake_);
  }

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
    TrackerWake.Wake = &SetWakeEvent;
    TrackerWake.Wanted = true;
    TWinEvents notices;
    std::uint32_t inputsSeen = TrackerWake.Inputs.load(), movesSeen = TrackerWake.Moves.load();
    bool resting = true, slowLook = false;
    while (!Terminated()) {
      TrackerWake.Take();
      ++TrackerWake.Wakes;
      if (slowLook && QuickLookUnchanged(t)) {
        slowLook = Rest(true, nowMs);
        continue;
      }
      if (!slowLook) quick_.Valid = false;  // the cursor it found is stale now
      const double began = nowMs();
      const std::uint32_t inputs = TrackerWake.Inputs.load(), moves = TrackerWake.Moves.load();
      const bool input = inputs != inputsSeen, moved = moves != movesSeen;
      inputsSeen = inputs;
      movesSeen = moves;
      // The first move after rest shows at once, not an interval later.
      if (moved && resting) AwaitFirstMove(t, began, nowMs);
      const bool changed = Look(t);
      const bool serves = TrackerServes(t);
      TrackerWake.Wanted = serves;
      notices.Set(serves);
      if (changed || input) {
        // Moving: the pointer is read every interval, counted from the
        // look's start (the update waits for the main thread, which also
        // answers the hooks).
        resting = false;
        WaitTick(TickWait(nowMs() - began, TrackerSetting.CurInterval));
        continue;
      }
      resting = true;
      slowLook = Rest(serves, nowMs);
    }
    notices.Set(false);
    TrackerWake.Wanted = false;
    TrackerWake.Wake = nullptr;
    TrackerWake.Take();
  }

 private:
  // Until woken, stopped or, while something is served, the slow look is
  // due (true). A notice that concerns another object only costs its
  // dispatch.
  template <class Now>
  bool Rest(bool serves, const Now& nowMs) {
    if (!TrackerWake.BeginSleep()) return false;
    const double until = nowMs() + kSlowLookMs;
    for (;;) {
      DWORD ms = INFINITE;
      if (serves) {
        const double left = until - nowMs();
        ms = left > 0 ? static_cast<DWORD>(left + 0.5) : 0;
      }
      const DWORD r = MsgWaitForMultipleObjectsEx(1, &wake_, ms, QS_ALLINPUT, 0);
      if (r != WAIT_OBJECT_0 + 1) return r == WAIT_TIMEOUT;
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      if (TrackerWake.Pending.load() || Terminated()) return false;
    }
  }
  // The slow look's first step: one call for the pointer and its cursor.
  // The cursor is compared with what the previous slow look found, as the
  // tracker's own is normalised; after any other look that is unknown, and
  // the whole look runs.
  bool QuickLookUnchanged(const TBigCursorTracker& t) {
    CURSORINFO ci{};
    ci.cbSize = sizeof ci;
    if (TrackerWake.Pending.load() || !GetCursorInfo(&ci)) return false;
    const HCURSOR h = (ci.flags & CURSOR_SHOWING) ? ci.hCursor : nullptr;
    if (!TrackerRestUnchanged(t, {ci.ptScreenPos.x, ci.ptScreenPos.y})) {
      quick_.Valid = false;
      return false;
    }
    const bool same = quick_.Valid && quick_.Cursor == h;
    quick_ = {true, h};
    return same;
  }
  // The hooks see a move before the system makes it: until the pointer is
  // there, it is read alone, spinning briefly, then every millisecond, and
  // never beyond the interval, whose look comes anyway.
  template <class Now>
  void AwaitFirstMove(const TBigCursorTracker& t, double began, const Now& nowMs) {
    const std::int32_t interval = TrackerSetting.CurInterval;
    const double most = interval < kFirstMoveWaitMs ? interval : kFirstMoveWaitMs;
    for (;;) {
      plat::Point p;
      if (!plat::TryCursorPosition(p) || p != t.FSavPos || Terminated()) return;
      const double waited = nowMs() - began;
      if (waited >= most) return;
      if (waited < kFirstMoveMs)
        SwitchToThread();
      else
        WaitTick(1);
    }
  }
  static bool Look(TBigCursorTracker& t) {
    bool changed = false;
    Guarded([&] {
      if (MV_CursorF) changed = TrackerTick(t, *MV_CursorF, RunUpdate);
    }, [] {});
    return changed;
  }
  HANDLE wake_;
  struct {
    bool Valid = false;
    HCURSOR Cursor = nullptr;
  } quick_;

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

TTrackerNotices TrackerNoticesSeen() { return {CursorNotices.load(), ForegroundNotices.load()}; }

void StopBigCursorThread() {
  if (!Tracker) return;
  Tracker->Stop();
  FreeThread(Tracker);
}
