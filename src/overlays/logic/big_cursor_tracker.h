// The cursor tracker: a worker polls the pointer and, whenever a watched
// value changed, runs one update on the main thread that restarts the idle
// countdown, re-evaluates the edge reversal, chooses the system cursor set,
// draws and places the big cursor, engages the own-cursor window and shows or
// hides the cross lines. Portable: the windows are reached through
// platform/overlay.h.
#pragma once

#include <cstdint>

#include "overlays/logic/cursor_set.h"
#include "platform/cursor.h"
#include "platform/overlay.h"
#include "platform/window.h"

struct TBigCursorTracker {
  plat::Point FSavPos{};
  plat::Point FNewPos{};
  bool FSavHide = false;
  bool FSavIME = false;
  bool FSavCross = false;
  std::int32_t FSavStatus = -1;  // reversal status of the picture drawn last
  std::int32_t FCount = 0;       // updates since the window was last raised
  std::int32_t FArray = -1;      // slot of the picture drawn last
  plat::CursorHandle FSavCurHnd = 0;
  plat::CursorHandle FNewCurHnd = 0;
  // The refresh request this update answers, taken (and cleared) before it
  // runs, so a request raised meanwhile waits for the next tick.
  bool FRefresh = false;
  // What the tracker last installed as the system cursors; -1 = nothing yet.
  std::int32_t FSavInstall = -1;
  // The last update left nothing on the screen that follows the pointer:
  // big cursor off, no cross lines, own-cursor window not engaged.
  bool FSavQuiet = false;
  // The window under the pointer at the last update, and whether the big
  // cursor gave way over it.
  struct TUnder {
    plat::Wnd Window = 0, Parent = 0;
    bool Hide = false, Valid = false, Suppressed = false;
  } FUnder;
};

// Cursor codes besides the slots 0..13.
constexpr int bcAppCursor = -1;    // an application's own cursor
constexpr int bcNoCursor = -2;     // no cursor is shown
constexpr int bcStdCursor = -3;    // no picture: the standard cursor shows instead

int BigCursorIndex(const TBigCursorTracker& t);

// One tick of the tracker loop. Calls update (which must run BigCursorUpdate
// on the main thread and return when it has run) when a watched value
// changed; true when it did. set is the program's cursor set.
using TRunUpdate = void (*)(TBigCursorTracker&);
bool TrackerTick(TBigCursorTracker& t, TCursorSet& set, TRunUpdate update);

// How long the loop waits after a tick that began elapsedMs ago, so that
// ticks begin every interval ms (Setting.CurInterval, taken as 10..1000)
// however long the tick's own work took; a tick that outlasted the interval
// is followed at once, without a burst to catch up.
std::uint32_t TickWait(double elapsedMs, std::int32_t interval);

// The update itself; main thread only. set is the program's cursor set.
void BigCursorUpdate(TBigCursorTracker& t, TCursorSet& set);

// Pure parts of the update, for the tests and the drawing.
// Reversal status the picture of slot i is drawn for.
std::int32_t PictureStatus(int slot, std::int32_t revStatus);
// Top-left corner of the window for the hot spot (hx, hy) at (x, y).
plat::Point BigCursorOrigin(std::int32_t status, plat::Point at, plat::Point hot, plat::Size window, bool gifMode);
// Top-left corner of the mark's text in a picture of size pic.
plat::Point BigCursorMarkOrigin(std::int32_t status, bool rotate, plat::Size pic, plat::Point mark, plat::Size text);
// Class names over which the big cursor gives way to the normal cursors.
bool BigCursorSuppressed(const wchar_t* cls, bool hasParent, const wchar_t* parentCls, bool hideOverShell);
