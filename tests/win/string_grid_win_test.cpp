// The string grid control through its own interface and the messages a user
// produces: selection, navigation, scrolling, the in-place editor, the menu
// origin and DPI-scaled widths. Windows only.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ui/string_grid.h"
#include "win_test_util.h"

namespace {

class StringGrid : public testing::Test {
 protected:
  void SetUp() override {
    host_ = CreateWindowExW(0, L"STATIC", L"grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 600, 300,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(host_, nullptr);
  }
  void TearDown() override { DestroyWindow(host_); }

  // 3 columns, one fixed row and column, 20 rows, 100 pixels tall: 5 body rows fit.
  void Make(bool rowSelect, bool editable, int dpi = 96) {
    TStringGrid::TOptions o;
    o.Cols = 3;
    o.FixedRows = 1;
    o.FixedCols = 1;
    o.DesignRowHeight = 16;
    o.DesignColWidths = {40, 100, 60};
    o.RowSelect = rowSelect;
    o.Editable = editable;
    const int h = MulDiv(16, dpi, 96) * 6;
    grid_.Create(host_, 7, RECT{0, 0, 400, h}, o, dpi);
    RECT rc{};
    GetClientRect(grid_.Handle(), &rc);
    SetWindowPos(grid_.Handle(), nullptr, 0, 0, 400 + (400 - rc.right), h + (h - rc.bottom),
                 SWP_NOMOVE | SWP_NOZORDER);
    grid_.Model().SetRowCount(20);
    for (int r = 1; r < 20; ++r) grid_.Model().SetCell(1, r, L"r" + std::to_wstring(r));
    grid_.Refresh();
  }
  void Key(UINT vk, HWND to = nullptr) {
    SendMessageW(to ? to : grid_.Handle(), WM_KEYDOWN, vk, 1);
    SendMessageW(to ? to : grid_.Handle(), WM_KEYUP, vk, 0xC0000001);
  }
  LPARAM CellPoint(int col, int row) {
    const RECT r = grid_.CellRect(col, row);
    return MAKELPARAM(r.left + 3, r.top + 3);
  }
  void Click(int col, int row) {
    SendMessageW(grid_.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(col, row));
    SendMessageW(grid_.Handle(), WM_LBUTTONUP, 0, CellPoint(col, row));
  }

  HWND host_ = nullptr;
  TStringGrid grid_;
};

}  // namespace

TEST_F(StringGrid, ClicksAndKeysMoveTheCurrentCellAndScroll) {
  Make(false, false);
  ASSERT_EQ(grid_.VisibleRows(), 5);
  std::vector<std::pair<int, int>> selected;
  grid_.OnSelect = [&](int c, int r) { selected.emplace_back(c, r); };

  Click(2, 3);
  EXPECT_EQ(grid_.Model().Col(), 2);
  EXPECT_EQ(grid_.Model().Row(), 3);
  Click(1, 0);  // the header row
  Click(0, 4);  // the fixed column
  EXPECT_EQ(grid_.Model().Row(), 3);
  EXPECT_EQ(grid_.Model().Col(), 2);

  Key(VK_LEFT);
  Key(VK_LEFT);  // stops at the first non-fixed column
  EXPECT_EQ(grid_.Model().Col(), 1);
  Key(VK_NEXT);
  EXPECT_EQ(grid_.Model().Row(), 8);
  EXPECT_EQ(grid_.Model().TopRow(), 4);  // rows 4..8 shown
  int col = -1, row = -1;
  POINT p{50, 16 * 5 + 3};  // the last visible line
  grid_.CellAt(p, col, row);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 8);
  Key(VK_END);
  EXPECT_EQ(grid_.Model().Col(), 2);
  EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{2, 3}, {1, 3}, {1, 8}, {2, 8}}));

  SendMessageW(grid_.Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(grid_.Model().TopRow(), 15);  // the last page is full
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(grid_.Handle(), SB_VERT, &si);
  EXPECT_EQ(si.nMax, 18);
  EXPECT_EQ(si.nPage, 5u);
  EXPECT_EQ(si.nPos, 14);
  p = POINT{50, 5};
  grid_.CellAt(p, col, row);
  EXPECT_EQ(row, 0);  // the header stays on top
  p = POINT{399, 20};
  grid_.CellAt(p, col, row);
  EXPECT_EQ(row, -1);  // right of the last column
}

