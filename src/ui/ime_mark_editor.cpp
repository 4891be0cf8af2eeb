// The IME mark editor's controls: previews drawn from the standard cursors
// with the normal grid's marks, the toggle, the grids and their in-place
// editors with the input method per row, and what each change refreshes.
// Windows only.
#include "ui/ime_mark_editor.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "overlays/big_cursor_form.h"
#include "overlays/cursor_form.h"
#include "overlays/logic/cursor_state.h"
#include "overlays/logic/cursor_table.h"
#include "platform/win32/callback_guard.h"
#include "settings/setting.h"
#include "platform/thread_owner.h"

namespace {

enum : int { idToggle = ImeMarkFirstId, idGridN, idGridB, idEditN, idEditB, idImage1 };
using K = TMarkGridKind;

// Panel coordinates at 96 dpi.
constexpr int kGridLeft = 4, kGridTopN = 70, kGridTopB = 162;

// A window already in its place is left alone: each move is a round of
// messages.
void Place(HWND wnd, const RECT& r) {
  RECT now{};
  GetWindowRect(wnd, &now);
  MapWindowPoints(nullptr, GetParent(wnd), reinterpret_cast<POINT*>(&now), 2);
  if (EqualRect(&now, &r)) return;
  SetWindowPos(wnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring TextOf(HWND wnd) {
  std::wstring s(static_cast<std::size_t>(GetWindowTextLengthW(wnd)) + 1, L'\0');
  s.resize(static_cast<std::size_t>(GetWindowTextW(wnd, s.data(), static_cast<int>(s.size()))));
  return s;
}

}  // namespace

TImeMarkEditor::~TImeMarkEditor() { FreeBitmaps(); }

void TImeMarkEditor::FreeBitmaps() {
  for (HBITMAP& b : bitmaps_) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
}

void TImeMarkEditor::Create(HWND parent, int id, const RECT& r, int dpi) {
  TPanel::Create(parent, id);
  SetBounds(r);
  dpi_ = dpi;
  drawOn_ = true;
}

HWND TImeMarkEditor::Child(const wchar_t* cls, const wchar_t* text, DWORD style, int cid, const RECT& r) {
  HWND w = CreateWindowExW(0, cls, text, WS_CHILD | style, r.left, r.top, r.right - r.left, r.bottom - r.top, handle_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(cid)), Application.Instance(), nullptr);
  if (!w) throw EMovalyError(std::wstring(L"CreateWindowEx failed: ") + cls);
  return w;
}

// Each window costs a round of messages, many times more under Wine: the
// twenty-odd of the panel come in groups. Layout orders the tabs once all
// are there.
void TImeMarkEditor::MakeNext() {
  if (Made()) return;
  const int step = made_++;
  constexpr int half = CursorKindCount / 2;
  const DWORD on = childrenOn_ ? 0 : WS_DISABLED;
  switch (step) {
    case 0:
    case 1:
      // Drawn here: the system's push-like check box looks the same pressed
      // whether enabled or not.
      if (step == 0) toggle_ = Child(L"BUTTON", Tx(TText::DrawToggle), on | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, idToggle, ToggleRect());
      for (int i = step == 0 ? 0 : half; i < (step == 0 ? half : CursorKindCount); ++i) {
        const auto k = static_cast<std::size_t>(i);
        images_[k] = Child(L"STATIC", L"", on | WS_VISIBLE | SS_OWNERDRAW | SS_NOTIFY, idImage1 + i, PreviewRect(i));
        SetWindowSubclass(images_[k], PreviewProc, 0, static_cast<DWORD_PTR>(i));
      }
      return;
    case 2: {
      // Cells are edited only through the panel's own editors, never typed in.
      TStringGrid::TOptions o;
      o.Cols = MarkGridCols;
      o.FixedRows = 0;
      o.FixedCols = 1;
      o.DesignRowHeight = MarkGridRowHeight;
      o.DesignColWidths.assign(MarkGridCols, MarkGridCellWidth);
      o.DesignColWidths[0] = MarkGridHeaderWidth;
      o.VertScrollBar = false;
      for (K k : {K::Normal, K::Big}) {
        TStringGrid& g = Grid(k);
        g.SetCreateState(childrenOn_, true);
        g.Create(handle_, k == K::Normal ? idGridN : idGridB, RECT{}, o, 96);
        g.Model().SetRowCount(MarkGridRows);
        g.OnDblClick = [this, k](POINT client) {
          int col = -1, row = -1;
          Grid(k).CellAt(client, col, row);
          if (col >= 0) GridDblClick(k, col, row);
        };
        g.OnEnterKey = [this, k] { GridEnterKey(k); };
        ShowCells(k);
      }
      grdBig_.OnFocus = [](bool focused) {
        CheckOwner(TThreadRole::Main, "ImeMarkPreview");
        ImeMarkPreview = MarkPreviewAfter(
            focused ? TMarkPreviewEvent::BigGridEnter : TMarkPreviewEvent::BigGridExit, focused, ImeMarkPreview);
      };
      return;
    }
    case 3:
      // The in-place editors are no tab stops: only a double-click or Enter reaches them.
      edtNormal_ = Child(WC_EDITW, L"", ES_AUTOHSCROLL | WS_BORDER, idEditN, RECT{});
      edtBig_ = Child(WC_EDITW, L"", ES_AUTOHSCROLL | WS_BORDER, idEditB, RECT{});
      SetWindowSubclass(edtNormal_, EditorProc, 0, reinterpret_cast<DWORD_PTR>(this));
      SetWindowSubclass(edtBig_, EditorProc, 1, reinterpret_cast<DWORD_PTR>(this));
      return;
    default:
      break;
  }

  // Hints: each preview names its cursor, each grid says what it holds.
  tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, handle_,
                          nullptr, Application.Instance(), nullptr);
  if (tips_) {
    if (Application.HintHidePause > 0)
      SendMessageW(tips_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(Application.HintHidePause, 0));
    auto addTip = [&](HWND w, const wchar_t* text) {
      TOOLINFOW ti{};
      ti.cbSize = sizeof ti;
      ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      ti.hwnd = handle_;
      ti.uId = reinterpret_cast<UINT_PTR>(w);
      ti.lpszText = const_cast<wchar_t*>(text);
      SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    };
    for (int i = 0; i < CursorKindCount; ++i)
      addTip(images_[static_cast<std::size_t>(i)], StdCursors[static_cast<std::size_t>(i)].Label);
    addTip(grdNormal_.Handle(), MarkGridHint);
    addTip(grdBig_.Handle(), MarkGridHint);
  }
}

