// Work that takes longer than the main thread may hold (file parsing and
// composing) runs on a worker while the main thread keeps answering its
// messages, and so the hooks. Windows only.
#pragma once

#include <windows.h>

#include <functional>

// Runs work on a new thread and returns when it has finished. Meanwhile the
// calling thread dispatches its messages; `busy` (the window that asked) is
// disabled, so its own buttons cannot start anything in between. A WM_QUIT
// seen meanwhile is posted again for the caller's loop.
void RunOffMainThread(HWND busy, const std::function<void()>& work);
