// The settings window as a window: its message handling, the keyboard of a
// dialog, and its life from opening to WM_SETTINGCLOSED. Windows only.
#include "ui/setting_window.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>

#include "overlays/big_cursor_form.h"
#include "settings/setting.h"
#include "ui/ime_mark_editor.h"
#include "ui/setting_form.h"

TSettingHost SettingHost;
int LastSettingPage = 0;
bool LastImeMarkDraw = true;
TMV_SettingF* MV_SettingF = nullptr;

namespace {

constexpr UINT kWmDpiChanged = 0x02E0;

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

}  // namespace

TMV_SettingF::TMV_SettingF(HWND owner) : TForm(L"TMV_SettingF"), owner_(owner) {
  InitCommonControlsOnce();
  // Before any page makes its hints.
  Application.HintHidePause = 3000;
  CreateHandle();
  dpi_ = DpiOfWindow(Handle());
  MakeFont();
  const std::size_t n = SettingControls().size();
  ctls_.resize(n);
  filled_.assign(n, false);
  noHandlerYet_.assign(n, false);
  labelTexts_.assign(n, std::wstring());
  // The filling of SettingRefresh, made as each page is built: its
  // controls come with their values, texts and states.
  values_ = ValuesFromSetting(Setting);
  firstPage_ = LastSettingPage;
  // Each window made costs a round of messages, many times more under
  // Wine, and showing costs more again: the frame is made in steps, then
  // shown, then activated, each in a message of its own; the page selected
  // comes in rounds once the frame has painted, and shows when it is
  // whole. The main thread, which answers every application's mouse, is
  // never held for long.
  Application.AddDialogForm(this);
  PostMessageW(Handle(), kFrameStep, 0, 0);
}

void TMV_SettingF::FrameStep() {
  const int step = frameSteps_++;
  switch (step) {
    case 0:
      if (HICON icon = static_cast<HICON>(LoadImageW(Application.Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0,
                                                     LR_DEFAULTSIZE | LR_SHARED)))
        SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
      scroll_.Create(Handle(), idScroll);
      return;
    case 1:
    case 2:
    case 3:
      return BuildControls(step - 1);
    case 4:
      return Layout(false);
    default: {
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
      pages_.SetActivePage(std::clamp(firstPage_, 0, pages_.PageCount() - 1));
      KeepFormOnScreen(Handle());
    }
  }
}

void TMV_SettingF::MakeFrame() {
  while (frameSteps_ < kFrameSteps) FrameStep();
}

void TMV_SettingF::ShowFrame() {
  ShowQuietly(Handle());
  PostMessageW(Handle(), kActivateFrame, 0, 0);
}

void TMV_SettingF::ActivateFrame() {
  SetForegroundWindow(Handle());
  SetFocus(pages_.Handle());
  SetTimer(Handle(), kBuildTimer, USER_TIMER_MINIMUM, nullptr);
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
  p.Caption = Tx(TText::SettingTitle);
}

TWinControl* TMV_SettingF::Control(std::string_view name) {
  MakeFrame();
  const int i = ControlIndex(name);
  if (i < 0) return nullptr;
  BuildPage(SettingControls()[static_cast<std::size_t>(i)].Page);
  return Built(name);
}

TImeMarkEditor* TMV_SettingF::ImeMarks() {
  MakeFrame();
  BuildPage(tsIme);
  return ime_;
}

bool TMV_SettingF::PreTranslateMessage(MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
  if (GetKeyState(VK_CONTROL) < 0) {
    pages_.StepPage(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
    return true;
  }
  // The dialog keyboard moves the focus; where the window is smaller than
  // its content, the control it lands on comes into view.
  if (!IsDialogMessageW(Handle(), &msg)) return false;
  scroll_.ScrollIntoView(GetFocus());
  return true;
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
      if (lParam != 0 && LOWORD(wParam) != TB_ENDTRACK) {
        const int i = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) - kFirstControlId;
        if (i >= 0 && static_cast<std::size_t>(i) < ctls_.size() && ctls_[static_cast<std::size_t>(i)] &&
            ctls_[static_cast<std::size_t>(i)]->Handle() == reinterpret_cast<HWND>(lParam))
          ComChange(i);
        else
          ComChange();
      }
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
    case kFrameStep:
      if (frameSteps_ < kFrameSteps) FrameStep();
      PostMessageW(Handle(), frameSteps_ < kFrameSteps ? kFrameStep : kShowFrame, 0, 0);
      return 0;
    case kShowFrame:
      ShowFrame();
      return 0;
    case kActivateFrame:
      ActivateFrame();
      return 0;
    case kConfirmRemap:
      ConfirmRemap();
      return 0;
    case kFollowLanguage:
      FollowLanguage();
      return 0;
    case kBigCurTooLarge:
      SettingMessageBox(Handle(), kBigCurTooLargeText, Tx(TText::ErrorCaption), MB_OK | MB_ICONWARNING);
      return 0;
    case WM_TIMER:
      if (wParam != kBuildTimer) return TForm::WndProc(msg, wParam, lParam);
      BuildInBackground();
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
      if (code == BN_CLICKED) ComChange(i);
      break;
    case TCtl::Combo:
      if (code == CBN_SELCHANGE) ComChange(i);
      break;
    case TCtl::HotKey:
      // Heard twice, a change is applied once.
      if (code == EN_CHANGE && !(filled_[static_cast<std::size_t>(i)] &&
                                 ReadValue(static_cast<std::size_t>(i)) == values_[static_cast<std::size_t>(i)]))
        ComChange(i);
      break;
    case TCtl::NumberEdit:
      if (code == EN_CHANGE) ComChange(i);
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
      if (name == "btnCursorKeyHide") btnCursorKeyHideClick();
      if (name == "btnWheelIniLoad") btnWheelIniLoadClick();
      if (name == "btnWheelIniSave") btnWheelIniSaveClick();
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
  BigCurFileTooLarge = [](const std::wstring& file) {
    if (MV_SettingF) MV_SettingF->BigCurFileRefused(file);
  };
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
