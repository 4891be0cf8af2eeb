// Cursor state shared by the hooks, the timers, the worker threads and the
// overlays. Each value is one lock-free byte or aligned word: writers store,
// readers load, nobody waits; a reader may see a change one tick late.
#pragma once

#include <atomic>
#include <cstdint>

// Reversal status of the cursor: bit 0 mirrored left to right, bit 1 flipped
// top to bottom. Only ChangeCursor writes it.
extern std::atomic<std::int32_t> CurRevStatus;
// Ask the cursor tracker for a full update on its next tick.
extern std::atomic<bool> CursorRefresh;
// Only the default system cursors may be in force (session locked, or a
// caller about to read the system cursors).
extern std::atomic<bool> ForceSysCursor;
// The pointer position cannot be read; the defaults are in force.
extern std::atomic<bool> CurPosLost;
// Wheel mode armed: the mark cursor shows until the pointer moves.
extern std::atomic<bool> WheelStartMark;
// Wheel mode active with a cursor mode that hides the cursor.
extern std::atomic<bool> WheelCursorHide;
// Wheel mode active with a cursor mode that shows the mark.
extern std::atomic<bool> WheelCursorMark;
extern std::atomic<bool> BigCurOn;
// Japanese input is open in the focused window.
extern std::atomic<bool> ImeOpen;
// The IME mark editor has focus: behave as if Japanese input were open.
extern std::atomic<bool> ImeMarkPreview;
// Cursor hidden after idle time / after a key press.
extern std::atomic<bool> CursorAutoHidden;
extern std::atomic<bool> CursorKeyHidden;
// The own-cursor window, as an integer; 0 before it exists.
extern std::atomic<std::uintptr_t> CursorFormHandle;

static_assert(std::atomic<bool>::is_always_lock_free && sizeof(std::atomic<bool>) == 1);
static_assert(std::atomic<std::int32_t>::is_always_lock_free);
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);

// All flags off, status normal: the state before the overlays start.
void ResetCursorState();
