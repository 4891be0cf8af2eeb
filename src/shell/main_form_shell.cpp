// The main window's tray icon, its menu and the cleaning mode.
#include <windows.h>

#include "hooks/hook_state.h"
#include "hooks/wheel_machine.h"
#include "platform/win32/callback_guard.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "overlays/cursor_form.h"
#include "overlays/logic/cursor_state.h"
#include "settings/setting.h"
#include "settings/system_params.h"
#include "shell/elevation.h"
#include "shell/main_form.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"
#include "platform/thread_owner.h"

const TTextRef kCleaningClickText{TText::CleaningClick};
const TTextRef kCleaningKeyText{TText::CleaningKey};

namespace {

const wchar_t* const kCleaningFontFace = L"ＭＳ ゴシック";

struct MonitorList {
  std::vector<RECT> rects;
};

BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM list) {
  return Guarded(
      [&]() -> BOOL {
        reinterpret_cast<MonitorList*>(list)->rects.push_back(*rect);
        return TRUE;
      },
      []() -> BOOL { return FALSE; });
}

}  // namespace

void TMV_MainF::CreatePopupMenu1() {
  HMENU cleaning = ::CreatePopupMenu();
  AppendMenuW(cleaning, MF_STRING, popKeyboard, Tx(TText::TrayKeyboard));
  AppendMenuW(cleaning, MF_STRING, popTrackball, Tx(TText::TrayTrackball));
  popupMenu_ = ::CreatePopupMenu();
  AppendMenuW(popupMenu_, MF_STRING, popReset, Tx(TText::TrayReset));
  AppendMenuW(popupMenu_, MF_STRING, popBigCursor, Tx(TText::TrayBigCursor));
  AppendMenuW(popupMenu_, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(cleaning), Tx(TText::TrayCleaning));
  AppendMenuW(popupMenu_, MF_STRING, popSetting, Tx(TText::TraySetting));
  // Already elevated, a restart would change nothing.
  AppendMenuW(popupMenu_, MF_STRING | (ProcessElevated() ? MF_GRAYED : 0), popRestartAdmin,
              Tx(TText::TrayRestartAdmin));
  AppendMenuW(popupMenu_, MF_STRING, popExit, Tx(TText::TrayExit));
}

// The language may have changed since the menu was made or last shown.
void TMV_MainF::CaptionPopupMenu1() {
  const auto set = [&](UINT item, BOOL byPosition, TText text) {
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_STRING;
    mi.dwTypeData = const_cast<wchar_t*>(Tx(text));
    SetMenuItemInfoW(popupMenu_, item, byPosition, &mi);
  };
  set(popReset, FALSE, TText::TrayReset);
  set(popBigCursor, FALSE, TText::TrayBigCursor);
  set(2, TRUE, TText::TrayCleaning);  // the cleaning sub-menu has no id of its own
  set(popKeyboard, FALSE, TText::TrayKeyboard);
  set(popTrackball, FALSE, TText::TrayTrackball);
  set(popSetting, FALSE, TText::TraySetting);
  set(popRestartAdmin, FALSE, TText::TrayRestartAdmin);
  set(popExit, FALSE, TText::TrayExit);
}

void TMV_MainF::ShowPopupMenu(int x, int y) {
  CaptionPopupMenu1();
  // A tray menu only closes on an outside click while its owner is foreground.
  SetForegroundWindow(Handle());
  const UINT item = static_cast<UINT>(
      TrackPopupMenu(popupMenu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, 0, Handle(), nullptr));
  PostMessageW(Handle(), WM_NULL, 0, 0);
  if (item) RunMenuItem(item);
}

void TMV_MainF::RunMenuItem(UINT item) {
  switch (item) {
    case popReset: popResetClick(); break;
    case popBigCursor: popBigCursorClick(); break;
    case popKeyboard: popCleaningClick(1); break;
    case popTrackball: popCleaningClick(2); break;
    case popSetting: popSettingClick(); break;
    case popExit: popExitClick(); break;
    case popRestartAdmin: popRestartAdminClick(); break;
    default: break;
  }
}

void TMV_MainF::TrayIcon1MouseUp(UINT button, int x, int y) {
  if (button != WM_LBUTTONUP) return;
  switch (Setting.TrayLeftClick) {
    case 1: ShowPopupMenu(x, y); break;
    case 2: popSettingClick(); break;
    case 3: popCleaningClick(1); break;
    case 4: popCleaningClick(2); break;
    case 5: popBigCursorClick(); break;
    case 6: popResetClick(); break;
    case 7: Application.Terminate(); break;
    default: break;
  }
}

void TMV_MainF::popResetClick() {
  ReloadSystemCursors();
  HookProc(true);
}

