// A mark grid on screen: the cells of a TMarkGridModel with a fixed header
// column, grid lines, the focused cell drawn selected, arrow keys, Enter and
// double-click. It edits nothing itself: its owner opens the in-place editor.
// Windows only.
#pragma once

#include <windows.h>

#include <functional>

#include "ui/controls.h"
#include "ui/logic/ime_marks.h"

class TMarkGridView : public TWinControl {
 public:
  void Create(HWND parent, int id, const RECT& r, const TMarkGridModel* model);

  // The header column's and the cells' widths and the row height, in pixels.
  void SetMeasures(int headerWidth, int cellWidth, int rowHeight);
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCell(int col, int row);
  // A cell's rectangle in the grid's client area.
  RECT CellRect(int col, int row) const;
  // The cell under a client point: col -1 when there is none.
  POINT CellAt(int x, int y) const;
  void Redraw() const;

  // Double-click on (col, row); Enter on the current cell; the focus came or went.
  std::function<void(int col, int row)> OnDblClick;
  std::function<void()> OnEnterKey;
  std::function<void(bool focused)> OnFocus;

 private:
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc) const;

  const TMarkGridModel* model_ = nullptr;
  HFONT font_ = nullptr;
  int header_ = 44, cell_ = 36, rowH_ = 18;
  int col_ = 1, row_ = 0;
};
