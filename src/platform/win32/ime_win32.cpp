// The IME caret tracker's queries with user32 and imm32, and the DPI point
// conversion shared with the mouse hook.
#include <windows.h>
#include <imm.h>

#include "platform/ime.h"
#include "platform/win32/dpi.h"

TPhysicalToLogicalPoint PhysicalToLogicalPointProc = nullptr;

void LookUpPhysicalToLogicalPoint() {
  HMODULE user32 = LoadLibraryW(L"user32.dll");
  if (!user32) return;
  FARPROC proc = GetProcAddress(user32, "PhysicalToLogicalPointForPerMonitorDPI");
  if (!proc) proc = GetProcAddress(user32, "PhysicalToLogicalPoint");
  PhysicalToLogicalPointProc = reinterpret_cast<TPhysicalToLogicalPoint>(reinterpret_cast<void*>(proc));
  // user32 stays mapped: the program itself links it.
  FreeLibrary(user32);
}

namespace plat {

namespace {

HWND H(Wnd w) { return reinterpret_cast<HWND>(w); }
Wnd W(HWND h) { return reinterpret_cast<Wnd>(h); }

// A hung or busy input method must not hold the tracker past its next tick.
constexpr UINT kImeAnswerMs = 50;

}  // namespace

bool ForegroundGuiThreadInfo(GuiThreadInfo& info) {
  const HWND fg = GetForegroundWindow();
  if (!fg) return false;
  const DWORD thread = GetWindowThreadProcessId(fg, nullptr);
  if (!thread) return false;
  GUITHREADINFO g{};
  g.cbSize = sizeof g;
  if (!GetGUIThreadInfo(thread, &g)) return false;
  info.Focus = W(g.hwndFocus);
  info.Caret = W(g.hwndCaret);
  info.CaretRect = {g.rcCaret.left, g.rcCaret.top, g.rcCaret.right, g.rcCaret.bottom};
  return true;
}

bool ClientToScreen(Wnd w, Point& p) {
  POINT q{p.x, p.y};
  if (!w || !::ClientToScreen(H(w), &q)) return false;
  p = {q.x, q.y};
  return true;
}

bool ClientRect(Wnd w, ScreenRect& r) {
  RECT c{};
  if (!w || !GetClientRect(H(w), &c)) return false;
  r = {c.left, c.top, c.right, c.bottom};
  return true;
}

std::uint32_t WindowStyle(Wnd w) { return w ? static_cast<std::uint32_t>(GetWindowLongW(H(w), GWL_STYLE)) : 0; }

Wnd DefaultImeWindow(Wnd w) { return w ? W(ImmGetDefaultIMEWnd(H(w))) : 0; }

std::optional<std::intptr_t> ImeControl(Wnd ime, std::uint32_t command) {
  DWORD_PTR answer = 0;
  if (!ime) return 0;
  if (!SendMessageTimeoutW(H(ime), WM_IME_CONTROL, command, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kImeAnswerMs, &answer))
    return IsWindow(H(ime)) ? std::nullopt : std::optional<std::intptr_t>(0);
  return static_cast<std::intptr_t>(answer);
}

void SetCaretBlinkTime(std::int32_t ms) { ::SetCaretBlinkTime(static_cast<UINT>(ms)); }

void PhysicalToLogicalPoint(Point& p) {
  if (!PhysicalToLogicalPointProc) return;
  POINT q{p.x, p.y};
  PhysicalToLogicalPointProc(nullptr, &q);
  p = {q.x, q.y};
}

}  // namespace plat
