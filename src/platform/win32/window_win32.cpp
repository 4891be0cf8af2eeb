#include <windows.h>

#include "platform/win32/callback_guard.h"
#include "platform/overlay.h"
#include "platform/window.h"

namespace plat {

namespace {

HWND H(Wnd w) { return reinterpret_cast<HWND>(w); }
Wnd W(HWND h) { return reinterpret_cast<Wnd>(h); }

BOOL CALLBACK VisitChild(HWND h, LPARAM visit) {
  return Guarded(
      [&]() -> BOOL {
        reinterpret_cast<bool (*)(Wnd)>(visit)(W(h));
        return TRUE;
      },
      []() -> BOOL { return FALSE; });
}

}  // namespace

Wnd WindowAtPoint(Point p) { return W(WindowFromPoint(POINT{p.x, p.y})); }

int ClassNameOf(Wnd w, wchar_t* buf, int cap) {
  const int n = GetClassNameW(H(w), buf, cap);
  if (n <= 0) buf[0] = L'\0';
  return n > 0 ? n : 0;
}

int CaptionOf(Wnd w, wchar_t* buf, int cap) {
  const int n = GetWindowTextW(H(w), buf, cap);
  if (n <= 0) buf[0] = L'\0';
  return n > 0 ? n : 0;
}

Wnd ParentOf(Wnd w) { return W(GetParent(H(w))); }

bool IsOwnWindow(Wnd w) {
  DWORD pid = 0;
  return w != 0 && GetWindowThreadProcessId(H(w), &pid) != 0 && pid == GetCurrentProcessId();
}

bool ForEachDescendant(Wnd w, bool (*visit)(Wnd)) {
  if (!IsWindow(H(w))) return false;
  EnumChildWindows(H(w), VisitChild, reinterpret_cast<LPARAM>(visit));
  return true;
}

bool PostToWindow(Wnd w, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  return PostMessageW(H(w), msg, wParam, lParam) != FALSE;
}

std::intptr_t SendToWindow(Wnd w, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  return SendMessageW(H(w), msg, wParam, lParam);
}

bool TryCursorPosition(Point& p) {
  POINT pt;
  if (!GetCursorPos(&pt)) return false;
  p = {pt.x, pt.y};
  return true;
}

Point CursorPosition() {
  POINT p{};
  GetCursorPos(&p);
  return {p.x, p.y};
}

void MoveCursorTo(Point p) { SetCursorPos(p.x, p.y); }

void InjectMouse(const MouseInput* inputs, int count, std::uintptr_t extraInfo) {
  INPUT in[2]{};
  if (count < 1 || count > 2) return;
  for (int i = 0; i < count; ++i) {
    in[i].type = INPUT_MOUSE;
    in[i].mi.dwFlags = inputs[i].Flags;
    in[i].mi.mouseData = static_cast<DWORD>(inputs[i].Data);
    in[i].mi.dwExtraInfo = extraInfo;
  }
  SendInput(static_cast<UINT>(count), in, sizeof(INPUT));
}

void SleepMs(unsigned ms) { Sleep(ms); }

}  // namespace plat
