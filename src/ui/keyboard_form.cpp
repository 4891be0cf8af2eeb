// The key-hide map window: its controls, clicks, buttons and modal loop. Its
// layout and scrolling are in keyboard_placing.cpp, the keys' drawing in
// keyboard_drawing.cpp. Windows only.
#include "ui/keyboard_form.h"

#include <algorithm>

#include "settings/setting.h"

namespace {

constexpr wchar_t kPanelClass[] = L"TMV_KeyboardPanel";
// Control ids are this base plus the control's index in controls_. They stay clear of IDOK (1) and
// IDCANCEL (2), which the dialog keys send.
constexpr int kFirstControlId = 100;

int ControlId(int c) { return kFirstControlId + c; }

// A COLORREF keeps red in its low byte, so the bytes of the 0xRRGGBB table are swapped: 0x112233
// becomes 0x00332211.
COLORREF Rgb(std::uint32_t rrggbb) {
  return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace

// The panel below the keyboard: a lowered bevel with the legend colours
// behind the radio buttons. Its controls talk to the form.
LRESULT CALLBACK KeyboardPanelProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // This is null until WM_NCCREATE has stored the pointer, so each case that uses the form checks
  // it first.
  auto* form = reinterpret_cast<TMV_KeyboardF*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  switch (msg) {
    case WM_NCCREATE:
      SetWindowLongPtrW(wnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
      break;
    case WM_PAINT:
      if (form) {
        form->PaintPanel(wnd);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      // PaintPanel fills the whole client area, so erasing first would only add flicker.
      return 1;
    case WM_COMMAND:
      // Radio button clicks arrive here too, but OnCommand ignores them; their state is read only
      // when the change button is pressed.
      if (form && HIWORD(wParam) == BN_CLICKED) form->OnCommand(LOWORD(wParam));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (form) {
        for (int c = kcHide; c <= kcNone; ++c)
          if (reinterpret_cast<HWND>(lParam) == form->controls_[c]) {
            // This needs kcHide to kcNone to run in the same order as the entries of
            // KeyHideStateColours. The form keeps ownership of the returned brush.
            const int state = c - kcHide;
            SetBkColor(reinterpret_cast<HDC>(wParam), Rgb(KeyHideStateColours[state]));
            return reinterpret_cast<LRESULT>(form->stateBrushes_[state]);
          }
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

// The brushes come first because the panel's controls ask for them when they paint. The window
// handle must exist before FormCreate, which makes the panel its child.
TMV_KeyboardF::TMV_KeyboardF(HWND owner) : TForm(L"TMV_KeyboardF"), owner_(owner) {
  for (int s = 0; s < KeyHideStateCount; ++s) stateBrushes_[s] = CreateSolidBrush(Rgb(KeyHideStateColours[s]));
  CreateHandle();
  FormCreate();
}

TMV_KeyboardF::~TMV_KeyboardF() {
  // Destroying the window here lets WM_DESTROY reach this class's WndProc while its members still
  // exist.
  if (Handle()) DestroyWindow(Handle());  // the controls go before the font and brushes they use
  if (font_) DeleteObject(font_);
  for (HBRUSH b : stateBrushes_) DeleteObject(b);
}

void TMV_KeyboardF::CreateParams(TCreateParams& p) {
  p.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL;
  p.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  p.Parent = owner_;
  p.Caption = Tx(TText::KeyMapTitle);
  // Start on the owner's monitor, so the first layout has its resolution.
  RECT r{};
  if (owner_ && GetWindowRect(owner_, &r)) {
    p.X = r.left;
    p.Y = r.top;
  }
  p.Width = 200;
  p.Height = 100;
}

void TMV_KeyboardF::FormCreate() {
  // Edits go straight into Setting, so the copy for the cancel button must be taken before the
  // first one.
  FBackupHideFlag = Setting.CursorKeyHideFlag;
  FKeyL = KeysFromFlags(Setting.CursorKeyHideFlag);
  CreateControls();
  // With a group and a state selected from the start, the change button has something valid to
  // apply at once.
  SendMessageW(controls_[kcList], CB_SETCURSEL, 0, 0);
  SendMessageW(controls_[kcHide], BM_SETCHECK, BST_CHECKED, 0);
  PlaceWindow();
}

void TMV_KeyboardF::CreateControls() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = KeyboardPanelProc;
    wc.hInstance = Application.Instance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kPanelClass;
    // The class is registered once for the process. A class that already exists counts as success,
    // while a real failure leaves the flag false, so the next form tries again.
    registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }
  panel_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0,
                           0, Handle(), nullptr, Application.Instance(), this);
  struct TDef {
    const wchar_t* cls;
    const wchar_t* text;
    DWORD style;
  };
  // The rows must stand in the order of the kc constants, because the row number serves as both
  // the index in controls_ and the id offset. WS_GROUP on the first radio button and on the push
  // button after them bounds the radio group, so checking one clears only the other two.
  const TDef defs[KeyMapControlCount] = {
      {L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP},
      {L"BUTTON", Tx(TText::KeyHide), BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
      {L"BUTTON", Tx(TText::KeyShow), BS_AUTORADIOBUTTON},
      {L"BUTTON", Tx(TText::KeyNone), BS_AUTORADIOBUTTON},
      {L"BUTTON", Tx(TText::KeyChange), BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP},
      {L"BUTTON", Tx(TText::EntryButton), BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP},
      {L"BUTTON", Tx(TText::CancelButton), BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP},
  };
  for (int c = 0; c < KeyMapControlCount; ++c)
    controls_[c] = CreateWindowExW(0, defs[c].cls, defs[c].text, WS_CHILD | WS_VISIBLE | defs[c].style, 0, 0, 0, 0,
                                   panel_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(c))),
                                   Application.Instance(), nullptr);
  // The list is unsorted, so an entry's position is the group number that btnChangeClick passes to
  // SetKeyGroup.
  for (const wchar_t* text : KeyGroupTexts)
    SendMessageW(controls_[kcList], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void TMV_KeyboardF::RefreshImage() {
  // OnPaint only copies image_, so DrawKeys must have updated it before this call.
  InvalidateRect(Handle(), nullptr, FALSE);
  UpdateWindow(Handle());
}

// The :: reaches the free function, which the member of the same name hides.
void TMV_KeyboardF::FlagsFromKeys() { ::FlagsFromKeys(FKeyL, Setting.CursorKeyHideFlag); }

// The free function changes FKeyL and returns the key to redraw, or 0 when there is nothing to do.
// The picture, the screen and Setting are then brought up to date in turn.
void TMV_KeyboardF::KeyLabelClick(int area) {
  const int key = ::KeyLabelClick(FKeyL, area);
  if (key == 0) return;
  DrawKeys(key);
  RefreshImage();
  FlagsFromKeys();
}

void TMV_KeyboardF::btnChangeClick() {
  const std::uint8_t state = Checked(controls_[kcShow]) ? khShow : Checked(controls_[kcHide]) ? khHide : khNone;
  const LRESULT group = SendMessageW(controls_[kcList], CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is selected, and the change is then dropped.
  if (group < 0 || group >= KeyGroupCount) return;
  SetKeyGroup(FKeyL, static_cast<int>(group), state);
  // A group can span many keys, so the whole keyboard is redrawn.
  DrawKeys(0);
  RefreshImage();
  FlagsFromKeys();
}

// Nothing is saved here, since each change has already been written to Setting.
void TMV_KeyboardF::btnOKClick() { EndModal(TResult::OK); }

void TMV_KeyboardF::btnCancelClick() {
  Setting.CursorKeyHideFlag = FBackupHideFlag;
  EndModal(TResult::Cancel);
}

// A result set while a sent message is handled does not wake GetMessage; the
// posted message does.
void TMV_KeyboardF::EndModal(TResult result) {
  result_ = result;
  PostMessageW(Handle(), WM_NULL, 0, 0);
}

void TMV_KeyboardF::OnCommand(int id) {
  switch (id - kFirstControlId) {
    case kcChange: btnChangeClick(); break;
    case kcOK: btnOKClick(); break;
    case kcCancel: btnCancelClick(); break;
    default: break;
  }
}

void TMV_KeyboardF::OnPaint() {
  // The new layout must be in place before the copy below, which reads image_ and the scroll
  // offsets.
  if (tag_) {
    tag_ = false;
    LayoutKeys();
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  RECT cr{};
  GetClientRect(Handle(), &cr);
  // The negative target shifts the image under the window: with scrollX_ at 30, image column 30
  // lands at client column 0.
  BitBlt(dc, -scrollX_, -scrollY_, image_.Width(), image_.Height(), image_.Dc(), 0, 0, SRCCOPY);
  // Beyond the image: the panel's own area, or face colour where the window
  // is wider than its content.
  RECT right{image_.Width() - scrollX_, 0, cr.right, cr.bottom};
  // An image 800 wide scrolled by 30 ends at 770. A client 900 wide gets the strip from 770 to 900
  // filled; one 760 wide needs none.
  if (right.left < right.right) FillRect(dc, &right, GetSysColorBrush(COLOR_BTNFACE));
  EndPaint(Handle(), &ps);
}

void TMV_KeyboardF::PaintPanel(HWND panel) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(panel, &ps);
  RECT r{};
  GetClientRect(panel, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  // The legend: each radio button on its state's colour.
  for (int c = kcHide; c <= kcNone; ++c) {
    const TKeyRect& k = layout_.Controls[c];
    const RECT legend{k.Left, k.Top, k.Right(), k.Bottom()};
    FillRect(dc, &legend, stateBrushes_[c - kcHide]);
  }
  EndPaint(panel, &ps);
}

LRESULT TMV_KeyboardF::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_HSCROLL:
    case WM_VSCROLL:
      OnScroll(msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      // The casts to short keep the sign: 0xFFFB means -5, not 65531. Under capture the release
      // can lie left of or above the client area.
      pressedArea_ = AreaAtClient(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      if (pressedArea_) SetCapture(Handle());
      return 0;
    case WM_LBUTTONUP: {
      // A click is a press and release on the same key, as on a label.
      const int area = AreaAtClient(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      const int pressed = pressedArea_;
      // The pressed area is copied and cleared before ReleaseCapture, which sends
      // WM_CAPTURECHANGED and so zeroes the member.
      pressedArea_ = 0;
      if (GetCapture() == Handle()) ReleaseCapture();
      if (pressed && area == pressed) KeyLabelClick(area);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture to another window cancels the click in progress.
      pressedArea_ = 0;
      return 0;
    case WM_SETCURSOR:
      // Over a child window wParam names that child, and the default handling picks the cursor.
      if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == Handle()) {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(Handle(), &p);
        ::SetCursor(LoadCursorW(nullptr, AreaAtClient(p.x, p.y) ? IDC_HAND : IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_DPICHANGED: {
      // Take the system's new size first; the next paint lays the keyboard
      // out at the new resolution.
      dpi_ = LOWORD(wParam);
      const RECT* r = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(Handle(), nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      tag_ = true;
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    }
    case WM_COMMAND:
      // Enter and Escape outside a button reach here as IDOK and IDCANCEL:
      // only the buttons close this window.
      return 0;
    case WM_CLOSE:
      // The close box ends the dialog without restoring the states.
      EndModal(TResult::Cancel);
      return 0;
    case WM_DESTROY:
      // A window destroyed from outside must still end the modal loop, but a result already set by
      // a button is kept.
      if (result_ == TResult::None) EndModal(TResult::Cancel);
      break;
    default:
      break;
  }
  return TForm::WndProc(msg, wParam, lParam);
}

bool TMV_KeyboardF::ShowModal() {
  // The loop runs until result_ leaves None, so a result from an earlier showing must be cleared
  // first.
  result_ = TResult::None;
  RunModal(
      Handle(), owner_, controls_[kcList], [this] { return result_ != TResult::None; }, nullptr,
      [this](bool quit) {
        if (quit) result_ = TResult::Cancel;
      });
  return result_ == TResult::OK;
}

// This changes only the off-screen image; RefreshImage brings it to the screen.
void TMV_KeyboardF::DrawKeys(int k) { DrawKeyboard(image_.Dc(), layout_, FKeyL, k); }

bool ShowKeyboardForm(HWND owner) {
  TMV_KeyboardF form(owner);
  return form.ShowModal();
}
