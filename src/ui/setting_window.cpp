// The settings window as a window: its controls made from the control table,
// their places at the monitor's DPI, the message handling and its life from
// opening to WM_SETTINGCLOSED. Windows only.
#include "ui/setting_window.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>

#include "settings/setting.h"
#include "ui/ime_mark_editor.h"
#include "ui/setting_form.h"

TSettingHost SettingHost;
int LastSettingPage = 0;
bool LastImeMarkDraw = true;
TMV_SettingF* MV_SettingF = nullptr;

namespace {

constexpr UINT kWmDpiChanged = 0x02E0;
constexpr int kDesignW = 740, kDesignH = 530;
constexpr int kFirstControlId = 1000;
enum : int { idScroll = 10, idPages, idHelp = 100, idMouse, idSave, idCancel, idClose };

// Looked up: the program also runs where it does not exist.
int DpiOfWindow(HWND wnd) {
  using Fn = UINT(WINAPI*)(HWND);
  static const auto fn = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (fn) {
    if (const UINT dpi = fn(wnd)) return static_cast<int>(dpi);
  }
  HDC dc = GetDC(wnd);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(wnd, dc);
  return dpi > 0 ? dpi : 96;
}

// Heights for controls the table leaves to the window.
int DefaultHeight(TCtl kind) {
  switch (kind) {
    case TCtl::Label:
    case TCtl::ValueLabel: return 16;
    case TCtl::CheckBox: return 18;
    case TCtl::TrackBar: return 24;
    case TCtl::Button: return 25;
    default: return 22;
  }
}

}  // namespace

