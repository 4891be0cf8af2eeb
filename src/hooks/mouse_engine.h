// The mouse hook's decisions: pass or swallow each event, run the wheel-mode
// state machine, and the wheel-mode messages and timers of the main window.
// Portable: the Win32 hook procedure only converts the event and asks.
#pragma once

#include <cstdint>

#include "platform/window.h"

struct TMouseEvent {
  std::uint32_t Message;
  plat::Point Pt;
  std::uint32_t MouseData;
  std::uint32_t Flags;
  std::uintptr_t ExtraInfo;
};

enum class TVerdict { Pass, Swallow };

// Main window messages of the wheel-mode protocol.
constexpr std::uint32_t WM_APP_ = 0x8000;
constexpr std::uintptr_t APP_WHEEL = 5;
constexpr std::intptr_t WHEEL_START = 1;
constexpr std::intptr_t WHEEL_STOP = 2;
constexpr std::intptr_t WHEEL_ENTER = 3;
constexpr std::uintptr_t APP_WHEEL_RESET = 9;

// Everything after the hook's code check and point conversion.
TVerdict MouseHookEngine(const TMouseEvent& e);

// WM_APP on the main window; returns true when wParam and lParam are handled
// or deliberately ignored (every WM_APP is swallowed).
void WheelAppMessage(std::uintptr_t wParam, std::intptr_t lParam);
void tmScrollTimer();
void tmCancelTimer();

// The hook-suspend hotkey: switches the wheel mode and the chattering filter
// off, or back to what they were.
void ToggleHookSuspend();

// Ends cleaning on the hook's behalf; set by the shell.
extern void (*CleaningEndProc)();
// Installs the cursor set for the current state; set beside the cursor set.
extern void (*HideCursorProc)(bool hide);
