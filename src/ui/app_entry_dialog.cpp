// The application entry dialog. Windows only.
#include "ui/app_entry_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "hooks/process_facts.h"
#include "ui/setting_form.h"

namespace {

enum : int {
  idAppName = 101, idDiscMode, idDiscName, idDiscNameButton, idMethodV, idMethodH, idEntry, idCancel, idMsg,
  idWholeNotches,
  idTimer = 1
};


// In the language in force when the dialog opens.
std::vector<std::wstring> Modes() {
  std::vector<std::wstring> items;
  for (int i = 0; i < DiscModeItemCount; ++i) items.push_back(DiscModeTexts[DiscModeOfItem(i)]);
  return items;
}
std::vector<std::wstring> Methods() { return {ScrollMethodTexts[0], ScrollMethodTexts[1], ScrollMethodTexts[2]}; }

// The message panel hands its label's colours to the dialog, which paints
// the countdown red.
LRESULT CALLBACK MessagePanelProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  if (msg == WM_CTLCOLORSTATIC) return SendMessageW(GetAncestor(wnd, GA_ROOT), msg, wParam, lParam);
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(wnd, MessagePanelProc, id);
  return DefSubclassProc(wnd, msg, wParam, lParam);
}

}  // namespace

void TLineEdit::Create(HWND parent, int id, const RECT& r, int maxLength, bool readOnly) {
  CreateChild(parent, id, r, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | (readOnly ? ES_READONLY : 0),
              WS_EX_CLIENTEDGE);
  SendMessageW(handle_, EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);
}

void TLineEdit::SetReadOnly(bool on) { SendMessageW(handle_, EM_SETREADONLY, on, 0); }

TMV_SettingSubF::TMV_SettingSubF(HWND owner, int tag, int dpi)
    : TForm(L"TMV_SettingSubF"), owner_(owner), tag_(tag), dpi_(dpi > 0 ? dpi : 96) {
  CreateHandle();
  CreateControls();
}

TMV_SettingSubF::~TMV_SettingSubF() {
  if (Handle()) {
    KillTimer(Handle(), idTimer);
    if (countdown_.Running()) SetTopmost(false);
  }
  if (font_) DeleteObject(font_);
  if (msgFont_) DeleteObject(msgFont_);
}

void TMV_SettingSubF::CreateParams(TCreateParams& p) {
  p.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
  p.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  p.Parent = owner_;
  p.Caption = Tx(TText::AppEntryTitle);
  SizeAndCentreDialog(p, Scale(404), Scale(156));
}