void TImeMarkEditor::Layout(int dpi, HFONT font, bool orderTabs) {
  dpi_ = dpi;
  Place(toggle_, ToggleRect());
  for (int i = 0; i < CursorKindCount; ++i) Place(images_[static_cast<std::size_t>(i)], PreviewRect(i));
  for (HWND w : {toggle_, grdNormal_.Handle(), grdBig_.Handle(), edtNormal_, edtBig_})
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The column widths follow the display resolution, the row height too, so
  // that the text fits; the grid's frame wraps exactly its cells.
  const int edgeX = 2 * GetSystemMetrics(SM_CXEDGE), edgeY = 2 * GetSystemMetrics(SM_CYEDGE);
  for (K k : {K::Normal, K::Big}) {
    TStringGrid& g = Grid(k);
    g.SetDpi(dpi);
    const RECT last = g.CellRect(MarkGridCols - 1, MarkGridRows - 1);
    const int top = MulDiv(k == K::Normal ? kGridTopN : kGridTopB, dpi, 96);
    SetWindowPos(g.Handle(), nullptr, MulDiv(kGridLeft, dpi, 96), top, last.right + edgeX, last.bottom + edgeY,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (orderTabs) OrderTabs();
}

void TImeMarkEditor::OrderTabsByRows() {
  // The window's table controls join this panel after its own controls, so
  // creation order alone would tab through both grids before either size edit.
  std::vector<std::pair<RECT, HWND>> kids;
  for (HWND w = GetWindow(handle_, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(w, &r);
    kids.emplace_back(r, w);
  }
  std::stable_sort(kids.begin(), kids.end(), [](const auto& a, const auto& b) {
    return a.first.top != b.first.top ? a.first.top < b.first.top : a.first.left < b.first.left;
  });
  HWND after = HWND_TOP;
  for (const auto& [r, w] : kids) {
    SetWindowPos(w, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = w;
  }
  // Once the table controls are there: the toggle, previews, grids and editors alone are not all.
  tabsOrdered_ = kids.size() > static_cast<std::size_t>(1 + CursorKindCount + 4);
}

void TImeMarkEditor::SetEnabledAll(bool on) {
  childrenOn_ = on;
  if (toggle_) EnableWindow(toggle_, on);
  for (HWND w : images_)
    if (w && (IsWindowEnabled(w) != FALSE) != on) {
      EnableWindow(w, on);
      InvalidateRect(w, nullptr, FALSE);  // the pictures grey out
    }
  for (K k : {K::Normal, K::Big})
    if (Grid(k).Handle()) EnableWindow(Grid(k).Handle(), on);
}

void TImeMarkEditor::Fill() {
  normal_.Fill(Setting.ImeMarkNLst);
  big_.Fill(Setting.ImeMarkBLst);
  ShowCells(K::Normal);
  ShowCells(K::Big);
}

void TImeMarkEditor::Recaption() {
  for (TMarkGridModel* m : {&normal_, &big_})
    for (int r = 0; r < MarkGridRows; ++r) m->SetCell(0, r, MarkRowHeaders[r]);
  ShowCells(K::Normal);
  ShowCells(K::Big);
  if (toggle_) {
    SetWindowTextW(toggle_, Tx(TText::DrawToggle));
    InvalidateRect(toggle_, nullptr, FALSE);
  }
  if (!tips_) return;
  auto setTip = [&](HWND w, const wchar_t* text) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = handle_;
    ti.uId = reinterpret_cast<UINT_PTR>(w);
    ti.lpszText = const_cast<wchar_t*>(text);
    SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  };
  for (int i = 0; i < CursorKindCount; ++i)
    setTip(images_[static_cast<std::size_t>(i)], StdCursors[static_cast<std::size_t>(i)].Label);
  setTip(grdNormal_.Handle(), MarkGridHint);
  setTip(grdBig_.Handle(), MarkGridHint);
}

void TImeMarkEditor::ShowCells(TMarkGridKind kind) {
  TStringGrid& g = Grid(kind);
  if (!g.Handle()) return;  // made later, with the model's cells
  const TMarkGridModel& m = Model(kind);
  for (int c = 0; c < MarkGridCols; ++c)
    for (int r = 0; r < MarkGridRows; ++r) g.Model().SetCell(c, r, m.Cell(c, r));
  g.Refresh();
}

bool TImeMarkEditor::DrawOn() const { return drawOn_; }
void TImeMarkEditor::SetDrawOn(bool on) {
  drawOn_ = on;
  if (toggle_) InvalidateRect(toggle_, nullptr, FALSE);
}

void TImeMarkEditor::DrawToggleButton(const DRAWITEMSTRUCT& dis) const {
  RECT r = dis.rcItem;
  const bool disabled = (dis.itemState & ODS_DISABLED) != 0;
  // Down while on, like a speed button; pressed by the mouse it shows down too.
  const bool down = drawOn_ || (dis.itemState & ODS_SELECTED);
  DrawFrameControl(dis.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
  HGDIOBJ oldFont = SelectObject(dis.hDC, reinterpret_cast<HFONT>(SendMessageW(dis.hwndItem, WM_GETFONT, 0, 0)));
  SetBkMode(dis.hDC, TRANSPARENT);
  RECT t = r;
  if (down) OffsetRect(&t, 1, 1);
  const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (disabled) {
    // The system's etched grey: a light copy below right, the grey text on it.
    RECT e = t;
    OffsetRect(&e, 1, 1);
    SetTextColor(dis.hDC, GetSysColor(COLOR_3DHILIGHT));
    DrawTextW(dis.hDC, Tx(TText::DrawToggle), -1, &e, fmt);
    SetTextColor(dis.hDC, GetSysColor(COLOR_GRAYTEXT));
  } else {
    SetTextColor(dis.hDC, GetSysColor(COLOR_BTNTEXT));
  }
  DrawTextW(dis.hDC, Tx(TText::DrawToggle), -1, &t, fmt);
  SelectObject(dis.hDC, oldFont);
  if (dis.itemState & ODS_FOCUS) {
    RECT f = r;
    InflateRect(&f, -4, -4);
    DrawFocusRect(dis.hDC, &f);
  }
}

void TImeMarkEditor::ImeMarkRefresh() { DrawPreviews(0, CursorKindCount); }

void TImeMarkEditor::DrawPreviews(int first, int count) {
  // The user's own cursors, not the program's marked set, are what the
  // previews copy.
  if (MV_CursorF) {
    OwnerWrite(ForceSysCursor, true, TThreadRole::Main, "ForceSysCursor");
    MV_CursorF->HideCursor(false);
    OwnerWrite(ForceSysCursor, false, TThreadRole::Main, "ForceSysCursor");
  }
  const int cx = GetSystemMetrics(SM_CXCURSOR), cy = GetSystemMetrics(SM_CYCURSOR);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HDC maskDc = CreateCompatibleDC(screen);
  const bool draw = DrawOn();
  const int points = Setting.ImeMarkNSiz;
  HFONT font = CreateFontW(-MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                           FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           FIXED_PITCH | FF_MODERN, L"ＭＳ ゴシック");
  const RECT all{0, 0, cx, cy};
  for (int c = first + 1; c <= std::min(first + count, CursorKindCount); ++c) {
    const auto i = static_cast<std::size_t>(c - 1);
    if (bitmaps_[i]) DeleteObject(bitmaps_[i]);
    bitmaps_[i] = nullptr;
    HBITMAP bmp = CreateCompatibleBitmap(screen, cx, cy);
    if (!bmp) continue;
    HGDIOBJ old = SelectObject(dc, bmp);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HCURSOR copy = draw ? CopyCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(StdCursors[i].Id))) : nullptr;
    if (copy) {
      // Cleared black: a cursor with an alpha channel blends its colour part
      // onto what is there, and only black comes out white through the mask.
      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      DrawIconEx(dc, 0, 0, copy, cx, cy, 0, nullptr, DI_IMAGE);
      HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(255, 255, 255));
      const std::wstring& mark = normal_.Cell(c, MarkRowText);
      TextOutW(dc, MarkTextToInt(normal_.Cell(c, MarkRowX)), MarkTextToInt(normal_.Cell(c, MarkRowY)), mark.c_str(),
               static_cast<int>(mark.size()));
      if (oldFont) SelectObject(dc, oldFont);
      // Where the cursor is transparent its image is black: the mask turns
      // that back to the background and the mark to its inverse.
      if (HBITMAP mask = CreateCompatibleBitmap(screen, cx, cy)) {
        HGDIOBJ oldMask = SelectObject(maskDc, mask);
        FillRect(maskDc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawIconEx(maskDc, 0, 0, copy, cx, cy, 0, nullptr, DI_MASK);
        BitBlt(dc, 0, 0, cx, cy, maskDc, 0, 0, SRCINVERT);
        SelectObject(maskDc, oldMask);
        DeleteObject(mask);
      }
      DestroyCursor(copy);
    }
    SelectObject(dc, old);
    bitmaps_[i] = bmp;
    if (images_[i]) InvalidateRect(images_[i], nullptr, FALSE);
  }
  if (font) DeleteObject(font);
  DeleteDC(maskDc);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  // The big cursor keeps the system cursors blank.
  if (BigCurOn && MV_CursorF) MV_CursorF->HideCursor(true);
}

bool TImeMarkEditor::OnDrawItem(const DRAWITEMSTRUCT& dis) {
  if (dis.hwndItem == toggle_) {
    DrawToggleButton(dis);
    return true;
  }
  const int i = static_cast<int>(dis.CtlID) - idImage1;
  if (i < 0 || i >= CursorKindCount) return false;
  const RECT& r = dis.rcItem;
  HBITMAP bmp = bitmaps_[static_cast<std::size_t>(i)];
  BITMAP bm{};
  if (!bmp || !GetObjectW(bmp, sizeof bm, &bm)) {
    FillRect(dis.hDC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return true;
  }
  HDC src = CreateCompatibleDC(dis.hDC);
  HGDIOBJ old = SelectObject(src, bmp);
  const int w = r.right - r.left, h = r.bottom - r.top;
  SetStretchBltMode(dis.hDC, COLORONCOLOR);
  if (IsWindowEnabled(dis.hwndItem)) {
    StretchBlt(dis.hDC, r.left, r.top, w, h, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  } else if (HBITMAP sized = CreateCompatibleBitmap(dis.hDC, w, h)) {
    // Disabled: the system's embossed grey of the picture, as on a disabled button.
    HDC tmp = CreateCompatibleDC(dis.hDC);
    HGDIOBJ oldTmp = SelectObject(tmp, sized);
    SetStretchBltMode(tmp, COLORONCOLOR);
    StretchBlt(tmp, 0, 0, w, h, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    SelectObject(tmp, oldTmp);
    DeleteDC(tmp);
    FillRect(dis.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawStateW(dis.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(sized), 0, r.left, r.top, w, h,
               DST_BITMAP | DSS_DISABLED);
    DeleteObject(sized);
  }
  SelectObject(src, old);
  DeleteDC(src);
  return true;
}

bool TImeMarkEditor::OnCommand(int id, int code) {
  switch (id) {
    case idToggle:
      // A quick second click comes as a double-click: it toggles as well.
      if (code == BN_CLICKED || code == BN_DOUBLECLICKED) {
        SetDrawOn(!drawOn_);
        ImeMarkRefresh();
      }
      return true;
    case idEditN:
    case idEditB:
      if (code == EN_KILLFOCUS) EditorExit(id == idEditN ? K::Normal : K::Big);
      return true;
    default:
      return id >= ImeMarkFirstId && id < idImage1 + CursorKindCount;
  }
}

void TImeMarkEditor::GridDblClick(TMarkGridKind kind, int col, int row) {
  if (col == 0) {
    const TMarkRefresh r = Model(kind).FillRow(row, Setting);
    ShowCells(kind);
    ApplyRefresh(r);
    return;
  }
  Grid(kind).SelectCell(col, row);
  GridEnterKey(kind);
}

void TImeMarkEditor::GridEnterKey(TMarkGridKind kind) {
  TStringGrid& g = Grid(kind);
  const int col = g.Model().Col(), row = g.Model().Row();
  const auto mode = Model(kind).BeginEdit(col, row);
  if (!mode) return;
  HWND edit = Editor(kind);
  SendMessageW(edit, EM_SETLIMITTEXT, static_cast<WPARAM>(mode->MaxLength), 0);
  if (mode->ImeOpen) {
    ImmAssociateContextEx(edit, nullptr, IACE_DEFAULT);
    if (HIMC imc = ImmGetContext(edit)) {
      ImmSetOpenStatus(imc, TRUE);
      ImmReleaseContext(edit, imc);
    }
  } else {
    ImmAssociateContext(edit, nullptr);
  }
  // Over the cell, inside the grid's frame.
  RECT grid{};
  GetWindowRect(g.Handle(), &grid);
  MapWindowPoints(nullptr, handle_, reinterpret_cast<POINT*>(&grid), 2);
  const RECT cell = g.CellRect(col, row);
  SetWindowPos(edit, HWND_TOP, grid.left + cell.left + 1, grid.top + cell.top + 2, cell.right - cell.left + 1,
               cell.bottom - cell.top + 1, SWP_NOACTIVATE);
  SetWindowTextW(edit, Model(kind).Cell(col, row).c_str());
  SendMessageW(edit, EM_SETSEL, 0, -1);
  ShowWindow(edit, SW_SHOW);
  SetFocus(edit);
}

void TImeMarkEditor::EditorKey(TMarkGridKind kind, wchar_t key) {
  if (key == VK_ESCAPE) SetWindowTextW(Editor(kind), Model(kind).CancelEdit().c_str());
  SetFocus(Grid(kind).Handle());
}

void TImeMarkEditor::EditorExit(TMarkGridKind kind) {
  TMarkGridModel& m = Model(kind);
  if (!m.Editing()) return;
  HWND edit = Editor(kind);
  if (m.EditRow() == MarkRowText) {
    if (HIMC imc = ImmGetContext(edit)) {
      if (ImmGetOpenStatus(imc)) ImmSetOpenStatus(imc, FALSE);
      ImmReleaseContext(edit, imc);
    }
  }
  const TMarkRefresh r = m.EndEdit(TextOf(edit), CursorWidth, Setting);
  ShowWindow(edit, SW_HIDE);
  ShowCells(kind);
  ApplyRefresh(r);
}

void TImeMarkEditor::ApplyRefresh(const TMarkRefresh& r) {
  if (!r.Apply) return;
  if (r.ReloadBigCursor) LoadBigCursorImages();
  if (applied_) applied_();
  if (r.RebuildCursorSet && MV_CursorF) {
    MV_CursorF->CursorInitialization();  // the set in force stays until the new one is in
  }
  if (r.RedrawPreviews) ImeMarkRefresh();
}

void TImeMarkEditor::WindowActivation(bool active, HWND lastFocus) {
  CheckOwner(TThreadRole::Main, "ImeMarkPreview");
  ImeMarkPreview = MarkPreviewAfter(active ? TMarkPreviewEvent::WindowActivated : TMarkPreviewEvent::WindowDeactivated,
                                    lastFocus && lastFocus == grdBig_.Handle(), ImeMarkPreview);
}

LRESULT CALLBACK TImeMarkEditor::EditorProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                            DWORD_PTR ref) {
  return Guarded(
      [&]() -> LRESULT {
        auto* self = reinterpret_cast<TImeMarkEditor*>(ref);
        switch (msg) {
          case WM_GETDLGCODE:
            // Enter and Escape end the edit here, not in the dialog keyboard.
            return DefSubclassProc(wnd, msg, wParam, lParam) | DLGC_WANTALLKEYS;
          case WM_CHAR:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
              self->EditorKey(id == 0 ? K::Normal : K::Big, static_cast<wchar_t>(wParam));
              return 0;
            }
            break;
          case WM_NCDESTROY:
            RemoveWindowSubclass(wnd, EditorProc, id);
            break;
          default:
            break;
        }
        return DefSubclassProc(wnd, msg, wParam, lParam);
      },
      [&]() -> LRESULT { return DefSubclassProc(wnd, msg, wParam, lParam); });
}

LRESULT CALLBACK TImeMarkEditor::PreviewProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR ref) {
  if (msg == WM_SETCURSOR) {
    // Resting on a preview shows the cursor it stands for.
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(StdCursors[static_cast<std::size_t>(ref)].Id)));
    return TRUE;
  }
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(wnd, PreviewProc, 0);
  return DefSubclassProc(wnd, msg, wParam, lParam);
}
