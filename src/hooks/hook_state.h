// State of the input hook engine shared by the hooks, the main window, the
// timers and the sender thread. Single aligned words, no locks.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/window.h"

enum TWheelState : std::int32_t {
  wsIdle = 0,
  wsWaitStart = 1,
  wsArmed = 2,
  wsWheel = 3,
  wsEnding = 4,
  wsCancelled = 5,
  wsPassThrough = 9,
};

// Shared with the sender thread, which moves it from 5 to 9.
extern std::atomic<std::int32_t> WheelState;
extern plat::Point WheelAnchor;           // where wheel mode was armed
extern std::uint8_t SavedCursorAlpha;     // cursor window opacity put aside during a click
extern std::int32_t ScrollMethodV;
extern std::int32_t ScrollMethodH;
extern std::uintptr_t TargetWnd;
extern std::int32_t CleaningMode;  // 0 off, 1 keyboard cleaning, 2 mouse cleaning
extern std::atomic<bool> CurHidden;  // the blank set is in force (the tracker thread writes it too)
// The ring's indices: the main thread alone writes the first, the sender
// thread alone the second.
extern std::atomic<std::int32_t> QueueWriteIndex;
extern std::atomic<std::int32_t> QueueReadIndex;
extern std::uintptr_t MouseHookHandle;
extern std::uintptr_t KeyboardHookHandle;

// Everything idle, nothing installed, the ring empty: the state before the
// hooks go in.
void ResetHookEngineState();
