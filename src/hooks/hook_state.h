// State of the input hook engine shared by the hooks, the main window, the
// timers and the sender thread. Single aligned words, no locks.
#pragma once

#include <cstdint>

enum TWheelState : std::int32_t {
  wsIdle = 0,
  wsWaitStart = 1,
  wsArmed = 2,
  wsWheel = 3,
  wsEnding = 4,
  wsCancelled = 5,
  wsPassThrough = 9,
};

extern std::int32_t WheelState;
extern std::int32_t ScrollMethodV;
extern std::int32_t ScrollMethodH;
extern std::uintptr_t TargetWnd;
extern std::int32_t CleaningMode;  // 0 off, 1 keyboard cleaning, 2 mouse cleaning
extern bool CurHidden;             // the system cursors are replaced by the blank one
extern std::int32_t QueueWriteIndex;
extern std::int32_t QueueReadIndex;
extern std::uintptr_t MouseHookHandle;
extern std::uintptr_t KeyboardHookHandle;

// Everything idle, nothing installed, the ring empty: the state before the
// hooks go in.
void ResetHookEngineState();
