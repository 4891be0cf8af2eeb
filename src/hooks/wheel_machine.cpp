#include "hooks/wheel_machine.h"

#include <cstdio>
#include <cstdlib>

#include "hooks/engine_host.h"
#include "hooks/input_ring.h"
#include "hooks/motion_control.h"
#include "hooks/process_facts.h"
#include "hooks/scroll_delivery.h"
#include "hooks/smooth_delivery.h"
#include "overlays/logic/cursor_set.h"
#include "overlays/logic/cursor_state.h"
#include "overlays/logic/cursor_table.h"
#include "platform/thread_owner.h"
#include "platform/timers.h"
#include "platform/trace.h"
#include "settings/setting.h"

namespace {

using codes::TButton;
using Ev = TWheelEvent;
constexpr TVerdict P = TVerdict::Pass, S = TVerdict::Swallow;

// The only writer of WheelState; main thread only.
void SetWheelState(TWheelState to, TWheelEvent why) {
  CheckOwner(TThreadRole::Main, "WheelState");
  const std::int32_t from = WheelState.exchange(to);
  if (WheelTraceProc) WheelTraceProc(static_cast<TWheelState>(from), why, to);
}

TVerdict Impossible(TWheelEvent ev) {
  ++WheelImpossibleEvents;
  Trace(TTraceKind::ImpossibleEvent, WheelState.load(), static_cast<std::int32_t>(ev));
  return P;
}

// Sent by the dispatcher once the handler has returned (SendWaitingMessages).
void SendMain(std::uintptr_t wParam, std::intptr_t lParam) {
  // Never full: no handler sends more than one, and each dispatch sends them.
  if (Wheel.ToSendCount == Wheel.ToSend.size()) return;
  Wheel.ToSend[Wheel.ToSendCount++] = {wParam, lParam};
}

void PostMain(std::uintptr_t wParam, std::intptr_t lParam) {
  plat::PostToWindow(MainWndHandle, WM_APP_, wParam, lParam);
}

void StopTimers() {
  plat::TimerStop(plat::MainTimer::Scroll);
  plat::TimerStop(plat::MainTimer::Cancel);
}


TButton ButtonOfEvent(const TMouseEvent& e) { return codes::ButtonOf(e.Message, XButtonId(e)); }

// The wheel button's replayed press: its release must undo exactly it.
void QueueWheelPress(std::int32_t kind) {
  const TButton b = WheelBtnDownMsg == 0 ? codes::mbNone : codes::ButtonOf(WheelBtnDownMsg, WheelBtnXButton);
  if (b != codes::mbNone) Ring.ReplayedUp[b] = WheelBtnUpFlag | (WheelBtnXButton << 16);
  QueueInput(kind, 0);
}

// The ordering guard: while the ring still holds items, or over the cover
// window, a button event is injected again behind them instead. With no room
// in the ring it goes through now (late order is better than a lost button),
// unless it would overtake an earlier event of its own button.
bool HeldBack(const TMouseEvent& e) {
  const bool busy = QueueWriteIndex != QueueReadIndex;
  const bool cover = plat::CursorWindowAlpha() == plat::cwCover && !IsWheelButtonEvent(e);
  const bool release = !codes::IsPress(e.Message);
  if (!busy && !cover && !(release && Ring.LostPresses != 0)) return false;
  const std::int32_t value = ReplayValue(e);
  if (release && TakeLostPress(value)) return true;
  if (!busy && !cover) return false;
  plat::SetCursorWindowAlpha(plat::cwParked);
  return HoldBackButton(value);
}

// What every button event that reaches the state table goes through first:
// a press re-takes the axis origin, then the ordering guard.
bool Prelude(const TMouseEvent& e) {
  if (codes::IsPress(e.Message)) AxisRetakeAtPress();
  return HeldBack(e);
}

TVerdict GoOn(const TMouseEvent& e) { return Prelude(e) ? S : P; }

void ResetToIdle() {
  StopTimers();
  SmoothEndOfWheelMode();
  WheelCursorHide = false;
  WheelCursorMark = false;
  CursorRefresh = true;
  // An anchor window left under the pointer would eat clicks in idle.
  if (plat::CursorWindowAlpha() == plat::cwAnchor) plat::SetCursorWindowAlpha(plat::cwParked);
  Wheel.SavedCursorAlpha = 0;
  Wheel.AlphaRestore = TAlphaRestore::None;
  Wheel.EndingButton = codes::mbNone;
  SetWheelState(wsIdle, Ev::Reset);
}

// The held button moved, or another button came, before wheel mode began.
TVerdict CancelByMove(const TMouseEvent& e) {
  if (e.Pt == WheelAnchor) return P;
  SendMain(APP_WHEEL, WHEEL_STOP);
  SetWheelState(wsCancelled, Ev::Move);
  QueueWheelPress(qkWheelPress);
  return S;
}

TVerdict CancelByOtherButton(const TMouseEvent& e, TWheelEvent ev) {
  if (Prelude(e)) return S;
  SendMain(APP_WHEEL, WHEEL_STOP);
  SetWheelState(wsPassThrough, ev);
  QueueInputPair(ReplayValue(e));
  return S;
}

TVerdict EndWheelMode(const TMouseEvent& e, TWheelEvent ev) {
  SetWheelState(wsEnding, ev);
  SmoothEndOfWheelMode();
  Wheel.EndingButton = ButtonOfEvent(e);
  return S;
}

bool WheelCursorModeMarks() { return Setting.WheelCursorMode == 1 || Setting.WheelCursorMode == 2; }

TVerdict OnIdle(Ev ev, const TMouseEvent* e) {
  switch (ev) {
    case Ev::WheelPress:
      if (Prelude(*e)) return S;
      if (WheelButtonInForce() <= 0) return P;
      ResolveScrollMethod(e->Pt.x, e->Pt.y);
      if (ScrollMethodV == smNone && ScrollMethodH == smNone) return P;
      SetWheelState(wsWaitStart, ev);
      PostMain(APP_WHEEL, WHEEL_START);
      return S;
    case Ev::WheelRelease:
    case Ev::OtherPress:
    case Ev::OtherRelease: return GoOn(*e);
    case Ev::Move: return CursorMotionStep(e->Pt);
    case Ev::StartRequest: return P;  // the button went up before the request arrived
    case Ev::StopRequest: StopTimers(); return P;
    case Ev::StartTimeout: return Impossible(ev);
    case Ev::CancelTimeout: return Impossible(ev);
    case Ev::Enter: return P;  // a cycle that ended before its entry arrived
    case Ev::TargetRefused: return Impossible(ev);
    case Ev::ReplayDone: return P;
    case Ev::Reset: ResetToIdle(); return P;
  }
  return P;
}

TVerdict OnWaitStart(Ev ev, const TMouseEvent* e) {
  switch (ev) {
    case Ev::WheelPress: return GoOn(*e);
    case Ev::WheelRelease:
      // A quick click: give it back whole.
      if (Prelude(*e)) return S;
      SetWheelState(wsPassThrough, ev);
      SendMain(APP_WHEEL, WHEEL_STOP);
      QueueInput(qkWheelClick, 0);
      QueueInput(qkWheelClick, 1);
      return S;
    case Ev::OtherPress:
    case Ev::OtherRelease: return CancelByOtherButton(*e, ev);
    case Ev::Move: return CancelByMove(*e);
    case Ev::StartRequest:
      plat::TimerStart(plat::MainTimer::Scroll, static_cast<unsigned>(Setting.WheelStartTime) * 100);
      return P;
    case Ev::StopRequest: StopTimers(); return P;
    case Ev::StartTimeout: {
      WheelAnchor = plat::CursorPosition();
      WheelStartMark = true;
      SetWheelState(wsArmed, ev);
      CursorRefresh = true;
      const std::uintptr_t cursor = GetCurrentCursor();
      if (cursor != 0 && (cursor < StdCursorHandleFirst || cursor > StdCursorHandleLast)) {
        // An application's own cursor: lay the anchor window under the pointer so the mark shows.
        plat::SetCursorWindowAlpha(plat::cwAnchor);
        plat::EngageCursorWindow(WheelAnchor.x - 1, WheelAnchor.y - 1, 3, 3);
      }
      plat::TimerStart(plat::MainTimer::Cancel, static_cast<unsigned>(Setting.WheelCancelTime) * 100);
      return P;
    }
    case Ev::CancelTimeout: return Impossible(ev);
    case Ev::Enter: return P;
    case Ev::TargetRefused: return Impossible(ev);
    case Ev::ReplayDone: return P;
    case Ev::Reset: ResetToIdle(); return P;
  }
  return P;
}

TVerdict OnArmed(Ev ev, const TMouseEvent* e) {
  switch (ev) {
    case Ev::WheelPress: return GoOn(*e);
    case Ev::WheelRelease:
      if (Prelude(*e)) return S;
      SetWheelState(wsWheel, ev);
      WheelCursorHide = Setting.WheelCursorMode != 0;
      WheelCursorMark = WheelCursorModeMarks();
      PostMain(APP_WHEEL, WHEEL_ENTER);
      return S;
    case Ev::OtherPress:
    case Ev::OtherRelease: return CancelByOtherButton(*e, ev);
    case Ev::Move: return CancelByMove(*e);
    case Ev::StartRequest: return P;
    case Ev::StopRequest: StopTimers(); return P;
    case Ev::StartTimeout: return Impossible(ev);
    case Ev::CancelTimeout:
      // Held armed too long: the hold becomes an ordinary press (a drag).
      WheelStartMark = false;
      SetWheelState(wsPassThrough, ev);
      QueueWheelPress(qkWheelPress);
      plat::SetCursorWindowAlpha(plat::cwParked);
      if (EngineHost.HideCursor) EngineHost.HideCursor(CurHidden.load());
      return P;
    case Ev::Enter: return P;
    case Ev::TargetRefused: return Impossible(ev);
    case Ev::ReplayDone: return P;
    case Ev::Reset: ResetToIdle(); return P;
  }
  return P;
}

TVerdict OnWheel(Ev ev, const TMouseEvent* e) {
  switch (ev) {
    case Ev::WheelPress: return EndWheelMode(*e, ev);
    case Ev::OtherPress: {
      if (!Setting.WheelRelease) return EndWheelMode(*e, ev);
      // Parked but still put aside by an earlier click whose release waits
      // to be injected: this click takes the window over, or nothing would
      // bring it back.
      const std::uint8_t alpha = plat::CursorWindowAlpha();
      if (const std::uint8_t aside = alpha != plat::cwParked ? alpha : Wheel.SavedCursorAlpha; aside != 0) {
        // The click goes to the application under the window: put the
        // window aside until the click's release has been delivered.
        Wheel.SavedCursorAlpha = aside;
        Wheel.AlphaRestore = TAlphaRestore::None;
        Wheel.AsideButton = ButtonOfEvent(*e);
        plat::SetCursorWindowAlpha(plat::cwParked);
        return HoldBackButton(ReplayValue(*e)) ? S : P;
      }
      Wheel.SavedCursorAlpha = 0;
      Wheel.AlphaRestore = TAlphaRestore::None;
      return GoOn(*e);
    }
    case Ev::WheelRelease:
    case Ev::OtherRelease: {
      // Only the release of the click that put the window aside brings it back.
      const bool aside = Wheel.SavedCursorAlpha != 0 && Wheel.AlphaRestore == TAlphaRestore::None &&
                         ButtonOfEvent(*e) == Wheel.AsideButton;
      if (Prelude(*e)) {
        // Injected later: the window comes back once it has gone by.
        if (aside) Wheel.AlphaRestore = TAlphaRestore::AfterRelease;
        return S;
      }
      if (aside) Wheel.AlphaRestore = TAlphaRestore::NextEvent;
      if (ev == Ev::WheelRelease && !Setting.WheelRelease) return S;
      return P;
    }
    case Ev::Move:
      DeferScrollStep(e->Pt);
      return S;  // the cursor stays on the anchor
    case Ev::StartRequest: return P;
    case Ev::StopRequest: StopTimers(); return P;
    case Ev::StartTimeout: return Impossible(ev);
    case Ev::CancelTimeout: return Impossible(ev);  // the entry, posted before, stops it
    case Ev::Enter:
      plat::TimerStop(plat::MainTimer::Cancel);
      plat::SetCursorWindowAlpha(plat::cwParked);
      if (!DetermineScrollTarget()) Wheel.Raised = Ev::TargetRefused;
      return P;
    case Ev::TargetRefused:
      // Over anything scroll-bar-like: give the press and release back.
      SetWheelState(wsPassThrough, ev);
      QueueWheelPress(qkWheelPress);
      QueueInput(qkWheelClick, 1);
      return P;
    case Ev::ReplayDone: return P;
    case Ev::Reset: ResetToIdle(); return P;
  }
  return P;
}

TVerdict OnEnding(Ev ev, const TMouseEvent* e) {
  switch (ev) {
    case Ev::WheelPress:
    case Ev::OtherPress: return GoOn(*e);
    case Ev::WheelRelease:
    case Ev::OtherRelease:
      // Only the release of the press that ended wheel mode returns to
      // idle; another button pressed meanwhile reached the applications.
      if (ButtonOfEvent(*e) != Wheel.EndingButton) return GoOn(*e);
      if (plat::CursorWindowAlpha() != plat::cwParked) {
        plat::SetCursorWindowAlpha(plat::cwParked);
        plat::NudgeCursorAt(WheelAnchor);
      }
      SendMain(APP_WHEEL_RESET, 0);
      return S;
    case Ev::Move: return P;
    case Ev::StartRequest: return P;
    case Ev::StopRequest: StopTimers(); return P;
    case Ev::StartTimeout: return Impossible(ev);
    case Ev::CancelTimeout: return Impossible(ev);
    case Ev::Enter:
      // Wheel mode ended before its entry arrived: only its timer remains.
      plat::TimerStop(plat::MainTimer::Cancel);
      return P;
    case Ev::TargetRefused: return Impossible(ev);
    case Ev::ReplayDone: return P;
    case Ev::Reset: ResetToIdle(); return P;
  }
  return P;
}

TVerdict OnCancelled(Ev ev, const TMouseEvent* e) {
  switch (ev) {
    case Ev::WheelPress:
    case Ev::WheelRelease:
    case Ev::OtherPress:
    case Ev::OtherRelease: return GoOn(*e);
    case Ev::Move: return S;
    case Ev::StartRequest: return P;
    case Ev::StopRequest: StopTimers(); return P;
    case Ev::StartTimeout: return Impossible(ev);
    case Ev::CancelTimeout: return Impossible(ev);
    case Ev::Enter: plat::TimerStop(plat::MainTimer::Cancel); return P;
    case Ev::TargetRefused: return Impossible(ev);
    case Ev::ReplayDone: SetWheelState(wsPassThrough, ev); return P;
    case Ev::Reset: ResetToIdle(); return P;
  }
  return P;
}

TVerdict OnPassThrough(Ev ev, const TMouseEvent* e) {
  switch (ev) {
    case Ev::WheelPress:
      // Reset at once but pass: this press does not start a new wheel mode.
      if (Prelude(*e)) return S;
      SendMain(APP_WHEEL_RESET, 0);
      return P;
    case Ev::WheelRelease:
    case Ev::OtherPress:
    case Ev::OtherRelease:
      if (Prelude(*e)) return S;
      PostMain(APP_WHEEL_RESET, 0);
      return P;
    case Ev::Move: PostMain(APP_WHEEL_RESET, 0); return P;
    case Ev::StartRequest: return P;
    case Ev::StopRequest: StopTimers(); return P;
    case Ev::StartTimeout: return Impossible(ev);
    case Ev::CancelTimeout: return Impossible(ev);
    case Ev::Enter: plat::TimerStop(plat::MainTimer::Cancel); return P;
    case Ev::TargetRefused: return Impossible(ev);
    case Ev::ReplayDone: return P;
    case Ev::Reset: ResetToIdle(); return P;
  }
  return P;
}

// The press lands on a window whose process the system shields from our
// input: whatever wheel mode injected or posted there would be dropped. So
// the press goes on as if we were not here, a wheel mode under way ends
// without a trace, and the user learns why, once.
bool PassedUnreachable(const TMouseEvent& e) {
  if (WheelButtonInForce() <= 0) return false;
  // An engaged cursor window would be the window found; idle parks it at
  // this press in any case.
  if (WheelState == wsIdle && plat::CursorWindowAlpha() != plat::cwParked &&
      plat::CursorWindowAlpha() != plat::cwCleaning)
    plat::SetCursorWindowAlpha(plat::cwParked);
  // An engaged anchor window in wheel mode is ours, so it never gets here.
  if (!PressTargetUnreachable(e.Pt)) return false;
  if (WheelState == wsWheel || WheelState == wsPassThrough) ResetToIdle();
  if (!Wheel.UnreachableNoticed) {
    Wheel.UnreachableNoticed = true;
    PostMain(APP_NOTICE, NOTICE_UNREACHABLE);
  }
  return true;
}

}  // namespace

