// The settings window's controls over the system's own. Windows only.
// The page control and the scroll box are in controls_containers.cpp.
#include "ui/controls.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>

#include "platform/win32/callback_guard.h"
#include "platform/win32/forms.h"
#include "ui/logic/setting_controls.h"

namespace {

const wchar_t kPanelClass[] = L"TMovalyPanel";

bool ForwardedToRoot(UINT msg, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
      return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
      return lParam != 0;  // a track bar's; the panel's own bars stay here
    default:
      return false;
  }
}

LRESULT CALLBACK PanelProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (ForwardedToRoot(msg, lParam)) {
    HWND root = GetAncestor(wnd, GA_ROOT);
    if (root && root != wnd) return SendMessageW(root, msg, wParam, lParam);
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

}  // namespace

const wchar_t* PanelClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (GetClassInfoExW(Application.Instance(), kPanelClass, &wc)) return kPanelClass;
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PanelProc;
  wc.hInstance = Application.Instance();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kPanelClass;
  RegisterClassExW(&wc);
  return kPanelClass;
}

void ShowQuietly(HWND wnd) {
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
               SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void InitCommonControlsOnce() {
  static bool done = false;
  if (done) return;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_HOTKEY_CLASS | ICC_STANDARD_CLASSES};
  done = InitCommonControlsEx(&icc) != FALSE;
}

void TWinControl::CreateChild(HWND parent, int id, const RECT& r, const wchar_t* cls, const std::wstring& text,
                              DWORD style, DWORD exStyle) {
  id_ = id;
  handle_ = CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | createStyle_ | style, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Application.Instance(), nullptr);
  if (!handle_) throw EMovalyError(std::wstring(L"CreateWindowEx failed: ") + cls);
}

