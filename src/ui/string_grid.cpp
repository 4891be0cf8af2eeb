// The string grid control: drawing, scrolling, mouse, keys and the in-place
// editor over TStringGridModel. Windows only.
#include "ui/string_grid.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/callback_guard.h"
#include "platform/win32/forms.h"

namespace {

const wchar_t kGridClass[] = L"TMovalyStringGrid";

void RegisterGridClass(WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (GetClassInfoExW(Application.Instance(), kGridClass, &wc)) return;
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = Application.Instance();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kGridClass;
  RegisterClassExW(&wc);
}

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

TStringGrid::TStringGrid() : model_(2, 1, 1, 0) {}

void TStringGrid::Create(HWND parent, int id, const RECT& r, const TOptions& o, int dpi) {
  opt_ = o;
  opt_.DesignColWidths.resize(static_cast<std::size_t>(std::max(1, o.Cols)), 64);
  model_ = TStringGridModel(o.FixedRows + 1, o.Cols, o.FixedRows, o.FixedCols);
  dpi_ = dpi > 0 ? dpi : 96;
  RegisterGridClass(WndProc);
  CreateChild(parent, id, r, kGridClass, L"", WS_TABSTOP | (o.VertScrollBar ? WS_VSCROLL : 0) | WS_CLIPCHILDREN,
              WS_EX_CLIENTEDGE);
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  Refresh();
}

void TStringGrid::Refresh() {
  if (!handle_) return;
  model_.SetTopRow(model_.TopRow(), VisibleRows());
  UpdateScrollBar();
  InvalidateRect(handle_, nullptr, TRUE);
}

void TStringGrid::SetDpi(int dpi) {
  if (dpi <= 0 || dpi == dpi_) return;
  EndEdit(true);
  dpi_ = dpi;
  Refresh();
}

void TStringGrid::SetDesignColWidth(int col, int width) {
  if (col < 0 || col >= static_cast<int>(opt_.DesignColWidths.size())) return;
  opt_.DesignColWidths[static_cast<std::size_t>(col)] = width;
  Refresh();
}

int TStringGrid::ColWidth(int col) const {
  if (col < 0 || col >= static_cast<int>(opt_.DesignColWidths.size())) return 0;
  return MulDiv(opt_.DesignColWidths[static_cast<std::size_t>(col)], dpi_, 96);
}

int TStringGrid::RowHeight() const { return MulDiv(opt_.DesignRowHeight, dpi_, 96); }

int TStringGrid::VisibleRows() const {
  RECT rc{};
  if (handle_) GetClientRect(handle_, &rc);
  const int body = rc.bottom - model_.FixedRows() * RowHeight();
  return std::max(1, body / std::max(1, RowHeight()));
}

int TStringGrid::ColLeft(int col) const {
  int x = 0;
  for (int c = 0; c < col; ++c) x += ColWidth(c);
  return x;
}

// Fixed rows stay on top; the others scroll from TopRow.
int TStringGrid::RowTop(int row) const {
  if (row < model_.FixedRows()) return row * RowHeight();
  return (model_.FixedRows() + row - model_.TopRow()) * RowHeight();
}

RECT TStringGrid::CellRect(int col, int row) const {
  const int x = ColLeft(col), y = RowTop(row);
  return RECT{x, y, x + ColWidth(col), y + RowHeight()};
}

void TStringGrid::CellAt(POINT pt, int& col, int& row) const {
  col = row = -1;
  if (pt.x < 0 || pt.y < 0) return;
  for (int c = 0, x = 0; c < model_.ColCount(); ++c) {
    x += ColWidth(c);
    if (pt.x < x) { col = c; break; }
  }
  const int line = pt.y / std::max(1, RowHeight());
  const int r = line < model_.FixedRows() ? line : line - model_.FixedRows() + model_.TopRow();
  if (r < model_.RowCount()) row = r;
  if (col < 0 || row < 0) col = row = -1;
}

void TStringGrid::UpdateScrollBar() {
  // Setting a range would show a bar the grid was made without.
  if (!opt_.VertScrollBar) return;
  const int body = model_.RowCount() - model_.FixedRows();
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, std::max(0, body - 1),
                static_cast<UINT>(VisibleRows()), model_.TopRow() - model_.FixedRows(), 0};
  SetScrollInfo(handle_, SB_VERT, &si, TRUE);
}

void TStringGrid::Moved(int oldCol, int oldRow) {
  Refresh();
  if ((oldCol != model_.Col() || oldRow != model_.Row()) && OnSelect) OnSelect(model_.Col(), model_.Row());
}

void TStringGrid::SelectCell(int col, int row) {
  EndEdit(true);
  const int oc = model_.Col(), orow = model_.Row();
  model_.SetCurrent(col, row);
  model_.ScrollToCurrent(VisibleRows());
  Moved(oc, orow);
}

