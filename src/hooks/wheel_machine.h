// The wheel mode as one state machine. Every input that moves it arrives as
// an event: the hook's button and move events, the start and cancel timers,
// the main window's wheel messages, the scroll target's refusal and the
// sender's replay of a cancelled press (a count in the ring, taken in at the
// next entry). One handler per state decides each event; an event a handler
// raises runs after it, never inside it, and so does a message a handler
// sends to the main window (APP_WHEEL_RESET, WHEEL_STOP): the dispatcher
// sends it once the handler has returned, and it comes back in through
// WheelAppMessage and the gate like any other entry (the test builds count
// a handler run inside another). SetWheelState is the only writer of
// WheelState.
#pragma once

#include <cstdint>

#include "hooks/hook_state.h"
#include "hooks/mouse_event.h"
#include "hooks/wheel_messages.h"

const char* WheelEventName(TWheelEvent ev);

// Runs one event through the handler of the current state. e is the hook's
// event for the five input events and null otherwise. Button events arrive
// here after the chattering filter and the cursor flags' resets; the mouse
// engine, their entry, has run EngineBeforeEvent.
TVerdict WheelOnEvent(TWheelEvent ev, const TMouseEvent* e = nullptr);

// Sees every transition (tests and diagnostics); null by default.
inline auto& WheelTraceProc = Wheel.TraceProc;
// Events that the state they reached cannot receive when the program's
// messages and timers keep their order; the simulation expects 0.
inline std::uint32_t& WheelImpossibleEvents = Wheel.ImpossibleEvents;
#ifdef MOVALY_OWNER_CHECKS
// Handlers entered while another one ran (a handler that re-entered the
// machine); the test builds expect 0.
inline std::uint32_t WheelNestedEntries = 0;
#endif

// Entry points: the main window's WM_APP and the two timers. (The sender
// reports its replays in the ring; the next entry takes them in.)
void WheelAppMessage(std::uintptr_t wParam, std::intptr_t lParam);
void tmScrollTimer();
void tmCancelTimer();
// The smooth timer: sends the fine wheel units that wait for their axis's gap.
void tmSmoothTimer();

// The engine's one flush, main thread only. Every entry (the two hooks, the
// main window's wheel messages, the timers) runs EngineBeforeEvent first: a
// press the sender has replayed since becomes the machine's event, then the
// deferred scroll work runs, unless the event only adds a step to it (and
// finds room for it). After the hook call the work that waits runs in
// RunEngineWork: from the main loop, or on the main window's
// APP_WHEEL_STEPS; EngineAfterEvent, at the hook's end, runs it when
// neither will come.
void EngineBeforeEvent(bool onlyAddsStep = false);
void EngineAfterEvent();
void RunEngineWork();
// The same, with the common case of a wheel-mode move (nothing to take in,
// nothing to run) decided without a call.
inline void EngineBeforeHookEvent(bool onlyAddsStep) {
  if (!onlyAddsStep || Ring.PressesReplayed.load(std::memory_order_relaxed) != Ring.ReplaysSeen)
    EngineBeforeEvent(onlyAddsStep);
}
inline void EngineAfterHookEvent() {
  if (Wheel.RunAtHookEnd) EngineAfterEvent();
}

// The event is a press or release of the wheel button (message and X id).
bool IsWheelButtonEvent(const TMouseEvent& e);

// The ring value that replays a hook event as the same logical button; a
// replayed press is remembered so its release undoes exactly it.
std::int32_t ReplayValue(const TMouseEvent& e);
