// The cells, current cell and visible window of a string grid, without any
// drawing: what the grid control, the application list and the mark grids
// share. Portable.
#pragma once

#include <string>
#include <vector>

// Keys the grid moves the current cell by.
enum class TGridMove { Up, Down, Left, Right, PageUp, PageDown, Home, End, First, Last };

class TStringGridModel {
 public:
  TStringGridModel(int rows, int cols, int fixedRows, int fixedCols);

  int RowCount() const { return rows_; }
  int ColCount() const { return cols_; }
  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }
  // Keeps the cells that still fit; new cells are empty. Never fewer rows or
  // columns than the fixed ones plus one.
  void SetRowCount(int rows);
  void SetColCount(int cols);

  // Out-of-range cells read as empty and ignore writes.
  const std::wstring& Cell(int col, int row) const;
  void SetCell(int col, int row, std::wstring text);
  void ClearRow(int row);

  // The current cell is always a non-fixed one.
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetCurrent(int col, int row);
  // pageRows: whole non-fixed rows visible at once.
  void Move(TGridMove m, int pageRows);

  // First non-fixed row shown; kept so that the current row is visible.
  int TopRow() const { return top_; }
  void SetTopRow(int row, int pageRows);
  void ScrollToCurrent(int pageRows);

 private:
  int Clamp(int v, int lo, int hi) const { return v < lo ? lo : v > hi ? hi : v; }
  std::vector<std::wstring>& RowCells(int row) { return cells_[static_cast<std::size_t>(row)]; }

  int rows_, cols_, fixedRows_, fixedCols_;
  int row_, col_, top_;
  std::vector<std::vector<std::wstring>> cells_;
};
