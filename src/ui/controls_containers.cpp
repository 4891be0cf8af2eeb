// The containers of the settings window: the tab control with its pages and
// the scroll box that holds everything. Windows only.
#include "ui/controls.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/callback_guard.h"

// Switches between tab pages and scrolls one panel larger than its window. Each page is a sibling
// of the tab control, matched to its tab by index; selecting in code goes through SetActivePage to
// SyncPages, which hides and shows the page windows. In the scroll box, new sizes arrive at
// Update, which sets the bars and ends in ScrollTo, while bar messages reach ScrollTo through
// OnScroll. ScrollTo keeps pos_ and the panel's place in step, the panel sitting at minus pos_.
// Both controls need Create before their other window calls.
void TPageControl::Create(HWND parent, int id) {
  CreateChild(parent, id, RECT{}, WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPSIBLINGS);
}

HWND TPageControl::AddPage(const std::wstring& caption) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  // Taken before the page is added, so tab i and pages_[i] stay the same page.
  const int index = static_cast<int>(pages_.size());
  SendMessageW(handle_, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  TPanel& page = pages_.emplace_back();
  page.SetCreateState(true, false);
  page.Create(GetParent(handle_), 0);
  return page.Handle();
}

void TPageControl::SetPageCaption(int i, const std::wstring& caption) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  SendMessageW(handle_, TCM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
}

// Gives -1 while no tab is selected; callers compare it with the page range.
int TPageControl::ActivePage() const { return static_cast<int>(SendMessageW(handle_, TCM_GETCURSEL, 0, 0)); }

void TPageControl::SetActivePage(int i) {
  if (i < 0 || i >= PageCount()) return;
  SendMessageW(handle_, TCM_SETCURSEL, static_cast<WPARAM>(i), 0);
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so the pages have to be synced here.
  SyncPages();
}

void TPageControl::StepPage(int delta) {
  const int n = PageCount();
  if (n == 0) return;
  // The second step makes a negative remainder positive: with 3 pages, going back from page 0
  // gives -1, then 2.
  SetActivePage(((ActivePage() + delta) % n + n) % n);
}

void TPageControl::SyncPages() {
  const int active = ActivePage();
  HWND focus = GetFocus();
  // Runs on each sync, even when the page is already visible or Ready then holds it back, so the
  // handler must bear repeated calls.
  if (active >= 0 && active < PageCount() && OnShowing) OnShowing(active);
  for (int i = 0; i < PageCount(); ++i) {
    // Focus left on a page that goes away would leave the keyboard nowhere.
    if (i != active && focus && IsChild(Page(i), focus)) SetFocus(handle_);
    const bool show = i == active && (!Ready || Ready(i));
    if (show && !pages_[static_cast<std::size_t>(i)].Visible())
      ShowQuietly(Page(i));
    else
      pages_[static_cast<std::size_t>(i)].SetVisible(show);
  }
}

void TPageControl::Place(const RECT& r) {
  SetBounds(r);
  // Measured from the control's own corner, as a window region must be.
  RECT inner{0, 0, r.right - r.left, r.bottom - r.top};
  SendMessageW(handle_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&inner));
  // The tab control would paint its display area over the pages: its region
  // leaves them out.
  HRGN rgn = CreateRectRgn(0, 0, r.right - r.left, r.bottom - r.top);
  HRGN hole = CreateRectRgn(inner.left, inner.top, inner.right, inner.bottom);
  CombineRgn(rgn, rgn, hole, RGN_DIFF);
  DeleteObject(hole);
  SetWindowRgn(handle_, rgn, TRUE);  // the window owns rgn now
  // Pages are placed in the parent's coordinates: with r at (10, 10), a display area starting at
  // (4, 24) puts them at (14, 34).
  OffsetRect(&inner, r.left, r.top);
  for (auto& p : pages_) p.SetBounds(inner);
}

