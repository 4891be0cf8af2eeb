#include "overlays/logic/cursor_state.h"

TCursorFlags CursorFlags;
std::atomic<std::uintptr_t> CursorFormHandle{0};

void ResetCursorState() { CursorFlags = {}; }
