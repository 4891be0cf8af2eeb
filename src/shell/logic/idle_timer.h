// The idle countdown of the pointer. tmCursorHide's tag holds the whole
// seconds left at its last restart; -1 = not counting (hidden).
#pragma once

// One second's step of the count: hides on the step that finds zero.
void CursorHideTick();
// tmCursorHide fired: set for its moment (overlays/logic/idle_countdown.h),
// it hides the pointer, or, after activity since, sets itself for the new
// moment; either way, nothing more fires while the pointer stays hidden.
void CursorHideTimer();