void TMV_SettingSubF::CreateControls() {
  HWND w = Handle();
  const RECT none{};
  pnlMain.Create(w, 100);
  HWND m = pnlMain.Handle();
  lblAppName.Create(m, 0, none, AppGridHeaders[0]);
  edtAppName.Create(m, idAppName, none, 250, false);
  lblDiscMode.Create(m, 0, none, AppGridHeaders[1]);
  cmbDiscMode.Create(m, idDiscMode, none, Modes());
  lblDiscName.Create(m, 0, none, AppGridHeaders[2]);
  edtDiscName.Create(m, idDiscName, none, 250, true);
  btnDiscName.Create(m, idDiscNameButton, none, L"…");
  lblMethodV.Create(m, 0, none, AppGridHeaders[3]);
  cmbMethodV.Create(m, idMethodV, none, Methods());
  lblMethodH.Create(m, 0, none, AppGridHeaders[4]);
  cmbMethodH.Create(m, idMethodH, none, Methods());
  btnEntry.Create(m, idEntry, none, Tx(TText::EntryButton));
  btnCancel.Create(m, idCancel, none, Tx(TText::CancelButton));
  // Last in the tab order: Tab from the methods still reaches the entry button first.
  boxWholeNotches.Create(m, idWholeNotches, none, Tx(TText::boxWholeNotches));
  pnlMsg.Create(w, 99);
  SetWindowLongPtrW(pnlMsg.Handle(), GWL_EXSTYLE, GetWindowLongPtrW(pnlMsg.Handle(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
  pnlMsg.SetVisible(false);
  SetWindowSubclass(pnlMsg.Handle(), MessagePanelProc, 0, 0);
  lblMsg.Create(pnlMsg.Handle(), idMsg, none, L"", true);
  SetWindowLongPtrW(lblMsg.Handle(), GWL_STYLE, GetWindowLongPtrW(lblMsg.Handle(), GWL_STYLE) | SS_CENTER);
  for (TComboBox* c : {&cmbDiscMode, &cmbMethodV, &cmbMethodH}) c->SetItemIndex(-1);
  LayoutControls();
}

// Fonts and places at the dialog's resolution; again after it changes.
void TMV_SettingSubF::LayoutControls() {
  HFONT oldFont = font_, oldMsgFont = msgFont_;
  font_ = CreateFontW(-Scale(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ Ｐゴシック");
  msgFont_ = CreateFontW(-Scale(19), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ Ｐゴシック");
  struct TPlace {
    TWinControl* c;
    int x, y, w, h;
  };
  // Drop-down lists: their height holds the open list.
  const TPlace places[] = {
      {&pnlMain, 0, 0, 404, 156},       {&lblAppName, 8, 11, 130, 14},   {&edtAppName, 140, 8, 256, 20},
      {&lblDiscMode, 8, 37, 130, 14},   {&cmbDiscMode, 140, 34, 256, 200}, {&lblDiscName, 8, 63, 130, 14},
      {&edtDiscName, 140, 60, 228, 20}, {&btnDiscName, 371, 58, 25, 25}, {&lblMethodV, 8, 91, 86, 14},
      {&cmbMethodV, 96, 88, 100, 200},  {&lblMethodH, 212, 91, 86, 14},  {&cmbMethodH, 298, 88, 98, 200},
      {&btnEntry, 224, 122, 84, 25},    {&btnCancel, 312, 122, 84, 25},  {&boxWholeNotches, 8, 125, 212, 18},
  };
  for (const TPlace& p : places) {
    p.c->SetBounds(R(p.x, p.y, p.w, p.h));
    if (p.c != &pnlMain) p.c->SetFont(font_);
  }
  lblMsg.SetFont(msgFont_);
  if (pnlMsg.Visible()) PlaceMessagePanel();
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  if (oldFont) DeleteObject(oldFont);
  if (oldMsgFont) DeleteObject(oldMsgFont);
}

void TMV_SettingSubF::OnDpiChanged(int dpi, const RECT& suggested) {
  dpi_ = dpi > 0 ? dpi : 96;
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // The client area is the design size at the new resolution, whatever
  // frame the system suggested.
  RECT frame{}, client{};
  GetWindowRect(Handle(), &frame);
  GetClientRect(Handle(), &client);
  SetWindowPos(Handle(), nullptr, 0, 0, Scale(404) + (frame.right - frame.left) - client.right,
               Scale(156) + (frame.bottom - frame.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  LayoutControls();
}

void TMV_SettingSubF::Fill(const TACFAppList& e) {
  edtAppName.SetText(e.AppName);
  const int item = ItemOfDiscMode(e.DiscMode);
  const int mode = DiscModeOfItem(item);
  cmbDiscMode.SetItemIndex(item);
  modeTag_ = mode;
  edtDiscName.SetText(e.DiscName);
  edtDiscName.SetReadOnly(DiscNameReadOnly(mode));
  cmbMethodV.SetItemIndex(e.MethodV >= 0 && e.MethodV <= 2 ? e.MethodV : -1);
  cmbMethodH.SetItemIndex(e.MethodH >= 0 && e.MethodH <= 2 ? e.MethodH : -1);
  boxWholeNotches.SetChecked(e.WholeNotches);
}

TAppEntryInput TMV_SettingSubF::Input() const {
  return {CleanListName(edtAppName.Text()), DiscModeOfItem(cmbDiscMode.ItemIndex()), CleanListName(edtDiscName.Text()),
          cmbMethodV.ItemIndex(), cmbMethodH.ItemIndex(), boxWholeNotches.Checked()};
}

void TMV_SettingSubF::cmbDiscModeChange() {
  const int sel = DiscModeOfItem(cmbDiscMode.ItemIndex());
  const TModeChange c = DiscModeChange(modeTag_, sel);
  if (c.ClearName) edtDiscName.SetText(L"");
  modeTag_ = sel;
  edtDiscName.SetReadOnly(c.ReadOnly);
}

void TMV_SettingSubF::Focus(TEntryField f) {
  switch (f) {
    case TEntryField::AppName: SetFocus(edtAppName.Handle()); break;
    case TEntryField::DiscMode: SetFocus(cmbDiscMode.Handle()); break;
    case TEntryField::DiscNameButton: SetFocus(btnDiscName.Handle()); break;
    case TEntryField::MethodV: SetFocus(cmbMethodV.Handle()); break;
    case TEntryField::MethodH: SetFocus(cmbMethodH.Handle()); break;
    case TEntryField::None: break;
  }
}

void TMV_SettingSubF::btnEntryClick() {
  const TEntryVerdict v = ValidateAppEntry(Input(), Setting.WheelAppList, tag_);
  if (v.Message) {
    SettingMessageBox(Handle(), v.Message, Tx(TText::ErrorCaption), MB_OK | MB_ICONERROR);
    Focus(v.Focus);
    return;
  }
  EndModal(TResult::OK);
}

void TMV_SettingSubF::btnCancelClick() { EndModal(TResult::Cancel); }

void TMV_SettingSubF::btnDiscNameClick() {
  if (cmbDiscMode.ItemIndex() < 0) {
    SettingMessageBox(Handle(), NoDiscModeMessage, Tx(TText::ErrorCaption), MB_OK | MB_ICONERROR);
    return;
  }
  if (countdown_.Running()) return;
  if (countdown_.Start() != TPickAction::ShowFirst) return;
  lblMsg.SetText(CountdownText(countdown_.Seconds()));
  pnlMain.SetEnabled(false);
  PlaceMessagePanel();
  pnlMsg.SetVisible(true);
  SetTopmost(true);
  SetTimer(Handle(), idTimer, 1000, nullptr);
}

// The label takes the size of its text; the panel wraps it with 10 pixels
// and sits in the middle of the dialog.
void TMV_SettingSubF::PlaceMessagePanel() {
  HDC dc = GetDC(lblMsg.Handle());
  const HGDIOBJ old = SelectObject(dc, msgFont_);
  RECT t{0, 0, 0, 0};
  std::wstring lines = CountdownText(5);
  std::replace(lines.begin(), lines.end(), L'\r', L'\n');
  DrawTextW(dc, lines.c_str(), -1, &t, DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(lblMsg.Handle(), dc);
  const int lw = t.right + 2, lh = t.bottom;
  SetWindowPos(lblMsg.Handle(), nullptr, Scale(10), Scale(10), lw, lh, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT pr{0, 0, lw + Scale(20), lh + Scale(20)};
  AdjustWindowRectEx(&pr, static_cast<DWORD>(GetWindowLongPtrW(pnlMsg.Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(pnlMsg.Handle(), GWL_EXSTYLE)));
  RECT client{};
  GetClientRect(Handle(), &client);
  const int pw = pr.right - pr.left, ph = pr.bottom - pr.top;
  SetWindowPos(pnlMsg.Handle(), HWND_TOP, (client.right - pw) / 2, (client.bottom - ph) / 2, pw, ph, SWP_NOACTIVATE);
}

void TMV_SettingSubF::Timer1Timer() {
  switch (countdown_.Tick()) {
    case TPickAction::Show: lblMsg.SetText(CountdownText(countdown_.Seconds())); break;
    case TPickAction::Read: FinishCountdown(false); break;
    default: break;
  }
}

void TMV_SettingSubF::FinishCountdown(bool cancelled) {
  KillTimer(Handle(), idTimer);
  if (!cancelled) {
    POINT pt{};
    std::wstring name;
    if (GetCursorPos(&pt)) {
      if (HWND target = WindowFromPoint(pt)) {
        wchar_t buf[PickBufferLength]{};
        const int mode = DiscModeOfItem(cmbDiscMode.ItemIndex());
        if (mode == dmFileExact || mode == dmFilePart) {
          const std::wstring_view file = ProgramFileOf(reinterpret_cast<plat::Wnd>(target));
          name = PickedName(file.data(), static_cast<int>(file.size()));
        } else {
          const int n = mode == dmCaptionExact || mode == dmCaptionPart ? GetWindowTextW(target, buf, PickBufferLength)
                                                                        : GetClassNameW(target, buf, PickBufferLength);
          name = PickedName(buf, n);
        }
      }
    }
    edtDiscName.SetText(name);
  }
  SetTopmost(false);
  pnlMsg.SetVisible(false);
  pnlMain.SetEnabled(true);
  SetFocus(btnDiscName.Handle());
}

void TMV_SettingSubF::SetTopmost(bool on) {
  const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  const HWND where = on ? HWND_TOPMOST : HWND_NOTOPMOST;
  // The owner first when raising, the dialog first when lowering: an owned
  // window follows its owner's band.
  if (on && owner_) SetWindowPos(owner_, where, 0, 0, 0, 0, flags);
  SetWindowPos(Handle(), where, 0, 0, 0, 0, flags);
  if (!on && owner_) SetWindowPos(owner_, where, 0, 0, 0, 0, flags);
}

bool TMV_SettingSubF::FormKeyPress(wchar_t key) {
  if (key != VK_ESCAPE) return false;
  if (countdown_.Cancel() == TPickAction::Cancelled) FinishCountdown(true);
  else btnCancelClick();
  return true;
}

// A result set while a sent message is handled does not wake GetMessage; the
// posted message does.
void TMV_SettingSubF::EndModal(TResult r) {
  result_ = r;
  PostMessageW(Handle(), WM_NULL, 0, 0);
}

LRESULT TMV_SettingSubF::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == idDiscMode && code == CBN_SELCHANGE) cmbDiscModeChange();
      else if (code == BN_CLICKED && id == idDiscNameButton) btnDiscNameClick();
      else if (code == BN_CLICKED && id == idEntry) btnEntryClick();
      else if ((code == BN_CLICKED && id == idCancel) || id == IDCANCEL) FormKeyPress(VK_ESCAPE);
      return 0;
    }
    case WM_TIMER:
      if (wParam == idTimer) Timer1Timer();
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == lblMsg.Handle()) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_CLOSE:
      EndModal(TResult::Cancel);
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    default:
      break;
  }
  return TForm::WndProc(msg, wParam, lParam);
}

bool TMV_SettingSubF::ShowModal() {
  result_ = TResult::None;
  RunModal(
      Handle(), owner_, edtAppName.Handle(), [this] { return result_ != TResult::None; },
      [this](const MSG& m) {
        const bool ours = m.hwnd == Handle() || IsChild(Handle(), m.hwnd);
        // While the countdown runs no key reaches the dialog manager: the
        // focus then sits in the disabled panel, where Wine's search for a
        // mnemonic never ends and the hooks of every application wait. A new
        // press ends the countdown as Escape does.
        if (countdown_.Running() && ours && m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
          const bool press = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
          if (press && !(m.lParam & (1 << 30))) FormKeyPress(VK_ESCAPE);
          return true;
        }
        // The form sees Escape before its controls.
        if (m.message != WM_KEYDOWN || m.wParam != VK_ESCAPE || !ours) return false;
        FormKeyPress(VK_ESCAPE);
        return true;
      },
      [this](bool quit) {
        if (quit) result_ = TResult::Cancel;
        if (countdown_.Running()) FinishCountdown(true);
      });
  return result_ == TResult::OK;
}