const char* WheelEventName(TWheelEvent ev) {
  switch (ev) {
    case Ev::WheelPress: return "WheelPress";
    case Ev::WheelRelease: return "WheelRelease";
    case Ev::OtherPress: return "OtherPress";
    case Ev::OtherRelease: return "OtherRelease";
    case Ev::Move: return "Move";
    case Ev::StartRequest: return "StartRequest";
    case Ev::StopRequest: return "StopRequest";
    case Ev::StartTimeout: return "StartTimeout";
    case Ev::CancelTimeout: return "CancelTimeout";
    case Ev::Enter: return "Enter";
    case Ev::TargetRefused: return "TargetRefused";
    case Ev::ReplayDone: return "ReplayDone";
    case Ev::Reset: return "Reset";
  }
  return "?";
}

namespace {

TVerdict OnState(Ev ev, const TMouseEvent* e) {
  switch (static_cast<TWheelState>(WheelState.load())) {
    case wsIdle: return OnIdle(ev, e);
    case wsWaitStart: return OnWaitStart(ev, e);
    case wsArmed: return OnArmed(ev, e);
    case wsWheel: return OnWheel(ev, e);
    case wsEnding: return OnEnding(ev, e);
    case wsCancelled: return OnCancelled(ev, e);
    case wsPassThrough: return OnPassThrough(ev, e);
  }
  return Impossible(ev);  // 6-8 never occur
}

#ifdef MOVALY_OWNER_CHECKS
// The test builds count a handler that runs inside another.
int HandlerDepth = 0;
struct THandlerScope {
  explicit THandlerScope(Ev ev) {
    if (HandlerDepth++ == 0) return;
    ++WheelNestedEntries;
    if (!OwnerMismatchAborts) return;
    std::fprintf(stderr, "wheel machine: %s entered inside a handler (state %d)\n", WheelEventName(ev),
                 static_cast<int>(WheelState.load()));
    std::fflush(stderr);
    std::_Exit(3);
  }
  ~THandlerScope() { --HandlerDepth; }
  THandlerScope(const THandlerScope&) = delete;
  THandlerScope& operator=(const THandlerScope&) = delete;
};
#else
struct THandlerScope {
  explicit THandlerScope(Ev) {}
};
#endif

// Each message goes to the main window, whose procedure hands it back to the
// machine through WheelAppMessage, the gate first, as any other entry.
void SendWaitingMessages() {
  if (Wheel.ToSendCount == 0) return;
  const auto waiting = Wheel.ToSend;
  const std::uint8_t count = Wheel.ToSendCount;
  Wheel.ToSendCount = 0;  // what the messages' own events send goes after
  for (std::uint8_t i = 0; i < count; ++i)
    plat::SendToWindow(MainWndHandle, WM_APP_, waiting[i].WParam, waiting[i].LParam);
}

TVerdict RunHandler(Ev ev, const TMouseEvent* e) {
  const THandlerScope scope(ev);
  return OnState(ev, e);
}

// The one dispatcher: an event a handler raised runs after that handler.
TVerdict Dispatch(Ev ev, const TMouseEvent* e) {
  CheckOwner(TThreadRole::Main, "the cursor flags the wheel mode sets");
  const TVerdict v = RunHandler(ev, e);
  while (const std::optional<Ev> raised = Wheel.Raised) {
    Wheel.Raised.reset();
    RunHandler(*raised, nullptr);
  }
  SendWaitingMessages();
  return v;
}

// The sender's replayed presses since the last look: one event for them all,
// as only the cancelled state reacts, and only once.
void TakeReplays() {
  const std::uint32_t done = Ring.PressesReplayed.load(std::memory_order_acquire);
  if (done == Ring.ReplaysSeen) return;
  Ring.ReplaysSeen = done;
  Dispatch(Ev::ReplayDone, nullptr);
}

}  // namespace

