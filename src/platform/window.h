// Windows, messages, the pointer and injected mouse input: what the hook
// engine asks of the system. Portable declarations; window handles are
// integers, 0 is "none".
#pragma once

#include <cstdint>
#include <string>

namespace plat {

using Wnd = std::uintptr_t;

struct Point {
  std::int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// Top-level or child window under a screen point; 0 when none.
Wnd WindowAtPoint(Point p);
// Class name and caption into buf (at most cap - 1 characters and a NUL);
// the length, 0 on failure. No allocation: the hook calls these.
int ClassNameOf(Wnd w, wchar_t* buf, int cap);
int CaptionOf(Wnd w, wchar_t* buf, int cap);
// The parent (or owner) as GetParent reports it; 0 at the top.
Wnd ParentOf(Wnd w);
// A window of this program, made by any of its threads. Asks no window:
// the hook calls it.
bool IsOwnWindow(Wnd w);
// Calls visit for every descendant of w; false when the enumeration failed.
bool ForEachDescendant(Wnd w, bool (*visit)(Wnd));

bool PostToWindow(Wnd w, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
// Work a hook leaves for right after it. While the program's own message
// loop drains what waits for the thread (the hooks are called there), it
// runs that work before it handles or waits for anything else, and the hook
// needs no message of its own for it: under Wine a post is a server round
// trip, the slowest thing a hook would do. False while that loop blocks for
// the next message and in any other loop (a modal window, a menu), where a
// message has to carry the work.
bool LoopRunsAfterHooksWork();
// The work, set once at start-up; it must do nothing when nothing waits.
void SetAfterHooksWork(void (*work)());
std::intptr_t SendToWindow(Wnd w, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);

Point CursorPosition();
void MoveCursorTo(Point p);

// Moves the real cursor one pixel away and back (down at the top edge), so
// the system shows the cursor of whatever now lies under it.
inline void NudgeCursorAt(Point p) {
  MoveCursorTo({p.x, p.y <= 0 ? p.y + 1 : p.y - 1});
  MoveCursorTo(p);
}

// One injected mouse event without movement: SendInput flags and mouseData.
struct MouseInput {
  std::uint32_t Flags = 0;
  std::int32_t Data = 0;
  bool operator==(const MouseInput&) const = default;
};
// Injects count events in one call, each carrying extraInfo.
void InjectMouse(const MouseInput* inputs, int count, std::uintptr_t extraInfo);

void SleepMs(unsigned ms);

// The own-cursor window: its handle and its opacity, which the hooks use as
// state. Engaged (anchor, cover, cleaning) it is the window at the point;
// parked it lets the pointer through.
enum TCursorWindowRole : std::uint8_t { cwParked = 0, cwAnchor = 1, cwCover = 2, cwCleaning = 200 };
inline bool CursorWindowEngaged(std::uint8_t alpha) {
  return alpha == cwAnchor || alpha == cwCover || alpha == cwCleaning;
}
Wnd CursorWindow();
std::uint8_t CursorWindowAlpha();
void SetCursorWindowAlpha(std::uint8_t alpha);
// Engages the own-cursor window over a rectangle with the default arrow and
// brings it to the top of the topmost band.
void EngageCursorWindow(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

}  // namespace plat
