#include "platform/win32/forms.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/callback_guard.h"
#include "platform/window.h"
#include "platform/win32/thread.h"

TApplication Application;

namespace {

constexpr UINT kSyncMessage = WM_APP + 0x100;
const wchar_t kUtilityClass[] = L"TMovalyUtilityWindow";

std::vector<TForm*>& DialogForms() {
  static std::vector<TForm*> forms;
  return forms;
}

std::set<TTimer*>& LiveTimers() {
  static std::set<TTimer*> timers;
  return timers;
}

LRESULT CALLBACK UtilityWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Guarded(
      [&]() -> LRESULT {
        switch (msg) {
          case WM_TIMER:
            TTimer::Dispatch(wParam);
            return 0;
          case kSyncMessage:
            CheckSynchronize();
            return 0;
          default:
            return DefWindowProcW(wnd, msg, wParam, lParam);
        }
      },
      [&]() -> LRESULT { return msg == WM_TIMER || msg == kSyncMessage ? 0 : DefWindowProcW(wnd, msg, wParam, lParam); });
}

std::string WideToUtf8(const std::wstring& s) {
  if (s.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Wakes the main thread for synchronised calls.
void PostSyncRequest() {
  if (HWND w = Application.UtilityWindow()) PostMessageW(w, kSyncMessage, 0, 0);
}

}  // namespace

EMovalyError::EMovalyError(std::wstring text) : std::runtime_error(WideToUtf8(text)), text_(std::move(text)) {}

std::wstring Utf8ToWide(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

void TApplication::Initialize(HINSTANCE instance) {
  instance_ = instance;
  mainThreadId_ = GetCurrentThreadId();
  BindSyncMainThread(mainThreadId_, PostSyncRequest);
  terminated_ = false;
  if (utility_) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = UtilityWndProc;
  wc.hInstance = instance;
  wc.lpszClassName = kUtilityClass;
  RegisterClassExW(&wc);
  utility_ = CreateWindowExW(0, kUtilityClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
}

void TApplication::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

void TApplication::AddDialogForm(TForm* form) {
  auto& forms = DialogForms();
  if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
}

void TApplication::RemoveDialogForm(TForm* form) {
  auto& forms = DialogForms();
  forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
}

bool TApplication::Dispatched(MSG& msg) {
  if (!msg.hwnd) return false;
  for (TForm* form : DialogForms()) {
    HWND w = form->handle_;
    if (!w || (msg.hwnd != w && !IsChild(w, msg.hwnd))) continue;
    return form->PreTranslateMessage(msg) || IsDialogMessageW(w, &msg);
  }
  return false;
}

namespace {
bool LoopTakesIn = false;
void (*AfterHooksWork)() = nullptr;
}  // namespace

namespace plat {
bool LoopRunsAfterHooksWork() { return LoopTakesIn && AfterHooksWork; }
void SetAfterHooksWork(void (*work)()) { AfterHooksWork = work; }
}  // namespace plat

unsigned long long TInputCadence::TakeIns = 0;

void TInputCadence::Between() {
  if (GetTickCount() - last_ < 10) return;
  MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
  ++TakeIns;
  Waited();
}

void TApplication::Run() {
  MSG msg;
  TInputCadence input;
  for (;;) {
    // The hooks are called inside PeekMessage; what they left waits for the
    // line after it, ahead of the message it returns.
    LoopTakesIn = true;
    const BOOL got = PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    LoopTakesIn = false;
    if (AfterHooksWork) Guarded([] { AfterHooksWork(); }, [] {});
    // Nothing waits: block in GetMessage. Under Wine a wait after
    // PeekMessage sets the queue's mask again on every wake-up, one more
    // server request per hook call; GetMessage's own wait does not. The hooks
    // called in there post what they leave, as the loop cannot see it.
    if (got) {
      input.Between();
    } else {
      input.Waited();
      if (GetMessageW(&msg, nullptr, 0, 0) == -1) continue;
    }
    if (msg.message == WM_QUIT) break;
    if (Dispatched(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  terminated_ = true;
}

void TApplication::ProcessMessages() {
  MSG msg;
  TInputCadence input;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    input.Between();
    if (msg.message == WM_QUIT) {
      terminated_ = true;
      break;
    }
    if (Dispatched(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

TForm::TForm(std::wstring className) : className_(std::move(className)) {}

TForm::~TForm() {
  if (handle_) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
}

void TForm::CreateParams(TCreateParams&) {}

void TForm::CreateHandle() {
  if (handle_) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExW(Application.Instance(), className_.c_str(), &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = StaticWndProc;
    wc.hInstance = Application.Instance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = className_.c_str();
    if (!RegisterClassExW(&wc)) throw EMovalyError(L"RegisterClassEx failed: " + className_);
  }
  TCreateParams p;
  CreateParams(p);
  handle_ = CreateWindowExW(p.ExStyle, className_.c_str(), p.Caption.c_str(), p.Style, p.X, p.Y, p.Width,
                            p.Height, p.Parent, nullptr, Application.Instance(), this);
  if (!handle_) {
    // The code tells a missing display driver from a refused class or a
    // window procedure that failed WM_NCCREATE.
    throw EMovalyError(L"CreateWindowEx failed: " + className_ + L" (error " + std::to_wstring(GetLastError()) + L")");
  }
}

void TForm::SetAlphaBlendValue(BYTE alpha) {
  alpha_ = alpha;
  ApplyLayered();
}

void TForm::SetTransparentColor(bool on, COLORREF key) {
  keyOn_ = on;
  key_ = key;
  ApplyLayered();
}

// One call sets both: each call replaces the attributes the other one set.
void TForm::ApplyLayered() {
  if (!handle_) return;
  const LONG_PTR ex = GetWindowLongPtrW(handle_, GWL_EXSTYLE);
  if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrW(handle_, GWL_EXSTYLE, ex | WS_EX_LAYERED);
  SetLayeredWindowAttributes(handle_, key_, alpha_, LWA_ALPHA | (keyOn_ ? LWA_COLORKEY : 0));
}

void TForm::SetBounds(int x, int y, int width, int height) {
  if (handle_) SetWindowPos(handle_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT TForm::BoundsRect() const {
  RECT r{};
  if (handle_) GetWindowRect(handle_, &r);
  return r;
}

void TForm::Show() {
  if (handle_) ShowWindow(handle_, SW_SHOWNOACTIVATE);
}

void TForm::Hide() {
  if (handle_) ShowWindow(handle_, SW_HIDE);
}

bool TForm::Visible() const { return handle_ && IsWindowVisible(handle_); }

void TForm::Close() { Hide(); }

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETCURSOR && cursor_ && LOWORD(lParam) == HTCLIENT) {
    ::SetCursor(cursor_);
    return TRUE;
  }
  return DefaultHandler(msg, wParam, lParam);
}

LRESULT TForm::DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(handle_, msg, wParam, lParam);
}

namespace {
int HookCallDepth = 0;  // main thread only, as the hooks
}  // namespace

THookCallScope::THookCallScope() { ++HookCallDepth; }
THookCallScope::~THookCallScope() { --HookCallDepth; }

LRESULT CALLBACK TForm::StaticWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A button's or a menu's command reached inside a hook call goes round the
  // queue (see THookCallScope).
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && HookCallDepth > 0) {
    PostMessageW(wnd, msg, wParam, lParam);
    return 0;
  }
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* form = static_cast<TForm*>(cs->lpCreateParams);
    form->handle_ = wnd;
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (!form) return DefWindowProcW(wnd, msg, wParam, lParam);
  const LRESULT r = Guarded([&] { return form->WndProc(msg, wParam, lParam); },
                            [&] { return DefWindowProcW(wnd, msg, wParam, lParam); });
  if (msg == WM_NCDESTROY) {
    // Destroyed by the system or itself: the form forgets the handle, so its
    // destructor does not destroy a window that is no more.
    SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
    form->handle_ = nullptr;
    Guarded([&] { form->HandleDestroyed(); }, [] {});
  }
  return r;
}

bool RunModal(HWND form, HWND owner, HWND focus, const std::function<bool()>& done,
              const std::function<bool(const MSG&)>& pre, const std::function<void(bool quit)>& onEnd) {
  const bool ownerEnabled = owner && IsWindowEnabled(owner);
  if (ownerEnabled) EnableWindow(owner, FALSE);
  ShowWindow(form, SW_SHOW);
  SetForegroundWindow(form);
  SetFocus(focus);
  bool quit = false;
  MSG msg;
  TInputCadence input;
  while (!done()) {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      input.Between();
    } else {
      input.Waited();
      if (GetMessageW(&msg, nullptr, 0, 0) == -1) {
        quit = true;
        break;
      }
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      quit = true;
      break;
    }
    if (pre && pre(msg)) continue;
    if (!IsDialogMessageW(form, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  if (onEnd) onEnd(quit);
  // The owner is enabled before the form hides, so it gets the activation back.
  if (ownerEnabled) EnableWindow(owner, TRUE);
  ShowWindow(form, SW_HIDE);
  return !quit;
}

void KeepFormOnScreen(HWND wnd) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (!GetMonitorInfoW(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &mi)) return;
  const RECT wa = mi.rcWork;
  RECT r{};
  GetWindowRect(wnd, &r);
  int w = r.right - r.left, h = r.bottom - r.top, x = r.left, y = r.top;
  if (wa.bottom - wa.top < h) h = wa.bottom - wa.top;
  if (wa.right - wa.left < w) w = wa.right - wa.left;
  if (y < wa.top) y = wa.top;
  if (x < wa.left) x = wa.left;
  if (y + h > wa.bottom) y = wa.bottom - h;
  if (x + w > wa.right) x = wa.right - w;
  if (x != r.left || y != r.top || w != r.right - r.left || h != r.bottom - r.top)
    SetWindowPos(wnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

TTimer::TTimer(unsigned interval, std::function<void()> onTimer)
    : interval_(interval), onTimer_(std::move(onTimer)) {
  LiveTimers().insert(this);
}

TTimer::~TTimer() {
  enabled_ = false;
  Update();
  LiveTimers().erase(this);
}

void TTimer::SetInterval(unsigned ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Update();
}

void TTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Update();
}

void TTimer::Start(unsigned ms) {
  interval_ = ms;
  enabled_ = true;
  Update();  // SetTimer anew: the count starts over
}

void TTimer::Update() {
  HWND w = Application.UtilityWindow();
  const UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
  if (running_ && w) KillTimer(w, id);
  running_ = false;
  if (enabled_ && interval_ > 0 && w) running_ = SetTimer(w, id, interval_, nullptr) != 0;
}

void TTimer::Dispatch(UINT_PTR id) {
  auto* timer = reinterpret_cast<TTimer*>(id);
  auto& live = LiveTimers();
  if (live.find(timer) == live.end() || !timer->enabled_) return;
  // A failing handler loses its tick, not the timer.
  if (timer->onTimer_) Guarded([&] { timer->onTimer_(); }, [] {});
}

namespace {
constexpr int kMainTimerCount = static_cast<int>(plat::MainTimer::Smooth) + 1;
TTimer* BoundTimers[kMainTimerCount] = {};
TTimer* BoundTimer(plat::MainTimer id) { return BoundTimers[static_cast<int>(id)]; }
}  // namespace

void BindMainTimer(plat::MainTimer id, TTimer* timer) { BoundTimers[static_cast<int>(id)] = timer; }

namespace plat {

void TimerStart(MainTimer t, unsigned intervalMs) {
  if (TTimer* timer = BoundTimer(t)) timer->Start(intervalMs);
}

void TimerStop(MainTimer t) {
  if (TTimer* timer = BoundTimer(t)) timer->SetEnabled(false);
}

bool TimerRunning(MainTimer t) {
  TTimer* timer = BoundTimer(t);
  return timer && timer->Enabled();
}

std::uint32_t TickMs() { return GetTickCount(); }

void TimerSetTag(MainTimer t, std::int32_t tag) {
  if (TTimer* timer = BoundTimer(t)) timer->Tag = tag;
}

std::int32_t TimerTag(MainTimer t) {
  TTimer* timer = BoundTimer(t);
  return timer ? timer->Tag : 0;
}

std::int64_t NowMicroseconds() {
  static const LONGLONG freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart > 0 ? f.QuadPart : 1;
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  // Split so that the product stays within 64 bits for years of uptime.
  return static_cast<std::int64_t>(c.QuadPart / freq * 1000000 + c.QuadPart % freq * 1000000 / freq);
}

}  // namespace plat

void SizeAndCentreDialog(TCreateParams& p, int clientW, int clientH) {
  RECT r{0, 0, clientW, clientH};
  AdjustWindowRectEx(&r, p.Style, FALSE, p.ExStyle);
  p.Width = r.right - r.left;
  p.Height = r.bottom - r.top;
  RECT o{};
  if (p.Parent && GetWindowRect(p.Parent, &o)) {
    p.X = o.left + ((o.right - o.left) - p.Width) / 2;
    p.Y = o.top + ((o.bottom - o.top) - p.Height) / 2;
  } else {
    p.X = (GetSystemMetrics(SM_CXSCREEN) - p.Width) / 2;
    p.Y = (GetSystemMetrics(SM_CYSCREEN) - p.Height) / 2;
  }
}