void TMV_MainF::popBigCursorClick() {
  CheckOwner(TThreadRole::Main, "CursorKeyHidden, BigCurOn, CursorRefresh");
  CursorKeyHidden = false;
  const bool on = !(GetMenuState(popupMenu_, popBigCursor, MF_BYCOMMAND) & MF_CHECKED);
  CheckMenuItem(popupMenu_, popBigCursor, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  BigCurOn = on;
  CursorRefresh = true;
}

void TMV_MainF::popCleaningClick(int tag) {
  if (tag == 0)
    EndCleaning();
  else
    StartCleaning(tag);
}

void TMV_MainF::popRestartAdminClick() {
  DWORD error = 0;
  switch (RestartElevated(Handle(), ExePath(), &error)) {
    case TRestart::Started: Application.Terminate(); break;  // the new copy waits for this one's end
    case TRestart::Cancelled: break;
    case TRestart::Failed: {
      const std::wstring code = TxFill(TText::ErrorCode, std::to_wstring(error));
      SettingMessageBox(Handle(), (std::wstring(kRestartAdminFailedText) + code).c_str(), Tx(TText::ErrorCaption),
                        MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
      break;
    }
  }
}

void TMV_MainF::popSettingClick() {
  TrayIcon1.SetVisible(false);
  RegisterHotKeys(false);
  ShowSettingWindow(Handle());
}

void TMV_MainF::popExitClick() { Application.Terminate(); }

bool TMV_MainF::ShowNotice(std::intptr_t which) {
  if (which != NOTICE_UNREACHABLE) return false;
  return TrayIcon1.ShowBalloon(std::wstring(kUnreachableNoticeTitle), std::wstring(kUnreachableNoticeText));
}

void TMV_MainF::StartCleaning(int tag) {
  if (!MV_CursorF || !CleaningLabels().empty()) return;
  MV_CursorF->SetBlack(true);
  plat::SetCursorWindowAlpha(plat::cwCleaning);  // hit by the pointer, so its blank cursor shows
  MV_CursorF->SetCursorNone(true);
  LayOutCleaning(tag);
}

// Covers the virtual desktop as it is now and puts one label on each
// monitor; run again when the monitors change while the screen shows.
void TMV_MainF::LayOutCleaning(int tag) {
  HWND overlay = MV_CursorF->Handle();
  for (auto it = cleaningLabels_.rbegin(); it != cleaningLabels_.rend(); ++it) DestroyWindow(it->wnd);
  cleaningLabels_.clear();
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  MV_CursorF->SetBounds(left, top, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
  SetWindowPos(overlay, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(overlay, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  if (!cleaningFont_) {
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(16, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    cleaningFont_ = CreateFontW(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kCleaningFontFace);
  }
  MonitorList monitors;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
  for (std::size_t i = 0; i < monitors.rects.size(); ++i) {
    CleaningMode = tag;
    const wchar_t* caption = CleaningMode == 1 ? kCleaningClickText : kCleaningKeyText;
    // The label sizes itself to its caption.
    HDC dc = GetDC(overlay);
    HGDIOBJ old = SelectObject(dc, cleaningFont_);
    SIZE size{};
    GetTextExtentPoint32W(dc, caption, static_cast<int>(wcslen(caption)), &size);
    SelectObject(dc, old);
    ReleaseDC(overlay, dc);
    const RECT& m = monitors.rects[i];
    const int x = m.left + (m.right - m.left) / 2 - size.cx / 2;
    const int y = m.top + (m.bottom - m.top) / 2 - size.cy / 2;
    HWND label = CreateWindowExW(0, L"STATIC", caption, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, x - left,
                                 y - top, size.cx, size.cy, overlay, nullptr, Application.Instance(), nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(cleaningFont_), TRUE);
    cleaningLabels_.push_back({label, L"lblCleaningMsg" + std::to_wstring(i)});
  }
  InvalidateRect(overlay, nullptr, TRUE);
}

void TMV_MainF::DisplayChanged() {
  // The tracker's next pass sizes the cross lines to the new desktop and
  // places the big cursor again, even if the pointer has not moved.
  plat::DisplaysChanged();
  OwnerWrite(CursorRefresh, true, TThreadRole::Main, "CursorRefresh");
  if (CleaningMode != 0 && MV_CursorF && !cleaningLabels_.empty()) LayOutCleaning(CleaningMode);
}

void TMV_MainF::EndCleaning() {
  CleaningMode = 0;
  // Every label of the overlay, the last created first.
  for (auto it = cleaningLabels_.rbegin(); it != cleaningLabels_.rend(); ++it)
    if (it->name.compare(0, 14, L"lblCleaningMsg") == 0) DestroyWindow(it->wnd);
  cleaningLabels_.clear();
  if (!MV_CursorF) return;
  HWND overlay = MV_CursorF->Handle();
  plat::SetCursorWindowAlpha(plat::cwParked);  // click-through again
  SetWindowPos(overlay, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(overlay, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
