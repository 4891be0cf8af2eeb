// The cursor tracker's worker thread: looks at the pointer when woken
// (TrackerWake, settings/setting.h) and, while it moves, every
// Setting.CurInterval ms, and runs the tracker's update on the main thread.
#pragma once

#include <cstdint>

// Starts the worker once; the big cursor window and the cross lines must exist.
void StartBigCursorThread();
// Asks the worker to stop and waits for it; nothing if it does not run.
void StopBigCursorThread();

// The system's notices the worker received since the process started: the
// cursor's shape; the foreground window or the desktop (Wine 8 sends none
// of them).
struct TTrackerNotices {
  std::uint32_t Cursor, Foreground;
};
TTrackerNotices TrackerNoticesSeen();
