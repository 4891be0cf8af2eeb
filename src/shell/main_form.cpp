#include "shell/main_form.h"

#include <objbase.h>
#include <wtsapi32.h>

#include <exception>

#include "hooks/chattering.h"
#include "hooks/engine_host.h"
#include "hooks/hook_procs.h"
#include "hooks/hook_state.h"
#include "hooks/hook_watch.h"
#include "hooks/keyboard_engine.h"
#include "hooks/mouse_engine.h"
#include "hooks/scroll_delivery.h"
#include "overlays/big_cursor_form.h"
#include "overlays/cross_line_form.h"
#include "overlays/cursor_form.h"
#include "overlays/ime_caret_form.h"
#include "overlays/logic/cursor_state.h"
#include "overlays/logic/idle_countdown.h"
#include "platform/ini.h"
#include "platform/overlay.h"
#include "platform/thread_owner.h"
#include "platform/timers.h"
#include "platform/trace.h"
#include "platform/window.h"
#include "platform/win32/callback_guard.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "settings/system_params.h"
#include "shell/crash_restore.h"
#include "shell/elevation.h"
#include "shell/logic/environment.h"
#include "shell/logic/idle_timer.h"
#include "shell/reg_monitor.h"
#include "shell/sender_thread.h"
#include "shell/trace_writer.h"

TMV_MainF* MV_MainF = nullptr;

const TTextRef kEnvironmentErrorText{TText::EnvironmentError};
const TTextRef kFirstRunCaption{TText::FirstRunCaption};
const TTextRef kFirstRunText{TText::FirstRunText};

namespace {

// The old copy's full shut-down, with its overlays and threads, under load.
constexpr DWORD kHandOverWaitMs = 15000;

// Held for the life of the process: its name tells a second copy we run.
HANDLE InstanceMutex = nullptr;

// The real version: GetVersionEx answers what the manifest allows it to.
bool SupportedSystem() {
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof v;
  auto fn = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  return fn && fn(&v) == 0 && WindowsVersionSupported(v.dwMajorVersion, v.dwMinorVersion);
}

// The system's time of the last input in this session, in its millisecond ticks.
std::uint32_t LastInputTick() {
  LASTINPUTINFO info{};
  info.cbSize = sizeof info;
  return GetLastInputInfo(&info) ? info.dwTime : 0;
}

// After each hook call and each message: what the engine left to do, and a
// refresh asked for there (a timer, the tray, a hotkey, a rebuilt set) wakes
// the resting cursor tracker at once.
void MainLoopWork() {
  RunEngineWork();
  IdleCountdownFollowSetting();
  if (CursorRefresh.load(std::memory_order_relaxed)) TrackerWake.Raise();
  if (HookWatchEndRest() && MV_MainF) MV_MainF->tmHookWatch.SetInterval(kHookWatchPeriodMs);
}

int ColourDepth(HWND wnd) {
  HDC dc = GetDC(wnd);
  const int bits = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(wnd, dc);
  return bits;
}

}  // namespace

bool (*MainFormTestMessage)(UINT, WPARAM, LPARAM, LRESULT&) = nullptr;
std::uint32_t RegRefreshes = 0;

void ReloadSystemCursors() { SystemParametersInfoW(SPI_SETCURSORS, 0, nullptr, 0); }

TMV_MainF::TMV_MainF()
    : TForm(L"TMV_MainF"),
      tmScroll(0, [] { tmScrollTimer(); }),
      tmCancel(500, [] { tmCancelTimer(); }),
      tmRegChange(300, [this] { tmRegChangeTimer(); }),
      tmCursorHide(0, [] { CursorHideTimer(); }),
      tmShift(300, [] { tmShiftTimer(); }),
      tmCtrl(300, [] { tmCtrlTimer(); }),
      tmChat(100, [] { tmChatTimer(); }),
      tmSmooth(10, [] { tmSmoothTimer(); }),
      tmHookWatch(kHookWatchPeriodMs, [this] { tmHookWatchTimer(); }) {
  tmCursorHide.Tag = -1;
  for (auto [id, timer] : Timers()) BindMainTimer(id, timer);
  CreatePopupMenu1();
}

TMV_MainF::~TMV_MainF() {
  Destroy();
  for (auto [id, timer] : Timers()) BindMainTimer(id, nullptr);
  if (popupMenu_) DestroyMenu(popupMenu_);
  if (cleaningFont_) DeleteObject(cleaningFont_);
}

