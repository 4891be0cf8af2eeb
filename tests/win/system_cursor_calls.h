// Records, in order, what the program asks of the system cursors: each
// SetSystemCursor (a cursor of the program put in) and each
// SystemParametersInfoW(SPI_SETCURSORS) (the user's cursors put back).
// Under Wine neither changes what the pointer shows (the first answers
// TRUE and does nothing, the second fails with ERROR_INVALID_SPI_VALUE),
// so the calls themselves are what a test can see there.
//
// It can also stand in for a change of the user's cursor scheme: the
// system's arrow, as LoadCursorW answers it, becomes another cursor.
#pragma once

#include <windows.h>

#include <vector>

namespace system_cursor_calls {

enum class Kind { Replace, Restore };
struct Call {
  Kind kind;
  DWORD thread;
};

// Puts the recording wrappers in place (once); false if that failed.
bool Install();
std::vector<Call> Calls();
void Clear();

// From now on LoadCursorW(nullptr, IDC_ARROW) answers arrow; nullptr gives
// the system's own back.
void SetSchemeArrow(HCURSOR arrow);
// Threads that made a cursor (CreateIconIndirect) since the last Clear.
std::vector<DWORD> CursorMakers();

}  // namespace system_cursor_calls
