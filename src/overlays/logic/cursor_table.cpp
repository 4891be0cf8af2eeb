#include "overlays/logic/cursor_table.h"

const std::array<TStdCursor, CursorKindCount> StdCursors = {{
    {32512, 0x10003, true, {TText::Cursor0}},
    {32651, 0x1001B, true, {TText::Cursor1}},
    {32650, 0x10019, true, {TText::Cursor2}},
    {32514, 0x10007, false, {TText::Cursor3}},
    {32515, 0x10009, false, {TText::Cursor4}},
    {32513, 0x10005, false, {TText::Cursor5}},
    {32648, 0x10017, false, {TText::Cursor6}},
    {32645, 0x10013, false, {TText::Cursor7}},
    {32644, 0x10011, false, {TText::Cursor8}},
    {32642, 0x1000D, false, {TText::Cursor9}},
    {32643, 0x1000F, false, {TText::Cursor10}},
    {32646, 0x10015, false, {TText::Cursor11}},
    {32516, 0x1000B, false, {TText::Cursor12}},
    {32649, 0x1001F, true, {TText::Cursor13}},
}};

int StdCursorIndexOfHandle(std::uintptr_t handle) {
  for (int i = 0; i < CursorKindCount; ++i)
    if (StdCursors[static_cast<std::size_t>(i)].StdHandle == handle) return i;
  return -1;
}
