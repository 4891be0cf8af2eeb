// The idle countdown of the pointer, ticked every second by tmCursorHide.
#pragma once

// Tag of tmCursorHide holds the whole seconds left; -1 = not counting.
void CursorHideTick();
