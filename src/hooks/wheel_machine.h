// The wheel mode as one state machine. Every input that moves it arrives as
// an event: the hook's button and move events, the start and cancel timers,
// the main window's wheel messages, the scroll target's refusal and the
// sender's replay of a cancelled press. One handler per state decides each
// event; SetWheelState is the only writer of WheelState.
#pragma once

#include <cstdint>

#include "hooks/hook_state.h"
#include "hooks/mouse_event.h"

enum class TWheelEvent : std::uint8_t {
  WheelPress,     // the wheel button's press (hook)
  WheelRelease,   // the wheel button's release (hook)
  OtherPress,     // any other button's press (hook)
  OtherRelease,   // any other button's release (hook)
  Move,           // a move (hook)
  StartRequest,   // WHEEL_START reached the main window
  StopRequest,    // WHEEL_STOP reached the main window
  StartTimeout,   // tmScroll fired: the button was held still long enough
  CancelTimeout,  // tmCancel fired: the button was held armed too long
  Enter,          // WHEEL_ENTER reached the main window
  TargetRefused,  // the target determination gave wheel mode up
  ReplayDone,     // the sender injected a cancelled press again (sender thread)
  Reset,          // APP_WHEEL_RESET reached the main window
};
constexpr int WheelEventCount = 13;
const char* WheelEventName(TWheelEvent ev);

// Main window messages of the wheel-mode protocol.
constexpr std::uint32_t WM_APP_ = 0x8000;
constexpr std::uintptr_t APP_WHEEL = 5;
constexpr std::intptr_t WHEEL_START = 1;
constexpr std::intptr_t WHEEL_STOP = 2;
constexpr std::intptr_t WHEEL_ENTER = 3;
constexpr std::uintptr_t APP_WHEEL_RESET = 9;
constexpr std::uintptr_t APP_WHEEL_STEPS = 10;  // run the scroll steps of the moves swallowed
// A notice for the user from the tray icon (lParam: which one); posted by
// the hook, shown by the main window.
constexpr std::uintptr_t APP_NOTICE = 11;
constexpr std::intptr_t NOTICE_UNREACHABLE = 1;  // a window of higher rights ignores wheel mode

// Runs one event through the handler of the current state. e is the hook's
// event for the five input events and null otherwise. Button events arrive
// here after the chattering filter and the cursor flags' resets.
TVerdict WheelOnEvent(TWheelEvent ev, const TMouseEvent* e = nullptr);

// Sees every transition (tests and diagnostics); null by default. Called on
// the sender thread for its replay.
extern void (*WheelTraceProc)(TWheelState from, TWheelEvent why, TWheelState to);
// Events that the state they reached cannot receive when the program's
// messages and timers keep their order; the simulation expects 0.
extern std::uint32_t WheelImpossibleEvents;

// Entry points: the main window's WM_APP, the two timers and the sender.
void WheelAppMessage(std::uintptr_t wParam, std::intptr_t lParam);
void tmScrollTimer();
void tmCancelTimer();
void WheelReplayDone();

// The event is a press or release of the wheel button (message and X id).
bool IsWheelButtonEvent(const TMouseEvent& e);

// The ring value that replays a hook event as the same logical button; a
// replayed press is remembered so its release undoes exactly it.
std::int32_t ReplayValue(const TMouseEvent& e);
