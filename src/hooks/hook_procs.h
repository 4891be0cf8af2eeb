// The low-level hook procedures: thin adapters that ask the engine for a
// verdict and pass or swallow the event.
#pragma once

#include <windows.h>

#include "platform/win32/dpi.h"

LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);
