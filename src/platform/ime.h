// The focused caret and the input method as the IME caret tracker asks for
// them: the foreground thread's caret, a window's client area on the screen,
// the default IME window's answers, and the system caret's blink time.
// Portable declarations; window handles are integers, 0 is "none". Any
// thread. Nothing here waits on another program for longer than a short
// time-out.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/cursor.h"
#include "platform/window.h"

namespace plat {

struct GuiThreadInfo {
  Wnd Focus = 0;
  Wnd Caret = 0;
  ScreenRect CaretRect{};  // client coordinates of Caret
};

// The foreground thread's focus and caret; false when there is none or it
// cannot be read.
bool ForegroundGuiThreadInfo(GuiThreadInfo& info);
// A point of w's client area in screen coordinates, in place.
bool ClientToScreen(Wnd w, Point& p);
bool ClientRect(Wnd w, ScreenRect& r);
// GWL_STYLE; 0 when the window is gone.
std::uint32_t WindowStyle(Wnd w);
// The default IME window of w's thread; 0 when the system gives none (under
// Wine for every window of another process).
Wnd DefaultImeWindow(Wnd w);
// WM_IME_CONTROL with command sent to ime: its answer, 0 when there is no
// such window (or it is gone), and no answer at all (nullopt) when the window
// exists but did not answer in time: busy is not "off".
std::optional<std::intptr_t> ImeControl(Wnd ime, std::uint32_t command);
// -1 stops the caret's blinking.
void SetCaretBlinkTime(std::int32_t ms);
// Physical to logical screen point for the per-monitor DPI, in place; left
// as it is where the system has no such conversion.
void PhysicalToLogicalPoint(Point& p);

}  // namespace plat
