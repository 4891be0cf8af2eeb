// The fourteen standard system cursors in the order every overlay, the IME
// mark lists, the replacement cursor files and the big cursor images use.
#pragma once

#include <array>
#include <cstdint>

#include "settings/setting.h"
#include "settings/texts.h"

struct TStdCursor {
  std::int32_t Id;             // OCR_* system cursor id
  std::uintptr_t StdHandle;    // the system's shared handle of that cursor
  bool ReversedByDefault;      // its mirrored and flipped variants are real
  TTextRef Label;              // shown in the IME mark editor
};

extern const std::array<TStdCursor, CursorKindCount> StdCursors;

// Index of a standard shared handle in the table, -1 for any other value.
int StdCursorIndexOfHandle(std::uintptr_t handle);
// The range the wheel-mode start treats as standard cursors (with 0).
constexpr std::uintptr_t StdCursorHandleFirst = 0x10003;
constexpr std::uintptr_t StdCursorHandleLast = 0x1001F;
