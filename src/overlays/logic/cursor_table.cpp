#include "overlays/logic/cursor_table.h"

const std::array<TStdCursor, CursorKindCount> StdCursors = {{
    {32512, 0x10003, true, L"通常の選択"},
    {32651, 0x1001B, true, L"ヘルプの選択"},
    {32650, 0x10019, true, L"バックグランドで作業中"},
    {32514, 0x10007, false, L"待ち状態"},
    {32515, 0x10009, false, L"領域選択"},
    {32513, 0x10005, false, L"テキスト選択"},
    {32648, 0x10017, false, L"利用不可"},
    {32645, 0x10013, false, L"上下に拡大/縮小"},
    {32644, 0x10011, false, L"左右に拡大/縮小"},
    {32642, 0x1000D, false, L"斜めに拡大/縮小1"},
    {32643, 0x1000F, false, L"斜めに拡大/縮小2"},
    {32646, 0x10015, false, L"移動"},
    {32516, 0x1000B, false, L"代替選択"},
    {32649, 0x1001F, true, L"リンクの選択"},
}};

int StdCursorIndexOfHandle(std::uintptr_t handle) {
  for (int i = 0; i < CursorKindCount; ++i)
    if (StdCursors[static_cast<std::size_t>(i)].StdHandle == handle) return i;
  return -1;
}