bool TStringGrid::BeginEdit(wchar_t firstChar) {
  if (!opt_.Editable || edit_) return false;
  const int col = model_.Col(), row = model_.Row();
  if (CanEdit && !CanEdit(col, row)) return false;
  model_.ScrollToCurrent(VisibleRows());
  Refresh();
  const RECT r = CellRect(col, row);
  edit_ = CreateWindowExW(0, L"EDIT", model_.Cell(col, row).c_str(), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                          r.left + 1, r.top + 1, r.right - r.left - 1, r.bottom - r.top - 1, handle_, nullptr,
                          Application.Instance(), nullptr);
  if (!edit_) return false;
  editCol_ = col;
  editRow_ = row;
  SendMessageW(edit_, WM_SETFONT, SendMessageW(handle_, WM_GETFONT, 0, 0), 0);
  SetWindowSubclass(edit_, EditProc, 1, reinterpret_cast<DWORD_PTR>(this));
  if (OnEditStart) OnEditStart(edit_, col, row);
  SetFocus(edit_);
  if (firstChar) {
    SetWindowTextW(edit_, L"");
    SendMessageW(edit_, WM_CHAR, firstChar, 0);
  } else {
    SendMessageW(edit_, EM_SETSEL, 0, -1);
  }
  return true;
}

void TStringGrid::EndEdit(bool accept) {
  if (!edit_) return;
  HWND e = edit_;
  edit_ = nullptr;  // before anything that can call back in
  const int col = editCol_, row = editRow_;
  if (accept) {
    const int len = GetWindowTextLengthW(e);
    std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(e, text.data(), len + 1)));
    if (OnEditAccept) text = OnEditAccept(col, row, std::move(text));
    model_.SetCell(col, row, std::move(text));
  }
  const bool hadFocus = GetFocus() == e;
  RemoveWindowSubclass(e, EditProc, 1);
  DestroyWindow(e);
  if (hadFocus) SetFocus(handle_);
  InvalidateRect(handle_, nullptr, TRUE);
  if (accept && OnCellChanged) OnCellChanged(col, row);
}

LRESULT CALLBACK TStringGrid::EditProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR data) {
  return Guarded(
      [&]() -> LRESULT {
        auto* self = reinterpret_cast<TStringGrid*>(data);
        switch (msg) {
          case WM_GETDLGCODE:
            return DLGC_WANTALLKEYS | DefSubclassProc(wnd, msg, wParam, lParam);
          case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
              self->EndEdit(wParam == VK_RETURN);
              return 0;
            }
            if (wParam == VK_UP || wParam == VK_DOWN) {
              self->EndEdit(true);
              self->KeyDown(static_cast<UINT>(wParam));
              return 0;
            }
            break;
          case WM_CHAR:
            if (wParam == L'\r' || wParam == 27) return 0;  // no beep
            break;
          case WM_KILLFOCUS:
            if (self->edit_ == wnd) {
              const LRESULT res = DefSubclassProc(wnd, msg, wParam, lParam);
              self->EndEdit(true);
              return res;
            }
            break;
        }
        return DefSubclassProc(wnd, msg, wParam, lParam);
      },
      [] { return LRESULT(0); });
}

void TStringGrid::KeyDown(UINT vk) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const int oc = model_.Col(), orow = model_.Row();
  const int page = VisibleRows();
  switch (vk) {
    case VK_UP: model_.Move(TGridMove::Up, page); break;
    case VK_DOWN: model_.Move(TGridMove::Down, page); break;
    case VK_LEFT: model_.Move(TGridMove::Left, page); break;
    case VK_RIGHT: model_.Move(TGridMove::Right, page); break;
    case VK_PRIOR: model_.Move(TGridMove::PageUp, page); break;
    case VK_NEXT: model_.Move(TGridMove::PageDown, page); break;
    case VK_HOME: model_.Move(ctrl ? TGridMove::First : TGridMove::Home, page); break;
    case VK_END: model_.Move(ctrl ? TGridMove::Last : TGridMove::End, page); break;
    case VK_RETURN:
      if (OnEnterKey) {
        OnEnterKey();
        return;
      }
      BeginEdit();
      return;
    case VK_F2: BeginEdit(); return;
    default: return;
  }
  Moved(oc, orow);
}

