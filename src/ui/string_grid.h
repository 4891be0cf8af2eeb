// A string grid of our own (the system has none that fits): fixed header rows
// and columns, row or cell selection, grid lines, DPI-scaled column widths, a
// vertical scroll bar, an in-place editor, keyboard navigation, and the
// owner's hooks for the pop-up menu, double-click and edits. Windows only.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/logic/string_grid_model.h"

class TStringGrid : public TWinControl {
 public:
  struct TOptions {
    int Cols = 1;
    int FixedRows = 1;
    int FixedCols = 0;
    int DesignRowHeight = 16;
    std::vector<int> DesignColWidths;  // at 96 dpi; missing ones 64
    bool RowSelect = false;            // the whole row shows as selected
    bool Editable = false;             // F2, Enter or a typed character opens the editor
    bool VertScrollBar = true;
  };
  TStringGrid();
  void Create(HWND parent, int id, const RECT& r, const TOptions& o, int dpi);

  TStringGridModel& Model() { return model_; }
  const TStringGridModel& Model() const { return model_; }
  // After changing the model: scroll range and picture.
  void Refresh();

  void SetDpi(int dpi);
  int Dpi() const { return dpi_; }
  // In design pixels; the drawn width follows the DPI.
  void SetDesignColWidth(int col, int width);
  int ColWidth(int col) const;  // drawn pixels
  int RowHeight() const;

  // The cell at a client point; -1 where there is none.
  void CellAt(POINT pt, int& col, int& row) const;
  RECT CellRect(int col, int row) const;
  void SelectCell(int col, int row);  // as a click would: visible, no editor
  // Whole non-fixed rows that fit.
  int VisibleRows() const;

  bool Editing() const { return edit_ != nullptr; }
  bool BeginEdit(wchar_t firstChar = 0);
  void EndEdit(bool accept);
  HWND Editor() const { return edit_; }

  // Key-up sets the mark and mouse-up clears it, so a menu knows how it was opened.
  bool LastInteractionWasKey() const { return lastWasKey_; }

  std::function<bool(int col, int row)> CanEdit;                          // default: every non-fixed cell
  std::function<void(HWND edit, int col, int row)> OnEditStart;           // limits, input method
  std::function<std::wstring(int col, int row, std::wstring text)> OnEditAccept;  // may change the text
  std::function<void(int col, int row)> OnCellChanged;                     // after an accepted edit
  std::function<void(int col, int row)> OnSelect;
  std::function<void(POINT client)> OnDblClick;
  std::function<void(POINT screen, bool fromKeyboard)> OnContextMenu;
  std::function<void(UINT vk)> OnKeyUp;
  // Enter in the grid, for an owner that edits with a control of its own;
  // without it Enter opens the grid's editor.
  std::function<void()> OnEnterKey;
  std::function<void(bool focused)> OnFocus;
  std::function<void(UINT button, POINT client)> OnMouseUp;

 private:
  static LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK EditProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc);
  void KeyDown(UINT vk);
  void UpdateScrollBar();
  void Moved(int oldCol, int oldRow);
  int ColLeft(int col) const;
  int RowTop(int row) const;

  TStringGridModel model_;
  TOptions opt_;
  int dpi_ = 96;
  HWND edit_ = nullptr;
  int editCol_ = -1, editRow_ = -1;
  bool lastWasKey_ = false;
  HFONT font_ = nullptr;  // not owned
};
