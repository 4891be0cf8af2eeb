// The IME caret window and its tracker thread: the thread asks the system,
// the window changes only on the main thread, while the thread waits.
#include "overlays/ime_caret_form.h"

#include <memory>

#include "overlays/cursor_form.h"
#include "overlays/logic/cursor_state.h"
#include "platform/thread_owner.h"
#include "platform/win32/callback_guard.h"
#include "platform/win32/thread.h"
#include "settings/setting.h"

TMV_ImeCaretF* MV_ImeCaretF = nullptr;

namespace {

// Auto-reset, for the life of the process, so a wake that comes while no
// worker runs (a settings change at shut-down) signals nothing that is gone.
const HANDLE WakeEventHandle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
HANDLE WakeEvent() { return WakeEventHandle; }

void WakeWorker() {
  if (const HANDLE e = WakeEvent()) SetEvent(e);
}

// The system's notices of the worker's thread; the hooks' callbacks run
// inside its message wait.
thread_local bool Noticed = false;
thread_local HWINEVENTHOOK CaretHook = nullptr;
thread_local DWORD CaretHookThread = 0;

void CALLBACK OnFocusOrForeground(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) { Noticed = true; }

void CALLBACK OnCaret(HWINEVENTHOOK, DWORD, HWND, LONG object, LONG, DWORD, DWORD) {
  if (object == OBJID_CARET) Noticed = true;
}

// The caret's moves and appearance, told only by the focused thread: other
// threads' location changes (every pointer move, on Windows) never wake it.
void FollowCaretOf(DWORD thread) {
  if (thread == CaretHookThread) return;
  if (CaretHook) UnhookWinEvent(CaretHook);
  CaretHook = nullptr;
  CaretHookThread = thread;
  if (!thread) return;
  DWORD pid = 0;
  if (HWND fg = GetForegroundWindow()) GetWindowThreadProcessId(fg, &pid);
  CaretHook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_LOCATIONCHANGE, nullptr, OnCaret, pid, thread,
                              WINEVENT_OUTOFCONTEXT);
}

class TImeCaretWorker : public TTickThread {
 protected:
  void Execute() override {
    NameThisThread(L"MovalyImeCaret");
    const TOwnerBinding owner(TThreadRole::ImeCaretTracker);
    OwnerWrite(ImeOpen, false, TThreadRole::ImeCaretTracker, "ImeOpen");
    TImeCaretThread t;
    HWINEVENTHOOK focusHooks[2] = {};
    bool hooked = false;
    DWORD lastNotice = GetTickCount() - ImeCaretSettleMs;
    bool recheck = true;
    WatchTrackerSetting(WakeWorker, true);
    CaretTrackerKeyWake.Wake = WakeWorker;
    while (!Terminated()) {
      Guarded([&] { ImeCaretTick(t, RunUpdate); }, [] {});
      // The notices only while a feature looks: off, nothing wakes it.
      if (t.FLooking != hooked) {
        hooked = t.FLooking;
        for (HWINEVENTHOOK& h : focusHooks) {
          if (h) UnhookWinEvent(h);
          h = nullptr;
        }
        if (hooked) {
          // Our own settings window's fields count too.
          constexpr DWORD flags = WINEVENT_OUTOFCONTEXT;
          focusHooks[0] = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                          OnFocusOrForeground, 0, 0, flags);
          focusHooks[1] =
              SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnFocusOrForeground, 0, 0, flags);
        }
      }
      // Which thread's caret to follow: asked again only when something
      // may have moved it, not on every tick while a caret is there.
      if (recheck) {
        DWORD focusThread = 0;
        if (hooked)
          if (HWND fg = GetForegroundWindow()) focusThread = GetWindowThreadProcessId(fg, nullptr);
        FollowCaretOf(focusThread);
      }
      const std::uint32_t sleep = ImeCaretSleepMs(t, GetTickCount() - lastNotice);
      // Keys wake only the slow rest: with its features off there is nothing
      // to follow, and the quick ticks see the input method anyway.
      const bool keys = sleep == ImeCaretSlowLookMs;
      bool noticed = keys && !CaretTrackerKeyWake.BeginSleep();
      if (!noticed) noticed = Wait(sleep);
      if (keys && CaretTrackerKeyWake.Take()) noticed = true;
      if (noticed) lastNotice = GetTickCount();
      recheck = noticed || sleep == ImeCaretSlowLookMs;
    }
    WatchTrackerSetting(WakeWorker, false);
    CaretTrackerKeyWake.Wake = nullptr;
    FollowCaretOf(0);
    for (HWINEVENTHOOK h : focusHooks)
      if (h) UnhookWinEvent(h);
    // A stopped tracker must not leave the cursor marks on.
    OwnerWrite(ImeOpen, false, TThreadRole::ImeCaretTracker, "ImeOpen");
  }

 private:
  // Sleeps for ms, until a stop request, a wake or a notice of the system;
  // true for a notice or a wake.
  bool Wait(std::uint32_t ms) {
    const HANDLE handles[2] = {StopEvent(), WakeEvent()};
    const DWORD n = handles[1] ? 2 : 1;
    const DWORD until = GetTickCount() + ms;
    Noticed = false;
    for (;;) {
      DWORD left = INFINITE;
      if (ms != ImeCaretForever) {
        const DWORD now = GetTickCount();
        left = static_cast<LONG>(until - now) > 0 ? until - now : 0;
      }
      const DWORD r = MsgWaitForMultipleObjectsEx(n, handles, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      if (r == WAIT_OBJECT_0) return false;
      if (r == WAIT_OBJECT_0 + 1 && n == 2) return true;
      if (r != WAIT_OBJECT_0 + n) return false;  // the time is up (or the wait failed)
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
      if (Noticed) return true;
    }
  }

  static void RunUpdate(TImeCaretThread& t) {
    TThread::Synchronize([&t] {
      if (MV_ImeCaretF) MV_ImeCaretF->ImeCaretUpdate(t);
    });
  }
};

