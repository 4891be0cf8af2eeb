#include "overlays/logic/tracker_rest.h"

#include "overlays/logic/big_cursor_tracker.h"
#include "overlays/logic/cursor_state.h"
#include "settings/setting.h"

bool TrackerServes(const TBigCursorTracker& t) {
  // Shown now, or waiting for the pointer's next move to go.
  if (BigCurOn || CrossLineToggle || CurHidden || CursorAutoHidden || CursorKeyHidden || WheelStartMark ||
      WheelCursorHide || WheelCursorMark || CursorRefresh || CurPosLost || ImeMarkPreview)
    return true;
  // The program's cursors are in force (reversed, marked): a secure desktop
  // must find the defaults, a new cursor shape its variant.
  if (CurRevStatus != 0 || t.FSavInstall > 0 || !t.FSavQuiet) return true;
  const TTrackerSetting& s = TrackerSetting;
  if (s.CursorCrossLine != 0 || s.CursorReverse || s.CursorLeftHand || s.CursorHideTime > 0) return true;
  // The marks follow the input method, whose state the caret tracker
  // finds on its own: the slow look picks up a change.
  return s.ImeMark;
}

bool TrackerRestUnchanged(const TBigCursorTracker& t, plat::Point at) {
  return !CursorRefresh && !CurPosLost && at == t.FSavPos && CrossLineToggle == t.FSavCross &&
         (ImeOpen || ImeMarkPreview) == t.FSavIME && CurHidden == t.FSavHide;
}