void TWinControl::SetBounds(const RECT& r) {
  SetWindowPos(handle_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::SetEnabled(bool on) {
  if (Enabled() != on) EnableWindow(handle_, on);
}

bool TWinControl::Enabled() const { return IsWindowEnabled(handle_) != FALSE; }

void TWinControl::SetVisible(bool on) {
  if (Visible() != on) ShowWindow(handle_, on ? SW_SHOWNA : SW_HIDE);
}

bool TWinControl::Visible() const { return (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_VISIBLE) != 0; }

void TWinControl::SetFont(HFONT font) { SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE); }

std::wstring TWinControl::Text() const {
  const int n = GetWindowTextLengthW(handle_);
  std::wstring s(static_cast<std::size_t>(n) + 1, L'\0');
  s.resize(static_cast<std::size_t>(GetWindowTextW(handle_, s.data(), n + 1)));
  return s;
}

void TWinControl::SetText(const std::wstring& text) {
  if (Text() != text) SetWindowTextW(handle_, text.c_str());
}

void TPanel::Create(HWND parent, int id) {
  CreateChild(parent, id, RECT{}, PanelClass(), L"", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

void TLabel::Create(HWND parent, int id, const RECT& r, const std::wstring& text, bool wrap) {
  CreateChild(parent, id, r, L"STATIC", text, wrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
}

void TGroupBox::Create(HWND parent, int id, const RECT& r, const std::wstring& text) {
  CreateChild(parent, id, r, L"BUTTON", text, BS_GROUPBOX);
}

void TButton::Create(HWND parent, int id, const RECT& r, const std::wstring& text) {
  CreateChild(parent, id, r, L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON);
}

void TButton::Click() { SendMessageW(handle_, BM_CLICK, 0, 0); }

void TCheckBox::Create(HWND parent, int id, const RECT& r, const std::wstring& text) {
  CreateChild(parent, id, r, L"BUTTON", text, WS_TABSTOP | BS_AUTOCHECKBOX);
}

bool TCheckBox::Checked() const { return SendMessageW(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool on) { SendMessageW(handle_, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

void TComboBox::Create(HWND parent, int id, const RECT& r) {
  CreateChild(parent, id, r, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
}

void TComboBox::AddItems(const std::vector<std::wstring>& items) {
  for (const auto& item : items) SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void TComboBox::ReplaceItems(const std::vector<std::wstring>& items) {
  const int selected = ItemIndex();
  SendMessageW(handle_, CB_RESETCONTENT, 0, 0);
  AddItems(items);
  SetItemIndex(selected);
}

int TComboBox::ItemIndex() const { return static_cast<int>(SendMessageW(handle_, CB_GETCURSEL, 0, 0)); }

void TComboBox::SetItemIndex(int i) { SendMessageW(handle_, CB_SETCURSEL, static_cast<WPARAM>(i), 0); }

int TComboBox::Count() const { return static_cast<int>(SendMessageW(handle_, CB_GETCOUNT, 0, 0)); }

void TTrackBar::Create(HWND parent, int id, const RECT& r, int min, int max, int pageSize, int frequency) {
  CreateChild(parent, id, r, TRACKBAR_CLASSW, L"", WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS | TBS_FIXEDLENGTH);
  SendMessageW(handle_, TBM_SETRANGEMIN, FALSE, min);
  SendMessageW(handle_, TBM_SETRANGEMAX, TRUE, max);
  if (pageSize > 0) SendMessageW(handle_, TBM_SETPAGESIZE, 0, pageSize);
  SendMessageW(handle_, TBM_SETTICFREQ, static_cast<WPARAM>(frequency > 0 ? frequency : 1), 0);
}

int TTrackBar::Position() const { return static_cast<int>(SendMessageW(handle_, TBM_GETPOS, 0, 0)); }

void TTrackBar::SetPosition(int p) { SendMessageW(handle_, TBM_SETPOS, TRUE, p); }

void TTrackBar::SetThumbLength(int px) { SendMessageW(handle_, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(px), 0); }

void THotKeyField::Create(HWND parent, int id, const RECT& r) {
  CreateChild(parent, id, r, HOTKEY_CLASSW, L"", WS_TABSTOP, WS_EX_CLIENTEDGE);
  SetWindowSubclass(handle_, SubclassProc, 0, 0);
}

// The field empties itself on Backspace and Delete without a word to its
// parent: every key that changes it is told as EN_CHANGE (the parent may
// hear of a change twice).
LRESULT CALLBACK THotKeyField::SubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  return Guarded(
      [&]() -> LRESULT {
        if (msg == WM_NCDESTROY) RemoveWindowSubclass(wnd, SubclassProc, 0);
        const bool key = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYUP;
        if (!key) return DefSubclassProc(wnd, msg, wParam, lParam);
        const LRESULT before = SendMessageW(wnd, HKM_GETHOTKEY, 0, 0);
        const LRESULT r = DefSubclassProc(wnd, msg, wParam, lParam);
        if (SendMessageW(wnd, HKM_GETHOTKEY, 0, 0) != before)
          SendMessageW(GetParent(wnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(wnd), EN_CHANGE),
                       reinterpret_cast<LPARAM>(wnd));
        return r;
      },
      [&]() -> LRESULT { return DefSubclassProc(wnd, msg, wParam, lParam); });
}

WORD THotKeyField::Raw() const { return LOWORD(SendMessageW(handle_, HKM_GETHOTKEY, 0, 0)); }

void THotKeyField::SetRaw(WORD raw) { SendMessageW(handle_, HKM_SETHOTKEY, raw, 0); }

void TNumberEdit::Create(HWND parent, int id, const RECT& r, int maxLength) {
  CreateChild(parent, id, r, WC_EDITW, L"", WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  SendMessageW(handle_, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength), 0);
  ImmAssociateContext(handle_, nullptr);
  SetWindowSubclass(handle_, SubclassProc, 0, 0);
}

// ES_NUMBER stops typed letters only; the clipboard and WM_CHAR sent by other
// programs get past it.
LRESULT CALLBACK TNumberEdit::SubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  return Guarded(
      [&]() -> LRESULT {
        switch (msg) {
          case WM_CHAR:
            if (wParam >= L' ' && !NumberEditAccepts(static_cast<wchar_t>(wParam))) {
              MessageBeep(MB_OK);
              return 0;
            }
            break;
          case WM_PASTE: {
            std::wstring text;
            if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(wnd)) {
              if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
                if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
                  text = p;
                  GlobalUnlock(h);
                }
              }
              CloseClipboard();
            }
            const std::wstring digits = DigitsOnly(text);
            if (digits != text) MessageBeep(MB_OK);
            if (!digits.empty()) SendMessageW(wnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(digits.c_str()));
            return 0;
          }
          case WM_NCDESTROY:
            RemoveWindowSubclass(wnd, SubclassProc, 0);
            break;
          default:
            break;
        }
        return DefSubclassProc(wnd, msg, wParam, lParam);
      },
      [&]() -> LRESULT { return DefSubclassProc(wnd, msg, wParam, lParam); });
}

void TReadOnlyEdit::Create(HWND parent, int id, const RECT& r) {
  CreateChild(parent, id, r, WC_EDITW, L"", WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
}

void TColourLabel::Create(HWND parent, int id, const RECT& r, const std::wstring& text) {
  CreateChild(parent, id, r, L"BUTTON", text, WS_TABSTOP | BS_OWNERDRAW);
}

void TColourLabel::SetColour(COLORREF c) {
  if (c == colour_) return;
  colour_ = c;
  InvalidateRect(handle_, nullptr, TRUE);
}

void TColourLabel::SetTextColour(COLORREF c) {
  if (c == textColour_) return;
  textColour_ = c;
  InvalidateRect(handle_, nullptr, TRUE);
}

void TColourLabel::Draw(const DRAWITEMSTRUCT& dis) const {
  HBRUSH brush = CreateSolidBrush(colour_);
  FillRect(dis.hDC, &dis.rcItem, brush);
  DeleteObject(brush);
  const std::wstring text = Text();
  RECT r = dis.rcItem;
  SetBkMode(dis.hDC, TRANSPARENT);
  SetTextColor(dis.hDC, textColour_);
  DrawTextW(dis.hDC, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (dis.itemState & ODS_FOCUS) {
    RECT f = dis.rcItem;
    InflateRect(&f, -2, -2);
    DrawFocusRect(dis.hDC, &f);
  }
}
