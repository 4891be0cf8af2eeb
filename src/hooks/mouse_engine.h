// The mouse hook's decisions: pass or swallow each event. Cleaning, the
// program's own injections, the chattering filter and the cursor flags come
// first; the wheel-mode state machine decides the rest.
// Portable: the Win32 hook procedure only converts the event and asks.
#pragma once

#include "hooks/mouse_event.h"
#include "hooks/wheel_machine.h"

// Everything after the hook's code check and point conversion.
TVerdict MouseHookEngine(const TMouseEvent& e);

// The hook-suspend hotkey: switches the wheel mode and the chattering filter
// off, or back to exactly what they were.
void ToggleHookSuspend();
