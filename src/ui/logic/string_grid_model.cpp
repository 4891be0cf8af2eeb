// The string grid's cells and current cell. Portable.
#include "ui/logic/string_grid_model.h"

#include <algorithm>

namespace {
const std::wstring kEmpty;
}

TStringGridModel::TStringGridModel(int rows, int cols, int fixedRows, int fixedCols)
    : rows_(0), cols_(0), fixedRows_(std::max(0, fixedRows)), fixedCols_(std::max(0, fixedCols)),
      row_(fixedRows_), col_(fixedCols_), top_(fixedRows_) {
  SetColCount(cols);
  SetRowCount(rows);
}

void TStringGridModel::SetRowCount(int rows) {
  rows_ = std::max(rows, fixedRows_ + 1);
  cells_.resize(static_cast<std::size_t>(rows_), std::vector<std::wstring>(static_cast<std::size_t>(cols_)));
  row_ = Clamp(row_, fixedRows_, rows_ - 1);
  top_ = Clamp(top_, fixedRows_, rows_ - 1);
}

void TStringGridModel::SetColCount(int cols) {
  cols_ = std::max(cols, fixedCols_ + 1);
  for (auto& r : cells_) r.resize(static_cast<std::size_t>(cols_));
  col_ = Clamp(col_, fixedCols_, cols_ - 1);
}

const std::wstring& TStringGridModel::Cell(int col, int row) const {
  if (col < 0 || col >= cols_ || row < 0 || row >= rows_) return kEmpty;
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TStringGridModel::SetCell(int col, int row, std::wstring text) {
  if (col < 0 || col >= cols_ || row < 0 || row >= rows_) return;
  RowCells(row)[static_cast<std::size_t>(col)] = std::move(text);
}

void TStringGridModel::ClearRow(int row) {
  if (row < 0 || row >= rows_) return;
  for (auto& c : RowCells(row)) c.clear();
}

void TStringGridModel::SetCurrent(int col, int row) {
  col_ = Clamp(col, fixedCols_, cols_ - 1);
  row_ = Clamp(row, fixedRows_, rows_ - 1);
}

void TStringGridModel::Move(TGridMove m, int pageRows) {
  const int page = std::max(1, pageRows);
  switch (m) {
    case TGridMove::Up: SetCurrent(col_, row_ - 1); break;
    case TGridMove::Down: SetCurrent(col_, row_ + 1); break;
    case TGridMove::Left: SetCurrent(col_ - 1, row_); break;
    case TGridMove::Right: SetCurrent(col_ + 1, row_); break;
    case TGridMove::PageUp: SetCurrent(col_, row_ - page); break;
    case TGridMove::PageDown: SetCurrent(col_, row_ + page); break;
    case TGridMove::Home: SetCurrent(fixedCols_, row_); break;
    case TGridMove::End: SetCurrent(cols_ - 1, row_); break;
    case TGridMove::First: SetCurrent(col_, fixedRows_); break;
    case TGridMove::Last: SetCurrent(col_, rows_ - 1); break;
  }
  ScrollToCurrent(page);
}

void TStringGridModel::SetTopRow(int row, int pageRows) {
  // The last page is full when there are enough rows to fill it.
  const int lastTop = std::max(fixedRows_, rows_ - std::max(1, pageRows));
  top_ = Clamp(row, fixedRows_, lastTop);
}

void TStringGridModel::ScrollToCurrent(int pageRows) {
  const int page = std::max(1, pageRows);
  if (row_ < top_) top_ = row_;
  else if (row_ >= top_ + page) top_ = row_ - page + 1;
  SetTopRow(top_, page);
}