void TScrollBox::Create(HWND parent, int id) {
  CreateChild(parent, id, RECT{}, PanelClass(), L"", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  // The window keeps this raw pointer until WM_NCDESTROY, so the object must neither move nor die
  // before then.
  SetWindowSubclass(handle_, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
  content_.Create(handle_, 0);
}

void TScrollBox::SetContentSize(int w, int h) {
  contentW_ = w;
  contentH_ = h;
  SetWindowPos(content_.Handle(), nullptr, -pos_.x, -pos_.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  Update();
}

void TScrollBox::Resize(int w, int h) {
  SetWindowPos(handle_, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  Update();
}

void TScrollBox::Update() {
  // Setting the bars resizes the client area, which comes back here.
  if (updating_) return;
  updating_ = true;
  // Decided from the whole size: bars already shown must not keep
  // themselves by the room they take.
  RECT wr{};
  GetWindowRect(handle_, &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  const int barW = GetSystemMetrics(SM_CXVSCROLL), barH = GetSystemMetrics(SM_CYHSCROLL);
  // A bar on one side takes room from the other. With 17-pixel bars, a 200 by 100 box and 190 by
  // 150 content, the height needs a bar, which leaves 183 of width, so the width needs one too.
  bool needH = contentW_ > w, needV = contentH_ > h;
  if (needH && !needV) needV = contentH_ > h - barH;
  if (needV && !needH) needH = contentW_ > w - barW;
  const int cw = w - (needV ? barW : 0), ch = h - (needH ? barH : 0);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE;
  // A page as large as the range hides the bar.
  si.nMax = contentW_ - 1;
  si.nPage = static_cast<UINT>(needH ? cw : contentW_);
  SetScrollInfo(handle_, SB_HORZ, &si, TRUE);
  si.nMax = contentH_ - 1;
  si.nPage = static_cast<UINT>(needV ? ch : contentH_);
  SetScrollInfo(handle_, SB_VERT, &si, TRUE);
  // Content that shrank may end before the old position: at y 250, with the height now 300 and a
  // view of 200, y comes back to 100.
  ScrollTo(std::min(static_cast<int>(pos_.x), std::max(0, contentW_ - cw)),
           std::min(static_cast<int>(pos_.y), std::max(0, contentH_ - ch)));
  updating_ = false;
}

// Only the lower bound is enforced here; callers keep x and y within the far end.
void TScrollBox::ScrollTo(int x, int y) {
  x = std::max(0, x);
  y = std::max(0, y);
  // The thumbs are set before the early return, so they match the position even when the content
  // does not move.
  SetScrollPos(handle_, SB_HORZ, x, TRUE);
  SetScrollPos(handle_, SB_VERT, y, TRUE);
  if (x == pos_.x && y == pos_.y) return;
  pos_ = {x, y};
  SetWindowPos(content_.Handle(), nullptr, -x, -y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void TScrollBox::ScrollIntoView(HWND w) {
  if (!w || !IsChild(content_.Handle(), w)) return;
  // In the content's coordinates, where the view starts at the scroll position.
  RECT r{}, view{};
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, content_.Handle(), reinterpret_cast<POINT*>(&r), 2);
  GetClientRect(handle_, &view);
  const int vw = view.right, vh = view.bottom;
  int x = pos_.x, y = pos_.y;
  // The near edge is tested last and so wins. With a view 100 wide at 0, a window from 150 to 300
  // first gives 200, then 150.
  if (r.right > x + vw) x = r.right - vw;
  if (r.left < x) x = r.left;
  if (r.bottom > y + vh) y = r.bottom - vh;
  if (r.top < y) y = r.top;
  // The inner max keeps the upper bound from going below 0, which std::clamp does not allow.
  x = std::clamp(x, 0, std::max(0, contentW_ - vw));
  y = std::clamp(y, 0, std::max(0, contentH_ - vh));
  if (x != pos_.x || y != pos_.y) ScrollTo(x, y);
}

void TScrollBox::OnScroll(int bar, WORD code) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // SIF_ALL includes the 32-bit track position; the message itself carries only 16 bits of it.
  si.fMask = SIF_ALL;
  GetScrollInfo(handle_, bar, &si);
  int p = si.nPos;
  const int line = 20;
  // The range is inclusive, hence the 1: content of 500 with a page of 200 gives 499 - 200 + 1 =
  // 300.
  const int last = std::max(0, si.nMax - static_cast<int>(si.nPage) + 1);
  switch (code) {
    case SB_LINEUP: p -= line; break;
    case SB_LINEDOWN: p += line; break;
    case SB_PAGEUP: p -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: p += static_cast<int>(si.nPage); break;
    case SB_THUMBTRACK:  // tracking: the content follows the thumb
    case SB_THUMBPOSITION: p = si.nTrackPos; break;
    case SB_TOP: p = 0; break;
    case SB_BOTTOM: p = last; break;
    // SB_ENDSCROLL ends up here, with nothing left to move.
    default: return;
  }
  p = std::clamp(p, 0, last);
  if (bar == SB_HORZ)
    ScrollTo(p, pos_.y);
  else
    ScrollTo(pos_.x, p);
}

LRESULT CALLBACK TScrollBox::SubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR data) {
  return Guarded(
      [&]() -> LRESULT {
        auto* self = reinterpret_cast<TScrollBox*>(data);
        switch (msg) {
          case WM_HSCROLL:
          case WM_VSCROLL:
            // Zero means the box's own bars; a control such as a track bar sends its handle, and
            // its message goes on down the chain.
            if (lParam == 0) {
              self->OnScroll(msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
              return 0;
            }
            break;
          case WM_SIZE:
            self->Update();
            break;
          case WM_NCDESTROY:
            // The subclass must come off before the window is gone; the message is still passed on
            // afterwards.
            RemoveWindowSubclass(wnd, SubclassProc, 0);
            break;
          default:
            break;
        }
        return DefSubclassProc(wnd, msg, wParam, lParam);
      },
      [&]() -> LRESULT { return DefSubclassProc(wnd, msg, wParam, lParam); });
}