TMV_SettingF::TMV_SettingF(HWND owner) : TForm(L"TMV_SettingF"), owner_(owner) {
  InitCommonControlsOnce();
  CreateHandle();
  dpi_ = DpiOfWindow(Handle());
  if (HICON icon = static_cast<HICON>(LoadImageW(Application.Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0,
                                                 LR_DEFAULTSIZE | LR_SHARED)))
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  MakeFont();
  BuildControls();
  Layout(false);
  SizeToDesign();
  // Centred on the primary screen the first time it is shown.
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
  const RECT r = BoundsRect();
  const int w = r.right - r.left, h = r.bottom - r.top;
  SetWindowPos(Handle(), nullptr, mi.rcWork.left + (mi.rcWork.right - mi.rcWork.left - w) / 2,
               mi.rcWork.top + (mi.rcWork.bottom - mi.rcWork.top - h) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  if (TWinControl* intro = Control("lblIntroMsg1"))
    intro->SetText(std::wstring(SettingIntroText) + GetVersionText());
  pages_.SetActivePage(std::clamp(LastSettingPage, 0, pages_.PageCount() - 1));
  if (ime_) ime_->SetDrawOn(LastImeMarkDraw);
  SettingRefresh();
  ImeMarkRefresh();
  KeepFormOnScreen(Handle());
  Application.AddDialogForm(this);
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
  SetFocus(pages_.Handle());
}

TMV_SettingF::~TMV_SettingF() {
  Application.RemoveDialogForm(this);
  if (MV_SettingF == this) MV_SettingF = nullptr;
  if (Handle()) {
    deleting_ = true;
    DestroyWindow(Handle());  // while the controls' objects still exist
  }
  if (font_) DeleteObject(font_);
}

void TMV_SettingF::CreateParams(TCreateParams& p) {
  // Top-level with no owner, so it has its own taskbar button; the main
  // window owns it through WM_SETTINGCLOSED only.
  p.Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  p.ExStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
  p.Parent = nullptr;
  p.Width = kDesignW;
  p.Height = kDesignH;
  p.Caption = L"設定画面";
}

void TMV_SettingF::MakeFont() {
  if (font_) DeleteObject(font_);
  font_ = CreateFontW(-Scale(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"メイリオ");
}

void TMV_SettingF::BuildControls() {
  scroll_.Create(Handle(), idScroll);
  const HWND content = scroll_.Content();
  // Creation order is the tab order: the tabs, the page shown, the button row.
  pages_.Create(content, idPages);
  for (int p = 0; p < SettingPageCount; ++p) pages_.AddPage(SettingPageCaptions[p]);

  const auto& defs = SettingControls();
  ctls_.resize(defs.size());
  noHandlerYet_.assign(defs.size(), false);
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const TControlDef& d = defs[i];
    // The mark editor's table controls live in its panel.
    const HWND parent = d.Parent && ime_ && ControlIndex(d.Parent) == ime_->Id() - kFirstControlId
                            ? ime_->Handle()
                            : pages_.Page(d.Page);
    const int id = kFirstControlId + static_cast<int>(i);
    const RECT r = ControlRect(d);
    switch (d.Kind) {
      case TCtl::Label:
      case TCtl::ValueLabel: {
        auto c = std::make_unique<TLabel>();
        // A label taller than a row is running text (the introduction).
        c->Create(parent, id, r, d.Caption, d.Height > 30);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::CheckBox: {
        auto c = std::make_unique<TCheckBox>();
        c->Create(parent, id, r, d.Caption);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::TrackBar: {
        auto c = std::make_unique<TTrackBar>();
        c->Create(parent, id, r, d.Min, d.Max, d.PageSize, d.Frequency);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::Combo: {
        auto c = std::make_unique<TComboBox>();
        c->Create(parent, id, r, d.Items);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::HotKey: {
        auto c = std::make_unique<THotKeyField>();
        c->Create(parent, id, r);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::NumberEdit: {
        auto c = std::make_unique<TNumberEdit>();
        c->Create(parent, id, r, d.MaxLength);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::PathEdit: {
        auto c = std::make_unique<TReadOnlyEdit>();
        c->Create(parent, id, r);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::Button: {
        auto c = std::make_unique<TButton>();
        c->Create(parent, id, r, d.Caption);
        const std::string_view n = d.Name;
        // The key-hide map and the definition files have windows of their
        // own that do not exist yet: their buttons stay disabled until then.
        noHandlerYet_[i] = n != "btnBigCurFile" && n != "btnBigCurFileClear" && n != "btnBigCurHotPointCalc" &&
                           n != "btnImeCursorFile";
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::ColourLabel: {
        auto c = std::make_unique<TColourLabel>();
        c->Create(parent, id, r, d.Caption);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::GroupBox: {
        auto c = std::make_unique<TGroupBox>();
        c->Create(parent, id, r, d.Caption);
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::Panel: {
        auto c = std::make_unique<TImeMarkEditor>(*this);
        c->Create(parent, id, r);
        ime_ = c.get();
        ctls_[i] = std::move(c);
        break;
      }
      case TCtl::Placeholder: {
        // The place of an editor that comes later: its button disabled, or
        // an empty disabled frame.
        std::unique_ptr<TWinControl> c;
        if (d.Caption.empty()) {
          auto box = std::make_unique<TGroupBox>();
          box->Create(parent, id, r, L"");
          c = std::move(box);
        } else {
          auto button = std::make_unique<TButton>();
          button->Create(parent, id, r, d.Caption);
          c = std::move(button);
        }
        c->SetEnabled(false);
        ctls_[i] = std::move(c);
        break;
      }
    }
  }
  btnHelp.Create(content, idHelp, ScaleRect(4, 502, 80, 25), L"ヘルプ");
  btnMouse.Create(content, idMouse, ScaleRect(88, 502, 180, 25), L"マウスのプロパティを表示");
  btnSave.Create(content, idSave, ScaleRect(488, 502, 80, 25), L"保存する");
  btnCancel.Create(content, idCancel, ScaleRect(572, 502, 80, 25), L"元に戻す");
  btnClose.Create(content, idClose, ScaleRect(656, 502, 80, 25), L"閉じる");
  btnSave.SetEnabled(false);
  btnCancel.SetEnabled(false);
}

RECT TMV_SettingF::ControlRect(const TControlDef& d) const {
  int left = d.Left, top = d.Top;
  if (d.Parent) {
    const TControlDef& p = SettingControls()[static_cast<std::size_t>(ControlIndex(d.Parent))];
    if (p.Kind == TCtl::Panel) left -= p.Left, top -= p.Top;
  }
  RECT r = ScaleRect(left, top, d.Width, d.Height > 0 ? d.Height : DefaultHeight(d.Kind));
  if (d.Kind == TCtl::Combo) r.bottom += Scale(240);  // room for the drop-down list
  return r;
}

void TMV_SettingF::Layout(bool placeControls) {
  const auto all = [&](auto&& fn) {
    fn(static_cast<TWinControl&>(pages_));
    for (auto& c : ctls_)
      if (c) fn(*c);
    for (TButton* b : {&btnHelp, &btnMouse, &btnSave, &btnCancel, &btnClose}) fn(static_cast<TWinControl&>(*b));
  };
  all([&](TWinControl& c) { c.SetFont(font_); });

  RECT client{};
  GetClientRect(Handle(), &client);
  scroll_.SetBounds(client);
  scroll_.SetContentSize(Scale(kDesignW), Scale(kDesignH));
  // The tab height follows the font, so the pages' places come after it.
  pages_.Place(ScaleRect(4, 8, 732, 492));

  const auto& defs = SettingControls();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const TControlDef& d = defs[i];
    if (placeControls) ctls_[i]->SetBounds(ControlRect(d));
    if (d.Kind == TCtl::TrackBar) static_cast<TTrackBar&>(*ctls_[i]).SetThumbLength(Scale(15));
  }
  if (ime_) ime_->Layout(dpi_, font_);
  PlaceMarkSizeEdits();
  if (!placeControls) return;
  btnHelp.SetBounds(ScaleRect(4, 502, 80, 25));
  btnMouse.SetBounds(ScaleRect(88, 502, 180, 25));
  btnSave.SetBounds(ScaleRect(488, 502, 80, 25));
  btnCancel.SetBounds(ScaleRect(572, 502, 80, 25));
  btnClose.SetBounds(ScaleRect(656, 502, 80, 25));
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TMV_SettingF::PlaceMarkSizeEdits() {
  for (const auto& [label, edit] : {std::pair{"lblImeMarkNLst", "edtImeMarkNSiz"}, std::pair{"lblImeMarkBLst", "edtImeMarkBSiz"}}) {
    TWinControl* l = Control(label);
    TWinControl* e = Control(edit);
    if (!l || !e) continue;
    HDC dc = GetDC(l->Handle());
    HGDIOBJ old = SelectObject(dc, font_);
    const std::wstring text = l->Text();
    SIZE ext{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &ext);
    SelectObject(dc, old);
    ReleaseDC(l->Handle(), dc);
    RECT lr{}, er{};
    GetWindowRect(l->Handle(), &lr);
    GetWindowRect(e->Handle(), &er);
    HWND parent = GetParent(e->Handle());
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&lr), 2);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&er), 2);
    e->SetBounds(RECT{lr.left + ext.cx + 4, er.top, lr.left + ext.cx + 4 + (er.right - er.left), er.bottom});
  }
}

void TMV_SettingF::SizeToDesign() {
  // The design size at this DPI, never below the design size itself; a
  // smaller work area then shrinks the window and the content scrolls.
  // The frame as it is now, measured: the system scales it by rules of its own.
  RECT frame{}, client{};
  GetWindowRect(Handle(), &frame);
  GetClientRect(Handle(), &client);
  const int w = std::max(Scale(kDesignW), kDesignW) + (frame.right - frame.left) - client.right;
  const int h = std::max(Scale(kDesignH), kDesignH) + (frame.bottom - frame.top) - client.bottom;
  SetWindowPos(Handle(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  KeepFormOnScreen(Handle());
}

void TMV_SettingF::OnDpiChanged(int dpi, const RECT& suggested) {
  // Nothing the rescaling moves is a user's change.
  ++SuppressFlag;
  dpi_ = dpi;
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  MakeFont();
  Layout(true);
  ImeMarkRefresh();
  CursorWidth = GetSystemMetrics(SM_CXCURSOR);
  SizeToDesign();
  InvalidateRect(Handle(), nullptr, TRUE);
  --SuppressFlag;
}

TWinControl* TMV_SettingF::Control(std::string_view name) const {
  const int i = ControlIndex(name);
  return i >= 0 && static_cast<std::size_t>(i) < ctls_.size() ? ctls_[static_cast<std::size_t>(i)].get() : nullptr;
}

bool TMV_SettingF::PreTranslateMessage(MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
    pages_.StepPage(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
    return true;
  }
  return false;
}

LRESULT TMV_SettingF::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr->hwndFrom == pages_.Handle() && hdr->code == static_cast<UINT>(TCN_SELCHANGE)) pages_.SyncPages();
      return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // A track bar moved; its end-of-move note repeats the last position.
      if (lParam != 0 && LOWORD(wParam) != TB_ENDTRACK) ComChange();
      return 0;
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (ime_ && ime_->OnDrawItem(*dis)) return TRUE;
      const int i = static_cast<int>(dis->CtlID) - kFirstControlId;
      if (i >= 0 && static_cast<std::size_t>(i) < ctls_.size())
        if (auto* c = dynamic_cast<TColourLabel*>(ctls_[static_cast<std::size_t>(i)].get())) c->Draw(*dis);
      return TRUE;
    }
    case WM_SIZE:
      scroll_.SetBounds(RECT{0, 0, LOWORD(lParam), HIWORD(lParam)});
      return 0;
    case WM_ACTIVATE:
      // The focus goes back where it was, as in a dialog.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChild(Handle(), f)) lastFocus_ = f;
      } else {
        SetFocus(lastFocus_ && IsChild(Handle(), lastFocus_) ? lastFocus_ : pages_.Handle());
      }
      if (ime_) ime_->WindowActivation(LOWORD(wParam) != WA_INACTIVE, lastFocus_);
      return 0;
    case kWmDpiChanged:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      // Closing destroys; the close box remembers nothing and checks nothing.
      DestroyWindow(Handle());
      return 0;
    case WM_DESTROY:
      Application.RemoveDialogForm(this);
      return 0;
    default:
      return TForm::WndProc(msg, wParam, lParam);
  }
}

void TMV_SettingF::OnCommand(int id, int code, HWND) {
  switch (id) {
    case IDOK: {
      // Enter, from the dialog keyboard: the focused button, as in a dialog.
      HWND f = GetFocus();
      if (f && IsChild(Handle(), f) &&
          (SendMessageW(f, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        SendMessageW(f, BM_CLICK, 0, 0);
      return;
    }
    case IDCANCEL:
      // Escape does what the close box does.
      PostMessageW(Handle(), WM_CLOSE, 0, 0);
      return;
    case idHelp: if (code == BN_CLICKED) btnHelpClick(); return;
    case idMouse: if (code == BN_CLICKED) btnMouseClick(); return;
    case idSave: if (code == BN_CLICKED) btnSaveClick(); return;
    case idCancel: if (code == BN_CLICKED) btnCancelClick(); return;
    case idClose: if (code == BN_CLICKED) btnCloseClick(); return;
    default: break;
  }
  if (ime_ && ime_->OnCommand(id, code)) return;
  const int i = id - kFirstControlId;
  const auto& defs = SettingControls();
  if (i < 0 || static_cast<std::size_t>(i) >= defs.size()) return;
  const TControlDef& d = defs[static_cast<std::size_t>(i)];
  const std::string_view name = d.Name;
  switch (d.Kind) {
    case TCtl::CheckBox:
      if (code == BN_CLICKED) ComChange();
      break;
    case TCtl::Combo:
      if (code == CBN_SELCHANGE) ComChange();
      break;
    case TCtl::HotKey:
      if (code == EN_CHANGE) ComChange();
      break;
    case TCtl::NumberEdit:
      if (code == EN_CHANGE) ComChange();
      if (code == EN_KILLFOCUS) NumberEditExit(i);
      break;
    case TCtl::ColourLabel:
      if (code == BN_CLICKED) ColourLabelClick(i);
      break;
    case TCtl::Button:
      if (code != BN_CLICKED) break;
      if (name == "btnBigCurFile") btnBigCurFileClick();
      if (name == "btnBigCurFileClear") btnBigCurFileClearClick();
      if (name == "btnBigCurHotPointCalc") btnBigCurHotPointCalcClick();
      if (name == "btnImeCursorFile") btnImeCursorFileClick();
      break;
    default:
      break;
  }
}

void TMV_SettingF::HandleDestroyed() {
  Application.RemoveDialogForm(this);
  if (MV_SettingF == this) MV_SettingF = nullptr;
  if (owner_) PostMessageW(owner_, WM_SETTINGCLOSED, 0, 0);
  if (!deleting_) delete this;
}

void ShowSettingWindow(HWND owner) {
  if (MV_SettingF) {
    if (IsIconic(MV_SettingF->Handle())) ShowWindow(MV_SettingF->Handle(), SW_RESTORE);
    SetForegroundWindow(MV_SettingF->Handle());
    return;
  }
  try {
    MV_SettingF = new TMV_SettingF(owner);
  } catch (const std::exception&) {
    // No window after all: the tray icon and the hotkeys come back.
    PostMessageW(owner, WM_SETTINGCLOSED, 0, 0);
  }
}

void RefreshSettingWindowMarks() {
  if (MV_SettingF) MV_SettingF->ImeMarkRefresh();
}

void FreeSettingWindow() {
  if (MV_SettingF) DestroyWindow(MV_SettingF->Handle());
}
