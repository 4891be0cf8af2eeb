#include "overlays/logic/cursor_state.h"

#include "overlays/logic/idle_countdown.h"

TCursorFlags CursorFlags;
std::atomic<std::uintptr_t> CursorFormHandle{0};

void ResetCursorState() {
  CursorFlags = {};
  IdleCountdown = {};
}