TEST_F(StringGrid, TheEditorAcceptsCancelsAndAsksTheOwner) {
  Make(false, true);
  std::vector<std::pair<int, int>> changed;
  grid_.CanEdit = [](int c, int) { return c != 2; };
  grid_.OnEditAccept = [](int, int, std::wstring t) {
    for (wchar_t& ch : t)
      if (ch == L'\t') ch = L' ';
    return t;
  };
  grid_.OnCellChanged = [&](int c, int r) { changed.emplace_back(c, r); };

  grid_.SelectCell(1, 2);
  Key(VK_F2);
  ASSERT_TRUE(grid_.Editing());
  SetWindowTextW(grid_.Editor(), L"a\tb");
  Key(VK_RETURN, grid_.Editor());
  EXPECT_FALSE(grid_.Editing());
  EXPECT_EQ(grid_.Model().Cell(1, 2), L"a b");

  // A typed character replaces the text; Escape keeps the old one.
  SendMessageW(grid_.Handle(), WM_CHAR, L'x', 1);
  ASSERT_TRUE(grid_.Editing());
  wchar_t buf[16]{};
  GetWindowTextW(grid_.Editor(), buf, 16);
  EXPECT_STREQ(buf, L"x");
  Key(VK_ESCAPE, grid_.Editor());
  EXPECT_FALSE(grid_.Editing());
  EXPECT_EQ(grid_.Model().Cell(1, 2), L"a b");

  // Down in the editor keeps the text and moves on.
  Key(VK_RETURN);
  ASSERT_TRUE(grid_.Editing());
  SetWindowTextW(grid_.Editor(), L"moved");
  Key(VK_DOWN, grid_.Editor());
  EXPECT_EQ(grid_.Model().Cell(1, 2), L"moved");
  EXPECT_EQ(grid_.Model().Row(), 3);

  grid_.SelectCell(2, 3);
  Key(VK_F2);
  EXPECT_FALSE(grid_.Editing());  // the owner refused that column
  EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}}));
}

TEST_F(StringGrid, MenuOriginDoubleClickAndTheKeyMark) {
  Make(true, false);
  POINT menuAt{};
  int menus = 0;
  bool fromKeyboard = false;
  grid_.OnContextMenu = [&](POINT pt, bool kb) { menuAt = pt; fromKeyboard = kb; ++menus; };
  std::vector<POINT> dbl;
  grid_.OnDblClick = [&](POINT pt) { dbl.push_back(pt); };

  grid_.SelectCell(1, 2);
  Key(VK_DOWN);
  EXPECT_TRUE(grid_.LastInteractionWasKey());
  SendMessageW(grid_.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid_.Handle()), -1);
  ASSERT_EQ(menus, 1);
  EXPECT_TRUE(fromKeyboard);
  POINT below{grid_.CellRect(1, 3).left, grid_.CellRect(1, 3).bottom};
  ClientToScreen(grid_.Handle(), &below);
  EXPECT_EQ(menuAt.x, below.x);
  EXPECT_EQ(menuAt.y, below.y);

  Click(1, 4);
  EXPECT_FALSE(grid_.LastInteractionWasKey());
  SendMessageW(grid_.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid_.Handle()), MAKELPARAM(300, 200));
  EXPECT_FALSE(fromKeyboard);
  EXPECT_EQ(menuAt.x, 300);
  EXPECT_EQ(menuAt.y, 200);

  SendMessageW(grid_.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(1, 5));
  ASSERT_EQ(dbl.size(), 1u);
  int col, row;
  grid_.CellAt(dbl[0], col, row);
  EXPECT_EQ(row, 5);
}

TEST_F(StringGrid, WidthsAndRowsFollowTheDpi) {
  Make(false, false, 144);
  EXPECT_EQ(grid_.ColWidth(1), 150);
  EXPECT_EQ(grid_.RowHeight(), 24);
  EXPECT_EQ(grid_.VisibleRows(), 5);
  int col, row;
  POINT p{60 + 149, 24 * 2 + 1};
  grid_.CellAt(p, col, row);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 2);
  grid_.SetDpi(96);
  EXPECT_EQ(grid_.ColWidth(1), 100);
  grid_.SetDesignColWidth(1, 130);
  EXPECT_EQ(grid_.ColWidth(1), 130);
}