std::array<std::pair<plat::MainTimer, TTimer*>, 8> TMV_MainF::Timers() {
  return {{{plat::MainTimer::Scroll, &tmScroll},
           {plat::MainTimer::Cancel, &tmCancel},
           {plat::MainTimer::RegChange, &tmRegChange},
           {plat::MainTimer::CursorHide, &tmCursorHide},
           {plat::MainTimer::Shift, &tmShift},
           {plat::MainTimer::Ctrl, &tmCtrl},
           {plat::MainTimer::Chat, &tmChat},
           {plat::MainTimer::Smooth, &tmSmooth}}};
}

void TMV_MainF::CreateParams(TCreateParams& p) {
  // Never shown: a borderless, fully transparent tool window has no taskbar button.
  p.Style = WS_POPUP;
  p.ExStyle = WS_EX_TOOLWINDOW | WS_EX_LAYERED;
  p.Width = 280;
  p.Height = 180;
  p.Caption = L"Movaly";
}

void TMV_MainF::Create() {
  if (created_) return;
  created_ = true;
  // The shell, which opens the help file, expects COM on the calling
  // thread; started once here, it lasts as long as the program.
  comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  FormCreate();
}

void TMV_MainF::Destroy() {
  if (!created_ || destroyed_) return;
  destroyed_ = true;
  FormDestroy();
  if (comStarted_) CoUninitialize();
  comStarted_ = false;
}

