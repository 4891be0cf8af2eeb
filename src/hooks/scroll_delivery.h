// How wheel mode scrolls: the per-application method, the target window and
// its scroll bars, and the conversion of movement into scroll steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hooks/hook_state.h"
#include "platform/window.h"


// Whether an application entry's name matches a class name or caption:
// modes 0 and 2 exactly, 1 and 3 as a part ignoring ASCII case; the
// program's file name in 5 exactly and in 6 as a part, both ignoring case
// as file names do.
bool DiscNameMatches(std::int32_t discMode, std::wstring_view discName, std::wstring_view text);

// ScrollMethodV and ScrollMethodH for the window chain under (x, y).
void ResolveScrollMethod(std::int32_t x, std::int32_t y);

// Run on wheel-mode entry: TargetWnd and its scroll bars. False when the
// target refuses wheel mode (no window, or anything scroll-bar-like); the
// caller raises that event.
bool DetermineScrollTarget();
bool ScrollBarEnumProc(plat::Wnd w);

// One move in wheel mode, pt being where the pointer would go. Steps that
// find no room in the ring stay in the accumulator for a later move.
void WheelScrollStep(plat::Point pt);

// The hook only swallows a wheel-mode move and notes it: its step asks the
// system where the pointer is and what lies under it, which under Wine
// costs a round trip to the X server. The steps run right after the hook,
// on the main window's APP_WHEEL_STEPS, and in any case before the engine
// handles anything but another such move, so what reaches the applications
// keeps its order. The engine's entries decide when (wheel_machine.h); this
// file only keeps the list.
void DeferScrollStep(plat::Point pt);
// The anchor nudge that drops the arm mark's cursor waits with the steps: two
// SetCursorPos calls, each of which under Wine warps the X pointer.
void DeferAnchorNudge();
// Runs what waits: the nudge, then the steps, oldest first.
void RunDeferredScrollSteps();
inline bool DeferredStepsFull() {
  return Wheel.StepCount == static_cast<std::int32_t>(Wheel.StepPoints.size());
}