TImeCaretWorker* Worker = nullptr;

}  // namespace

TMV_ImeCaretF::TMV_ImeCaretF() : TForm(L"TMV_ImeCaretF") {}

void TMV_ImeCaretF::CreateParams(TCreateParams& p) {
  p.Style = WS_POPUP | WS_DISABLED;
  p.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_NOACTIVATE;
  p.Parent = GetDesktopWindow();
  p.Width = 184;
  p.Height = 31;
}

LRESULT TMV_ImeCaretF::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      return 0;  // lives until shut-down frees it
    case WM_ERASEBKGND:
      return 1;  // the paint covers the whole client area
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Handle(), &ps);
      RECT r;
      GetClientRect(Handle(), &r);
      HBRUSH brush = CreateSolidBrush(FColor);
      FillRect(dc, &r, brush);
      DeleteObject(brush);
      EndPaint(Handle(), &ps);
      return 0;
    }
    default:
      return TForm::WndProc(msg, wParam, lParam);
  }
}

void TMV_ImeCaretF::SetColor(COLORREF color) {
  if (color == FColor) return;
  FColor = color;
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TMV_ImeCaretF::ImeCaretUpdate(const TImeCaretThread& t) {
  ++FUpdates;
  const TImeCaretWindow w = ImeCaretWindowFor(t);
  // Hidden before it moves, shown after: never a flash in the old place.
  // Opacity 0 alone is not enough where layered windows are drawn without
  // a compositor (Wine on a plain X server): there the window stays opaque.
  if (w.Alpha == 0) {
    SetAlphaBlendValue(0);
    if (Visible()) Hide();
  }
  SetColor(static_cast<COLORREF>(w.Color) & 0xFFFFFF);
  const RECT r = BoundsRect();
  if (r.left != w.Left || r.top != w.Top || r.right - r.left != w.Width || r.bottom - r.top != w.Height)
    SetBounds(w.Left, w.Top, w.Width, w.Height);
  if (w.Alpha != 0) {
    SetAlphaBlendValue(static_cast<BYTE>(w.Alpha));
    if (!Visible()) Show();
  }
  BringToTopMost(Handle());
}

void TMV_ImeCaretF::FormDestroy() {
  if (Worker) {
    Worker->RequestStop();
    FreeThread(Worker);
  }
  RestoreCaretBlinkTime();
}

void CreateImeCaretForm() {
  if (MV_ImeCaretF) return;
  auto form = std::make_unique<TMV_ImeCaretF>();
  form->CreateHandle();
  form->SetAlphaBlendValue(0);
  form->SetBounds(0, 0, 0, 0);
  // Not shown yet: the first rectangle shows it (see ImeCaretUpdate), and
  // until then nothing comes on screen, not even where opacity 0 is drawn.
  BringToTopMost(form->Handle());
  MV_ImeCaretF = form.release();
  PublishTrackerSetting();  // the tracker starts from the record as it is
  Worker = new TImeCaretWorker;
  Worker->Start();
}

void WakeImeCaretTracker() { WakeWorker(); }

void FreeImeCaretForm() {
  if (!MV_ImeCaretF) return;
  MV_ImeCaretF->FormDestroy();
  MV_ImeCaretF->Close();
  std::unique_ptr<TMV_ImeCaretF> gone(MV_ImeCaretF);
  MV_ImeCaretF = nullptr;
}