void TMV_MainF::FormCreate() {
  InstanceMutex = CreateMutexW(nullptr, FALSE, Application.Title.c_str());
  // A copy running with administrator rights holds a name that this one
  // may not even open.
  bool another = InstanceMutex ? GetLastError() == ERROR_ALREADY_EXISTS : GetLastError() == ERROR_ACCESS_DENIED;
  // A copy restarted with administrator rights waits for the one it
  // replaces to end, instead of taking it for a second copy.
  if (another)
    if (const DWORD from = HandOverFrom(GetCommandLineW()); from && WaitForHandOver(from, kHandOverWaitMs)) {
      another = false;
      if (!InstanceMutex) InstanceMutex = CreateMutexW(nullptr, FALSE, Application.Title.c_str());
    }
  if (another) {
    // Another copy runs in this session: undo any cursor set and leave quietly.
    if (InstanceMutex) CloseHandle(InstanceMutex);
    InstanceMutex = nullptr;
    ReloadSystemCursors();
    Application.ShowMainForm = false;
    Application.Terminate();
    return;
  }

  try {
    // The window comes only now, so a second copy never makes one.
    CreateHandle();
    SetAlphaBlendValue(0);
    TrayIcon1.Attach(Handle(), WM_TRAYNOTIFY,
                     static_cast<HICON>(LoadImageW(Application.Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)));
    if (!SupportedSystem() || ColourDepth(Handle()) < 32) throw EMovalyError(std::wstring(kEnvironmentErrorText));
    MainWndHandle = reinterpret_cast<std::uintptr_t>(Handle());
    ResetHookEngine();
    ReloadSystemCursors();  // a cursor set left behind by an earlier run
    LoadSetting();
    if (Setting.Trace) TraceStart(TraceFileBeside(IniFileName));
    Trace(TTraceKind::StartUp, plat::FileExists(IniFileName) ? 1 : 0);
    if (Setting.WinStartup && Setting.WinStartDelay > 0) Sleep(static_cast<DWORD>(Setting.WinStartDelay) * 1000);
    LookUpPhysicalToLogicalPoint();
    ReadSystemMouseParams();
    CreateCursorForm();
    CreateImeCaretForm();
    EngineHost.HideCursor = [](bool hide) {
      if (MV_CursorF) MV_CursorF->HideCursor(hide);
    };
    EngineHost.EndCleaning = [] {
      if (MV_MainF) MV_MainF->popCleaningClick(0);
    };
    EngineHost.HideCursorWindowSync = [] { TThread::Synchronize(SndInpHideCursor); };
    EngineHost.WakeSender = WakeSender;
    EngineHost.SenderNap = SenderNap;
    EngineHost.CrossLineShown = [] { return plat::CrossLinesShown(); };
    CreateBigCurForm();
    if (Setting.BigCurStartUp) popBigCursorClick();
    CreateCrossLineForms();
    FACFRegMonThread = new TACFRegMonThread([this] {
      tmRegChange.SetEnabled(false);
      tmRegChange.SetEnabled(true);
    });
    FACFRegMonThread->Start();
    FACFSndInpThread = new TACFSndInpThread;
    FACFSndInpThread->Start();
    RegisterHotKeys(true);
    FLOCKH = WTSRegisterSessionNotification(Handle(), NOTIFY_FOR_THIS_SESSION) != FALSE;
    StartIdleCountdown();
    SettingHost.ReinstallHooks = [] {
      if (MV_MainF) MV_MainF->HookProc(true);
    };
    SettingHost.RestartRegChange = [] {
      if (!MV_MainF) return;
      MV_MainF->tmRegChange.SetEnabled(false);
      MV_MainF->tmRegChange.SetEnabled(true);
    };
    HookProc(true);
    if (!plat::FileExists(IniFileName)) {
      MessageBoxW(Handle(), kFirstRunText, kFirstRunCaption, MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
      PostMessageW(Handle(), WM_OPENSETTING, 0, 0);
    }
    TrayIcon1.SetHint(Application.Title);
    TrayIcon1.SetVisible(true);
    ShowWindow(Handle(), SW_HIDE);
    Application.ShowMainForm = false;
  } catch (const EMovalyError& e) {
    MessageBoxW(Handle(), e.Text().c_str(), Tx(TText::ErrorCaption), MB_OK | MB_ICONERROR);
    Application.Terminate();
  } catch (const std::exception& e) {
    MessageBoxW(Handle(), Utf8ToWide(e.what()).c_str(), Tx(TText::ErrorCaption), MB_OK | MB_ICONERROR);
    Application.Terminate();
  }
}

void TMV_MainF::FormDestroy() {
  // Every step runs whatever the one before it did, and nothing escapes to
  // the caller: the user's cursors come back at the end in every case.
  const auto step = [](auto&& fn) { Guarded(fn, [] {}); };
  step([&] { TrayIcon1.SetVisible(false); });
  step([&] { HookProc(false); });
  step([&] { tmCursorHide.SetEnabled(false); });
  step([&] {
    if (FLOCKH) WTSUnRegisterSessionNotification(Handle());
    FLOCKH = false;
  });
  step([] { RegisterHotKeys(false); });
  step([&] { FreeThread(FACFSndInpThread); });
  step([&] { FreeThread(FACFRegMonThread); });
  step([] { FreeSettingWindow(); });
  SettingHost = {};
  // The IME caret window puts the caret blink time back as it goes.
  step([] { FreeImeCaretForm(); });
  // The tracker stops with the big cursor window, before the windows and
  // the cursor set it uses go.
  step([] { FreeBigCurForm(); });
  EngineHost = {};
  step([] { FreeCrossLineForms(); });
  step([] { FreeCursorForm(); });
  step([] { Application.ProcessMessages(); });
  Sleep(Setting.CurInterval > 200 ? static_cast<DWORD>(Setting.CurInterval) : 200);
  ReloadSystemCursors();
  if (InstanceMutex) {
    CloseHandle(InstanceMutex);
    InstanceMutex = nullptr;
  }
  TraceStop();
}

void TMV_MainF::HookProc(bool aInit) {
  const bool again = MouseHookHandle != 0 || KeyboardHookHandle != 0;
  if (MouseHookHandle != 0) {
    UnhookWindowsHookEx(reinterpret_cast<HHOOK>(MouseHookHandle));
    MouseHookHandle = 0;
  }
  if (KeyboardHookHandle != 0) {
    UnhookWindowsHookEx(reinterpret_cast<HHOOK>(KeyboardHookHandle));
    KeyboardHookHandle = 0;
  }
  if (!aInit) {
    HookWatchDisarm();
    tmHookWatch.SetEnabled(false);
    return;
  }
  plat::SetAfterHooksWork(&MainLoopWork);
  HINSTANCE self = Application.Instance();
  auto install = Setting.UseHookExW ? SetWindowsHookExW : SetWindowsHookExA;
  KeyboardHookHandle = reinterpret_cast<std::uintptr_t>(install(WH_KEYBOARD_LL, KeyboardHookProc, self, 0));
  MouseHookHandle = reinterpret_cast<std::uintptr_t>(install(WH_MOUSE_LL, MouseHookProc, self, 0));
  Trace(TTraceKind::HooksInstalled, MouseHookHandle != 0, KeyboardHookHandle != 0, Setting.UseHookExW,
        again ? "reinstalled" : "installed");
  HookWatchArm(LastInputTick());
  tmHookWatch.SetInterval(HookWatchPeriodMs());
  tmHookWatch.SetEnabled(true);
}

void TMV_MainF::tmHookWatchTimer() {
  if (HookWatchCheck(GetTickCount(), LastInputTick())) {
    Trace(TTraceKind::HooksLost);
    HookProc(true);  // the same choice of API as every other install
    HookWatchReinstalled(LastInputTick());
  }
  tmHookWatch.SetInterval(HookWatchPeriodMs());
}

void TMV_MainF::tmRegChangeTimer() {
  tmRegChange.SetEnabled(false);
  ReadSystemMouseParams();
  if (MV_CursorF) {
    MV_CursorF->CursorInitialization();  // the set in force stays until the new one is in
  }
  LoadBigCursorImages();
  RefreshSettingWindowMarks();
  OwnerWrite(CursorRefresh, true, TThreadRole::Main, "CursorRefresh");
  ++RegRefreshes;
}

LRESULT TMV_MainF::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; MainFormTestMessage && MainFormTestMessage(msg, wParam, lParam, result)) return result;
  switch (msg) {
    case WM_APP:
      if (wParam == APP_NOTICE) {
        // While the settings window hides the icon no balloon can show: the
        // next press over such a window asks again.
        if (!ShowNotice(lParam) && lParam == NOTICE_UNREACHABLE) Wheel.UnreachableNoticed = false;
      }
      else WheelAppMessage(wParam, lParam);  // every other WM_APP stops here, known or not
      return 0;
    case WM_SETTINGCLOSED:
      if (!Application.Terminated()) {
        TrayIcon1.SetVisible(true);
        // The user has just chosen them: one another program holds is said.
        TellRefusedHotKeys(Handle(), RegisterHotKeys(true));
      }
      return 0;
    case WM_TRAYNOTIFY: {
      POINT p{};
      GetCursorPos(&p);
      if (lParam == WM_LBUTTONUP) TrayIcon1MouseUp(WM_LBUTTONUP, p.x, p.y);
      if (lParam == WM_RBUTTONUP) ShowPopupMenu(p.x, p.y);
      return 0;
    }
    case WM_OPENSETTING:
      popSettingClick();
      return 0;
    case WM_HOTKEY:
      TrackerWake.Raise();
      if (TermHotKeyAtom != 0 && wParam == TermHotKeyAtom) Application.Terminate();
      if (HookHotKeyAtom != 0 && wParam == HookHotKeyAtom) ToggleHookSuspend();
      if (BigCurHotKeyAtom != 0 && wParam == BigCurHotKeyAtom) popBigCursorClick();
      return 0;
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
      DisplayChanged();
      TrackerWake.Raise();
      return 0;
    case WM_WTSSESSION_CHANGE:
      TrackerWake.Raise();
      if (wParam == WTS_SESSION_LOCK) {
        OwnerWrite(ImeCaretPaused, true, TThreadRole::Main, "ImeCaretPaused");
        HookWatchPause(true, LastInputTick());
        OwnerWrite(ForceSysCursor, true, TThreadRole::Main, "ForceSysCursor");
        if (EngineHost.HideCursor) EngineHost.HideCursor(false);
      } else if (wParam == WTS_SESSION_UNLOCK) {
        OwnerWrite(ImeCaretPaused, false, TThreadRole::Main, "ImeCaretPaused");
        HookWatchPause(false, LastInputTick());
        OwnerWrite(ForceSysCursor, false, TThreadRole::Main, "ForceSysCursor");
        if (EngineHost.HideCursor) EngineHost.HideCursor(true);
      }
      WakeImeCaretTracker();  // it sleeps while paused, and looks again now
      return 0;
    case WM_CLOSE:
      // How other programs ask us to quit (taskkill, uninstallers): the window
      // must outlive the loop, since the shut-down after it still uses it.
      Application.Terminate();
      return 0;
    case WM_ENDSESSION:
      if (wParam) {
        // The session ends without a message loop to come back to: shut down now.
        Destroy();
        ExitProcess(0);
      }
      return 0;
    default:
      if (msg == TTrayIcon::TaskbarCreatedMessage()) {
        TrayIcon1.ShellRestarted();
        return 0;
      }
      return TForm::WndProc(msg, wParam, lParam);
  }
}

std::wstring ChangeFileExt(const std::wstring& path, const std::wstring& ext) {
  const std::size_t slash = path.find_last_of(L"\\/:");
  const std::size_t dot = path.find_last_of(L'.');
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

void InitializeCommonValues() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  IniFileName = ChangeFileExt(exe, L".ini");
  OwnerWrite(CursorWidth, GetSystemMetrics(SM_CXCURSOR), TThreadRole::Main, "CursorWidth");
}
