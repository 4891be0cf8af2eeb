// Cursor state shared by the hooks, the timers, the worker threads and the
// overlays, kept in one record that one assignment resets. Each value is one
// lock-free byte or aligned word: writers store, readers load, nobody waits;
// a reader may see a change one tick late.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/shared_word.h"

struct TCursorFlags {
  // Reversal status of the cursor: bit 0 mirrored left to right, bit 1
  // flipped top to bottom. Only ChangeCursor writes it.
  TShared<std::int32_t> RevStatus;
  // Ask the cursor tracker for a full update on its next tick.
  TShared<bool> Refresh;
  // Only the default system cursors may be in force (session locked, or a
  // caller about to read the system cursors).
  TShared<bool> ForceSys;
  // The pointer position cannot be read; the defaults are in force.
  TShared<bool> PosLost;
  // Wheel mode armed: the mark cursor shows until the pointer moves.
  TShared<bool> WheelStartMark;
  // Wheel mode active with a cursor mode that hides the cursor.
  TShared<bool> WheelCursorHide;
  // Wheel mode active with a cursor mode that shows the mark.
  TShared<bool> WheelCursorMark;
  TShared<bool> BigCurOn;
  // Edge-mirroring distances while the big cursor is on, made by its
  // renderer from the picture's size and CursorRevRetDot.
  TShared<std::int32_t> BigCurRevStaDot;
  TShared<std::int32_t> BigCurRevRetDot;
  // The cross lines, switched by a key gesture.
  TShared<bool> CrossLineToggle;
  // Japanese input is open in the focused window.
  TShared<bool> ImeOpen;
  // The IME mark editor has focus: behave as if Japanese input were open.
  TShared<bool> ImeMarkPreview;
  // Cursor hidden after idle time / after a key press.
  TShared<bool> AutoHidden;
  TShared<bool> KeyHidden;
  // The blank set is in force (the tracker thread writes it too).
  TShared<bool> Hidden;
  // The pointer moved where only the idle countdown cared: the cursor-hide
  // timer starts its count over at its next tick (the tracker's thread never
  // writes the count itself).
  TShared<bool> HideRestart;
  // When the tracker saw that move (plat::TickMs), stored before HideRestart.
  TShared<std::uint32_t> HideRestartAt;
  bool operator==(const TCursorFlags&) const = default;
};

extern TCursorFlags CursorFlags;

// The names the program uses.
inline std::atomic<std::int32_t>& CurRevStatus = CursorFlags.RevStatus;
inline std::atomic<bool>& CursorRefresh = CursorFlags.Refresh;
inline std::atomic<bool>& ForceSysCursor = CursorFlags.ForceSys;
inline std::atomic<bool>& CurPosLost = CursorFlags.PosLost;
inline std::atomic<bool>& WheelStartMark = CursorFlags.WheelStartMark;
inline std::atomic<bool>& WheelCursorHide = CursorFlags.WheelCursorHide;
inline std::atomic<bool>& WheelCursorMark = CursorFlags.WheelCursorMark;
inline std::atomic<bool>& BigCurOn = CursorFlags.BigCurOn;
inline std::atomic<std::int32_t>& BigCurRevStaDot = CursorFlags.BigCurRevStaDot;
inline std::atomic<std::int32_t>& BigCurRevRetDot = CursorFlags.BigCurRevRetDot;
inline std::atomic<bool>& CrossLineToggle = CursorFlags.CrossLineToggle;
inline std::atomic<bool>& ImeOpen = CursorFlags.ImeOpen;
inline std::atomic<bool>& ImeMarkPreview = CursorFlags.ImeMarkPreview;
inline std::atomic<bool>& CursorAutoHidden = CursorFlags.AutoHidden;
inline std::atomic<bool>& CursorKeyHidden = CursorFlags.KeyHidden;
inline std::atomic<bool>& CurHidden = CursorFlags.Hidden;
inline std::atomic<bool>& CursorHideRestart = CursorFlags.HideRestart;
inline std::atomic<std::uint32_t>& CursorHideRestartAt = CursorFlags.HideRestartAt;

// The own-cursor window, as an integer; 0 before it exists. It lives as long
// as the window, not the engine, so no reset touches it.
extern std::atomic<std::uintptr_t> CursorFormHandle;

static_assert(std::atomic<bool>::is_always_lock_free && sizeof(std::atomic<bool>) == 1);
static_assert(std::atomic<std::int32_t>::is_always_lock_free);
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);

// All flags off, status normal: the state before the overlays start.
void ResetCursorState();