void EngineBeforeEvent(bool onlyAddsStep) {
  TakeReplays();
  // Whatever comes next sees the scroll steps of the moves before it done;
  // a move in wheel mode only adds its own to them.
  if (!onlyAddsStep) RunDeferredScrollSteps();
}

void EngineAfterEvent() {
  // The main loop runs them after the hook call, or the posted message does;
  // when neither will, the hook call's end is the last chance.
  RunDeferredScrollSteps();
}

void RunEngineWork() {
  TakeReplays();
  RunDeferredScrollSteps();
}

TVerdict WheelOnEvent(TWheelEvent ev, const TMouseEvent* e) {
  if (ev == Ev::WheelPress && PassedUnreachable(*e)) return P;
  return Dispatch(ev, e);
}

bool IsWheelButtonEvent(const TMouseEvent& e) {
  return WheelBtnDownMsg != 0 && XButtonId(e) == WheelBtnXButton &&
         (e.Message == static_cast<std::uint32_t>(WheelBtnDownMsg) ||
          e.Message == static_cast<std::uint32_t>(WheelBtnUpMsg));
}

std::int32_t ReplayValue(const TMouseEvent& e) {
  const TButton b = ButtonOfEvent(e);
  if (b == codes::mbNone) return 0;
  const TButton physical = codes::Physical(b, MouseSwapped);
  if (codes::IsPress(e.Message)) {
    Ring.ReplayedUp[b] = codes::ItemFlags(physical, false);
    return codes::ItemFlags(physical, true);
  }
  const std::int32_t up = Ring.ReplayedUp[b];
  Ring.ReplayedUp[b] = 0;
  return up != 0 ? up : codes::ItemFlags(physical, false);
}

