// The mark grid's window: painting, the current cell, keys and mouse.
// Windows only.
#include "ui/mark_grid_view.h"

#include "platform/win32/callback_guard.h"
#include "platform/win32/forms.h"

namespace {

constexpr wchar_t kClass[] = L"TMovalyMarkGrid";

void RegisterOnce() {
  static const bool done = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window in Create
    wc.hInstance = Application.Instance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)done;
}

}  // namespace

void TMarkGridView::Create(HWND parent, int id, const RECT& r, const TMarkGridModel* model) {
  model_ = model;
  RegisterOnce();
  CreateChild(parent, id, r, kClass, L"", WS_TABSTOP, WS_EX_CLIENTEDGE);
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TMarkGridView::Proc));
}

LRESULT CALLBACK TMarkGridView::Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TMarkGridView*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (!self || msg == WM_NCDESTROY) {
    if (self) SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
    return DefWindowProcW(wnd, msg, wParam, lParam);
  }
  return Guarded([&] { return self->OnMessage(msg, wParam, lParam); },
                 [&] { return DefWindowProcW(wnd, msg, wParam, lParam); });
}

void TMarkGridView::SetMeasures(int headerWidth, int cellWidth, int rowHeight) {
  header_ = headerWidth, cell_ = cellWidth, rowH_ = rowHeight;
  Redraw();
}

void TMarkGridView::SetCell(int col, int row) {
  if (col < 1 || col >= MarkGridCols || row < 0 || row >= MarkGridRows) return;
  col_ = col, row_ = row;
  Redraw();
}

RECT TMarkGridView::CellRect(int col, int row) const {
  // One pixel of grid line after every cell.
  const int left = col == 0 ? 0 : header_ + 1 + (col - 1) * (cell_ + 1);
  const int top = row * (rowH_ + 1);
  return {left, top, left + (col == 0 ? header_ : cell_), top + rowH_};
}

POINT TMarkGridView::CellAt(int x, int y) const {
  for (int c = 0; c < MarkGridCols; ++c)
    for (int r = 0; r < MarkGridRows; ++r) {
      const RECT cr = CellRect(c, r);
      if (x >= cr.left && x <= cr.right && y >= cr.top && y <= cr.bottom) return {c, r};
    }
  return {-1, -1};
}

void TMarkGridView::Redraw() const {
  if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

void TMarkGridView::Paint(HDC dc) const {
  RECT client{};
  GetClientRect(handle_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  const bool focused = GetFocus() == handle_;
  for (int c = 0; c < MarkGridCols; ++c)
    for (int r = 0; r < MarkGridRows; ++r) {
      RECT cr = CellRect(c, r);
      const bool selected = c == col_ && r == row_;
      COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
      if (c == 0) {
        FillRect(dc, &cr, GetSysColorBrush(COLOR_BTNFACE));
      } else if (selected) {
        FillRect(dc, &cr, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
      }
      SetTextColor(dc, text);
      RECT tr = cr;
      tr.left += 2;
      const std::wstring& s = model_ ? model_->Cell(c, r) : std::wstring();
      DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      // Grid lines right of and below every cell.
      RECT line{cr.right, cr.top, cr.right + 1, cr.bottom + 1};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      line = {cr.left, cr.bottom, cr.right + 1, cr.bottom + 1};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    }
  if (oldFont) SelectObject(dc, oldFont);
}

LRESULT TMarkGridView::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Redraw();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(handle_, &ps);
      Paint(dc);
      EndPaint(handle_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      // Arrows and Enter move and edit here instead of leaving the grid.
      return DLGC_WANTARROWS | (lParam && reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN ? DLGC_WANTMESSAGE : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Redraw();
      if (OnFocus) OnFocus(msg == WM_SETFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(handle_);
      const POINT p = CellAt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      if (p.x >= 1) SetCell(p.x, p.y);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      const POINT p = CellAt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      if (p.x >= 0 && OnDblClick) OnDblClick(p.x, p.y);
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_LEFT: SetCell(col_ - 1, row_); return 0;
        case VK_RIGHT: SetCell(col_ + 1, row_); return 0;
        case VK_UP: SetCell(col_, row_ - 1); return 0;
        case VK_DOWN: SetCell(col_, row_ + 1); return 0;
        case VK_HOME: SetCell(1, row_); return 0;
        case VK_END: SetCell(MarkGridCols - 1, row_); return 0;
        case VK_RETURN:
          if (OnEnterKey) OnEnterKey();
          return 0;
        default: break;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(handle_, msg, wParam, lParam);
}
