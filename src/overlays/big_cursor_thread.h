// The cursor tracker's worker thread: looks at the pointer when woken
// (TrackerWake, settings/setting.h) and, while it moves, every
// Setting.CurInterval ms, and runs the tracker's update on the main thread.
#pragma once

// Starts the worker once; the big cursor window and the cross lines must exist.
void StartBigCursorThread();
// Asks the worker to stop and waits for it; nothing if it does not run.
void StopBigCursorThread();
