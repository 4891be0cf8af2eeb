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

// A name debuggers and profilers show; the call exists from Windows 10 1607.
void NameThisThread(const wchar_t* name) {
  using SetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  if (HMODULE k = GetModuleHandleW(L"kernel32.dll"))
    if (auto fn = reinterpret_cast<SetThreadDescriptionFn>(
            reinterpret_cast<void*>(GetProcAddress(k, "SetThreadDescription"))))
      fn(GetCurrentThread(), name);
}

class TImeCaretWorker : public TTickThread {
 protected:
  void Execute() override {
    NameThisThread(L"MovalyImeCaret");
    const TOwnerBinding owner(TThreadRole::ImeCaretTracker);
    OwnerWrite(ImeOpen, false, TThreadRole::ImeCaretTracker, "ImeOpen");
    TImeCaretThread t;
    while (!Terminated()) {
      Guarded([&] { ImeCaretTick(t, RunUpdate); }, [] {});
      WaitTick(ImeCaretTickMs);
    }
    // A stopped tracker must not leave the cursor marks on.
    OwnerWrite(ImeOpen, false, TThreadRole::ImeCaretTracker, "ImeOpen");
  }

 private:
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

void FreeImeCaretForm() {
  if (!MV_ImeCaretF) return;
  MV_ImeCaretF->FormDestroy();
  MV_ImeCaretF->Close();
  std::unique_ptr<TMV_ImeCaretF> gone(MV_ImeCaretF);
  MV_ImeCaretF = nullptr;
}
