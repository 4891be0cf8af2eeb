// The IME mark editor as data: the two mark grids' cells and their in-place
// editor (its limit and input method per row, the clamps on leaving it, the
// cancel mark), the header fill, the font-size edits' exit rules, what each
// change must refresh, and when the big-cursor marks are previewed.
// Portable: the Win32 panel shows the cells and runs the refreshes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "settings/setting.h"
#include "settings/texts.h"

enum class TMarkGridKind { Normal, Big };

constexpr int MarkGridCols = 1 + CursorKindCount;  // the row headers, then one column per cursor
constexpr int MarkGridRows = 3;                    // mark text, X, Y
constexpr int MarkRowText = 0, MarkRowX = 1, MarkRowY = 2;
// "文字", "X座標", "Y座標".
extern const TTextRow<MarkGridRows> MarkRowHeaders;
extern const TTextRef MarkGridHint;
// Measures at 96 dpi.
constexpr int MarkGridHeaderWidth = 44, MarkGridCellWidth = 36, MarkGridRowHeight = 18;

using TMarkList = std::array<TACFImeMarkList, CursorKindCount>;

// The in-place editor's settings for a row.
struct TMarkEditorMode {
  int MaxLength = 2;
  bool ImeOpen = false;  // false: the input method is disabled in it
  bool operator==(const TMarkEditorMode&) const = default;
};

// What a finished change asks of the window, in this order: Setting.Changing
// set and the list written from the grid; for the big grid the big cursor's
// pictures; the control states; for the normal grid the cursor set rebuilt
// and the previews redrawn.
struct TMarkRefresh {
  bool Apply = false;
  bool ReloadBigCursor = false;
  bool RebuildCursorSet = false;
  bool RedrawPreviews = false;
  bool operator==(const TMarkRefresh&) const = default;
};

// Text read as an integer the way the cells and edits are: an optional sign
// and digits; anything else, or out of range, is 0.
std::int32_t MarkTextToInt(const std::wstring& text);

class TMarkGridModel {
 public:
  explicit TMarkGridModel(TMarkGridKind kind);
  TMarkGridKind Kind() const { return kind_; }

  const std::wstring& Cell(int col, int row) const;
  void SetCell(int col, int row, std::wstring text);

  // Columns 1..14 from the list's elements 0..13; the headers stay.
  void Fill(const TMarkList& list);
  // The list from columns 1..14; invalid coordinates read as 0.
  void ApplyTo(TMarkList& list) const;
  // This grid's list in the record.
  TMarkList& ListOf(TACFSetting& s) const;

  // A double-click on a cell or Enter in the grid: the editor's settings and
  // the cell's text for it, or nothing on the header column.
  std::optional<TMarkEditorMode> BeginEdit(int col, int row);
  bool Editing() const { return editing_; }
  int EditCol() const { return col_; }
  int EditRow() const { return row_; }
  // Escape in the editor: the text to put back into it; the edit ends as
  // cancelled when the editor loses the focus.
  std::wstring CancelEdit();
  // The editor lost the focus holding text: the cell takes it (a coordinate
  // clamped), and unless the edit was cancelled the record takes the grid.
  // cursorWidth bounds the normal grid's coordinates.
  TMarkRefresh EndEdit(const std::wstring& text, std::int32_t cursorWidth, TACFSetting& s);
  // A double-click on a row header: column 1 of that row copied into the
  // other 13, and the record takes the grid.
  TMarkRefresh FillRow(int row, TACFSetting& s);

 private:
  TMarkRefresh Applied(int row, TACFSetting& s) const;

  TMarkGridKind kind_;
  std::array<std::array<std::wstring, MarkGridRows>, MarkGridCols> cells_{};
  bool editing_ = false;
  bool cancelled_ = false;
  int col_ = 1, row_ = 0;
};

// The editor's limit and input method for a row of a grid.
TMarkEditorMode MarkEditorModeOf(TMarkGridKind kind, int row);
// A coordinate's cell text on leaving the editor: the normal grid keeps
// 0 .. cursorWidth - 1, the big grid 0..999 (anything else becomes 0).
std::wstring MarkCoordinateOnExit(TMarkGridKind kind, const std::wstring& text, std::int32_t cursorWidth);

// Leaving the font-size edits: the normal marks' size is kept in 8..16; the
// big cursor's below 8 becomes 11, with no upper bound.
std::wstring NormalMarkSizeOnExit(const std::wstring& text);
std::wstring BigMarkSizeOnExit(const std::wstring& text);

// The big-cursor marks are previewed while the big grid has the focus in
// the active settings window.
enum class TMarkPreviewEvent { BigGridEnter, BigGridExit, WindowDeactivated, WindowActivated };
bool MarkPreviewAfter(TMarkPreviewEvent e, bool bigGridIsActiveControl, bool previewNow);
