// The IME mark editor inside the settings window's panel pnlImeMark: the 14
// cursor previews with their marks, the "描画" toggle, the two mark grids
// with their in-place editors, and the preview switch of the big-cursor
// marks. The font-size edits and the IME cursor file are table controls of
// the window. Windows only.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <utility>

#include "ui/controls.h"
#include "ui/logic/ime_marks.h"
#include "ui/string_grid.h"

// The panel's own controls take ids from here on; the window hands their
// notifications back through OnCommand and OnDrawItem.
constexpr int ImeMarkFirstId = 3000;

class TImeMarkEditor : public TPanel {
 public:
  // applied: what the window refreshes after an edit took effect.
  explicit TImeMarkEditor(std::function<void()> applied) : applied_(std::move(applied)) {}
  ~TImeMarkEditor() override;
  // The panel alone; its own controls come in MakeSteps steps, each a
  // short piece of work of its own, so the main thread is never held long.
  void Create(HWND parent, int id, const RECT& r, int dpi);
  static constexpr int MakeSteps = 5;
  void MakeNext();
  bool Made() const { return made_ == MakeSteps; }
  // The controls' places for the window's DPI (96 = design), and with
  // orderTabs their tab order, once all are made.
  void Layout(int dpi, HFONT font, bool orderTabs = true);
  void OrderTabs() {
    if (!tabsOrdered_ && Made()) OrderTabsByRows();
  }
  // The panel's own controls follow its enabled state, and look it.
  void SetEnabledAll(bool on);

  // Grids from Setting (part of SettingRefresh).
  void Fill();
  // Its headers, hints and toggle in the language now in force.
  void Recaption();
  // Redraws the 14 previews from the normal grid's cells.
  void ImeMarkRefresh();
  // The same, for count previews from first on.
  void DrawPreviews(int first, int count);
  bool DrawOn() const;
  void SetDrawOn(bool on);

  // Grid and editor events, as the user causes them.
  void GridDblClick(TMarkGridKind kind, int col, int row);
  void GridEnterKey(TMarkGridKind kind);
  void EditorExit(TMarkGridKind kind);
  // Enter or Escape in an editor.
  void EditorKey(TMarkGridKind kind, wchar_t key);
  // The window was activated or deactivated; lastFocus is its active control.
  void WindowActivation(bool active, HWND lastFocus);

  bool OnCommand(int id, int code);
  bool OnDrawItem(const DRAWITEMSTRUCT& dis);

  TMarkGridModel& Model(TMarkGridKind k) { return k == TMarkGridKind::Normal ? normal_ : big_; }
  TStringGrid& Grid(TMarkGridKind k) { return k == TMarkGridKind::Normal ? grdNormal_ : grdBig_; }
  HWND Editor(TMarkGridKind k) const { return k == TMarkGridKind::Normal ? edtNormal_ : edtBig_; }
  HWND Preview(int i) const { return images_[static_cast<std::size_t>(i)]; }
  // The picture a preview shows, cx × cy of the system cursor size.
  HBITMAP PreviewBitmap(int i) const { return bitmaps_[static_cast<std::size_t>(i)]; }
  HWND DrawToggle() const { return toggle_; }

 private:
  static LRESULT CALLBACK EditorProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref);
  static LRESULT CALLBACK PreviewProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref);
  void ApplyRefresh(const TMarkRefresh& r);
  void FreeBitmaps();
  HWND Child(const wchar_t* cls, const wchar_t* text, DWORD style, int id, const RECT& r);
  RECT ToggleRect() const { return Scaled(4, 4, 56, 32); }
  RECT PreviewRect(int i) const { return Scaled(68 + 37 * i, 4, 32, 32); }
  RECT Scaled(int x, int y, int w, int h) const {
    return {MulDiv(x, dpi_, 96), MulDiv(y, dpi_, 96), MulDiv(x + w, dpi_, 96), MulDiv(y + h, dpi_, 96)};
  }
  void DrawToggleButton(const DRAWITEMSTRUCT& dis) const;
  // The grid shows its model's cells.
  void ShowCells(TMarkGridKind kind);
  // The tab order follows the rows: each control after those above it.
  void OrderTabsByRows();

  std::function<void()> applied_;
  TMarkGridModel normal_{TMarkGridKind::Normal}, big_{TMarkGridKind::Big};
  TStringGrid grdNormal_, grdBig_;
  HWND edtNormal_ = nullptr, edtBig_ = nullptr;
  HWND toggle_ = nullptr;
  HWND tips_ = nullptr;
  std::array<HWND, CursorKindCount> images_{};
  std::array<HBITMAP, CursorKindCount> bitmaps_{};
  int dpi_ = 96;
  bool tabsOrdered_ = false;
  int made_ = 0;              // steps of MakeStep taken
  bool childrenOn_ = true;    // what SetEnabledAll last said, for children made later
  bool drawOn_ = true;  // "描画" down
};