void TStringGrid::Paint(HDC dc) {
  RECT client{};
  GetClientRect(handle_, &client);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(handle_, WM_GETFONT, 0, 0));
  const HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  SetBkMode(dc, TRANSPARENT);
  const bool focused = GetFocus() == handle_;
  const bool enabled = IsWindowEnabled(handle_) != FALSE;
  auto paintRow = [&](int row) {
    for (int col = 0; col < model_.ColCount(); ++col) {
      RECT r = CellRect(col, row);
      if (r.left >= client.right) break;
      const bool fixed = row < model_.FixedRows() || col < model_.FixedCols();
      const bool selected = enabled && !fixed && row == model_.Row() && (opt_.RowSelect || col == model_.Col());
      const int bg = fixed || !enabled ? COLOR_BTNFACE : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
      FillRect(dc, &r, GetSysColorBrush(bg));
      const int fg = !enabled ? COLOR_GRAYTEXT : fixed ? COLOR_BTNTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
      SetTextColor(dc, GetSysColor(fg));
      RECT t{r.left + 2, r.top, r.right - 2, r.bottom};
      const std::wstring& s = model_.Cell(col, row);
      DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &t,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      // Grid lines on the right and bottom edges of every cell.
      MoveToEx(dc, r.right - 1, r.top, nullptr);
      LineTo(dc, r.right - 1, r.bottom - 1);
      LineTo(dc, r.left - 1, r.bottom - 1);
      if (selected && focused && !opt_.RowSelect) DrawFocusRect(dc, &r);
    }
  };
  for (int row = 0; row < model_.FixedRows(); ++row) paintRow(row);
  for (int row = model_.TopRow(); row < model_.RowCount() && RowTop(row) < client.bottom; ++row) paintRow(row);
  if (focused && opt_.RowSelect && model_.Row() >= model_.TopRow()) {
    RECT r{0, RowTop(model_.Row()), ColLeft(model_.ColCount()), RowTop(model_.Row()) + RowHeight()};
    DrawFocusRect(dc, &r);
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  if (oldFont) SelectObject(dc, oldFont);
}

LRESULT TStringGrid::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(handle_, &ps);
      Paint(dc);
      EndPaint(handle_, &ps);
      return 0;
    }
    case WM_SIZE:
      Refresh();
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(handle_, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_ENABLE:
      InvalidateRect(handle_, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(handle_, nullptr, TRUE);
      if (OnFocus) OnFocus(msg == WM_SETFOCUS);
      return 0;
    case WM_GETDLGCODE: {
      // Enter opens an editor here instead of pressing the window's button.
      const auto* m = reinterpret_cast<const MSG*>(lParam);
      const bool enter = m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN && (opt_.Editable || OnEnterKey);
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (enter ? DLGC_WANTMESSAGE : 0);
    }
    case WM_KEYDOWN:
      KeyDown(static_cast<UINT>(wParam));
      break;  // Shift+F10 becomes WM_CONTEXTMENU there
    case WM_CHAR:
      if (wParam >= 0x20 && wParam != 0x7F) BeginEdit(static_cast<wchar_t>(wParam));
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:  // F10 of Shift+F10
      lastWasKey_ = true;
      if (OnKeyUp) OnKeyUp(static_cast<UINT>(wParam));
      break;  // the default procedure turns the menu key into WM_CONTEXTMENU
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      SetFocus(handle_);
      int col, row;
      CellAt(PointOf(lParam), col, row);
      if (row >= model_.FixedRows() && col >= model_.FixedCols()) SelectCell(col, row);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      lastWasKey_ = false;
      if (OnMouseUp) OnMouseUp(msg == WM_LBUTTONUP ? VK_LBUTTON : VK_RBUTTON, PointOf(lParam));
      break;  // the default procedure sends WM_CONTEXTMENU after the right button
    case WM_LBUTTONDBLCLK:
      if (OnDblClick) OnDblClick(PointOf(lParam));
      return 0;
    case WM_CONTEXTMENU: {
      const bool fromKeyboard = lParam == -1;
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (fromKeyboard) {  // below the current cell
        const RECT r = CellRect(model_.Col(), model_.Row());
        pt = POINT{r.left, r.bottom};
        ClientToScreen(handle_, &pt);
      }
      if (OnContextMenu) OnContextMenu(pt, fromKeyboard);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      const int steps = -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3;
      model_.SetTopRow(model_.TopRow() + steps, VisibleRows());
      Refresh();
      return 0;
    }
    case WM_VSCROLL: {
      SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
      GetScrollInfo(handle_, SB_VERT, &si);
      int pos = si.nPos;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: --pos; break;
        case SB_LINEDOWN: ++pos; break;
        case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
        case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: pos = si.nTrackPos; break;
        case SB_TOP: pos = 0; break;
        case SB_BOTTOM: pos = si.nMax; break;
        default: return 0;
      }
      EndEdit(true);
      model_.SetTopRow(pos + model_.FixedRows(), VisibleRows());
      Refresh();
      return 0;
    }
  }
  return DefWindowProcW(handle_, msg, wParam, lParam);
}

LRESULT CALLBACK TStringGrid::WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Guarded(
      [&]() -> LRESULT {
        auto* self = reinterpret_cast<TStringGrid*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
        if (!self || self->handle_ != wnd) return DefWindowProcW(wnd, msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
          self->handle_ = nullptr;
          self->edit_ = nullptr;
          return DefWindowProcW(wnd, msg, wParam, lParam);
        }
        return self->HandleMessage(msg, wParam, lParam);
      },
      [&] { return DefWindowProcW(wnd, msg, wParam, lParam); });
}
