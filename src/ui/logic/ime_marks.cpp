// The IME mark editor's rules: cells to and from the mark lists, the
// in-place editor per row, the clamps, the header fill, the font sizes and
// the preview switch. Portable.
#include "ui/logic/ime_marks.h"

#include <limits>

const TTextRow<MarkGridRows> MarkRowHeaders{TText::MarkRowText};
const TTextRef MarkGridHint{TText::MarkGridHint};

std::int32_t MarkTextToInt(const std::wstring& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  if (i == text.size()) return 0;
  std::int64_t n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return 0;
    n = n * 10 + (text[i] - L'0');
    if (n > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return 0;
  }
  if (negative) n = -n;
  if (n > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(n);
}

TMarkEditorMode MarkEditorModeOf(TMarkGridKind kind, int row) {
  const bool text = row == MarkRowText;
  // The big cursor's coordinates need a third digit.
  return {kind == TMarkGridKind::Big && !text ? 3 : 2, text};
}

std::wstring MarkCoordinateOnExit(TMarkGridKind kind, const std::wstring& text, std::int32_t cursorWidth) {
  std::int32_t v = MarkTextToInt(text);
  if (kind == TMarkGridKind::Normal) {
    if (v < 0) v = 0;
    // A width not known yet must not turn into a negative coordinate.
    if (v >= cursorWidth) v = cursorWidth > 0 ? cursorWidth - 1 : 0;
  } else if (v < 0 || v >= 1000) {
    v = 0;
  }
  return std::to_wstring(v);
}

TMarkGridModel::TMarkGridModel(TMarkGridKind kind) : kind_(kind) {
  for (int r = 0; r < MarkGridRows; ++r) cells_[0][static_cast<std::size_t>(r)] = MarkRowHeaders[r];
}

const std::wstring& TMarkGridModel::Cell(int col, int row) const {
  return cells_.at(static_cast<std::size_t>(col)).at(static_cast<std::size_t>(row));
}

void TMarkGridModel::SetCell(int col, int row, std::wstring text) {
  cells_.at(static_cast<std::size_t>(col)).at(static_cast<std::size_t>(row)) = std::move(text);
}

void TMarkGridModel::Fill(const TMarkList& list) {
  for (int c = 1; c < MarkGridCols; ++c) {
    const TACFImeMarkList& m = list[static_cast<std::size_t>(c - 1)];
    SetCell(c, MarkRowText, m.Mark);
    SetCell(c, MarkRowX, std::to_wstring(m.X));
    SetCell(c, MarkRowY, std::to_wstring(m.Y));
  }
}

void TMarkGridModel::ApplyTo(TMarkList& list) const {
  for (int c = 1; c < MarkGridCols; ++c) {
    TACFImeMarkList& m = list[static_cast<std::size_t>(c - 1)];
    m.Mark = Cell(c, MarkRowText);
    m.X = MarkTextToInt(Cell(c, MarkRowX));
    m.Y = MarkTextToInt(Cell(c, MarkRowY));
  }
}

TMarkList& TMarkGridModel::ListOf(TACFSetting& s) const {
  return kind_ == TMarkGridKind::Normal ? s.ImeMarkNLst : s.ImeMarkBLst;
}

std::optional<TMarkEditorMode> TMarkGridModel::BeginEdit(int col, int row) {
  if (col < 1 || col >= MarkGridCols || row < 0 || row >= MarkGridRows) return std::nullopt;
  editing_ = true;
  cancelled_ = false;
  col_ = col;
  row_ = row;
  return MarkEditorModeOf(kind_, row);
}

std::wstring TMarkGridModel::CancelEdit() {
  cancelled_ = true;
  return Cell(col_, row_);
}

TMarkRefresh TMarkGridModel::EndEdit(const std::wstring& text, std::int32_t cursorWidth, TACFSetting& s) {
  if (!editing_) return {};
  SetCell(col_, row_, row_ == MarkRowText ? text : MarkCoordinateOnExit(kind_, text, cursorWidth));
  editing_ = false;
  if (cancelled_) {
    cancelled_ = false;
    return {};
  }
  return Applied(row_, s);
}

TMarkRefresh TMarkGridModel::FillRow(int row, TACFSetting& s) {
  if (row < 0 || row >= MarkGridRows) return {};
  for (int c = 2; c < MarkGridCols; ++c) SetCell(c, row, Cell(1, row));
  return Applied(row, s);
}

TMarkRefresh TMarkGridModel::Applied(int row, TACFSetting& s) const {
  s.Changing = true;
  ApplyTo(ListOf(s));
  TMarkRefresh r;
  r.Apply = true;
  if (kind_ == TMarkGridKind::Normal) {
    r.RebuildCursorSet = true;
    r.RedrawPreviews = true;
  } else {
    // Only the text changes the pictures; the big cursor places its mark
    // when it draws.
    r.ReloadBigCursor = row == MarkRowText;
  }
  return r;
}

std::wstring NormalMarkSizeOnExit(const std::wstring& text) {
  const std::int32_t v = MarkTextToInt(text);
  if (v < 8) return L"8";
  if (v > 16) return L"16";
  return text;
}

std::wstring BigMarkSizeOnExit(const std::wstring& text) { return MarkTextToInt(text) < 8 ? L"11" : text; }

bool MarkPreviewAfter(TMarkPreviewEvent e, bool bigGridIsActiveControl, bool previewNow) {
  switch (e) {
    case TMarkPreviewEvent::BigGridEnter: return true;
    case TMarkPreviewEvent::BigGridExit: return false;
    case TMarkPreviewEvent::WindowDeactivated: return false;
    case TMarkPreviewEvent::WindowActivated: return bigGridIsActiveControl || previewNow;
  }
  return previewNow;
}