namespace {

void Deliver(Ev ev) {
  EngineBeforeEvent();
  Dispatch(ev, nullptr);
}

}  // namespace

void WheelAppMessage(std::uintptr_t wParam, std::intptr_t lParam) {
  // Every WM_APP stops here; unknown codes change nothing.
  if (wParam == APP_WHEEL) {
    switch (lParam) {
      case WHEEL_START: Deliver(Ev::StartRequest); break;
      case WHEEL_STOP: Deliver(Ev::StopRequest); break;
      case WHEEL_ENTER: Deliver(Ev::Enter); break;
      default: break;
    }
  } else if (wParam == APP_WHEEL_RESET) {
    Deliver(Ev::Reset);
  } else if (wParam == APP_WHEEL_STEPS) {
    Wheel.StepsPosted = false;
    RunEngineWork();
  }
}

void tmScrollTimer() {
  plat::TimerStop(plat::MainTimer::Scroll);
  Deliver(Ev::StartTimeout);
}

void tmCancelTimer() {
  plat::TimerStop(plat::MainTimer::Cancel);
  Deliver(Ev::CancelTimeout);
}

void tmSmoothTimer() {
  plat::TimerStop(plat::MainTimer::Smooth);
  EngineBeforeEvent();
  FlushSmoothPending();
}
