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

// A common dialog (file, colour) builds its window, folder view and shell
// objects before its own loop answers anything: under Wine that is hundreds
// of milliseconds, and on the main thread the hooks would wait for it. It runs
// on a thread of its own (an apartment, as the shell's objects need); `owner`
// stays disabled meanwhile. Returns what the dialog returned.
bool RunDialogOffMainThread(HWND owner, const std::function<bool()>& dialog);
