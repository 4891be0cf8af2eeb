// In-memory windows, pointer and input for the hook engine's tests.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/timers.h"
#include "platform/window.h"

namespace fake {

struct Window {
  std::wstring cls, caption;
  plat::Wnd parent = 0;
};

struct Message {
  plat::Wnd wnd;
  std::uint32_t msg;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  bool sent;  // SendMessage rather than PostMessage
  bool operator==(const Message&) const = default;
};

struct Injection {
  std::vector<plat::MouseInput> inputs;  // one SendInput call
  std::uintptr_t extraInfo;
};

extern std::map<plat::Wnd, Window> Windows;
extern plat::Wnd WindowUnderPointer;  // what WindowAtPoint answers where no placed window is
// The program's own windows; their children are its own too.
extern std::set<plat::Wnd> OwnWindows;
// Windows placed on the screen, topmost first: WindowAtPoint answers the
// first whose rectangle (right and bottom exclusive) holds the point.
struct Placement {
  plat::Wnd wnd;
  std::int32_t left, top, right, bottom;
};
extern std::vector<Placement> Placements;
extern bool EnumFails;
extern std::vector<Message> Messages;
// The program's own loop is taking in messages (the hooks run inside it).
extern bool LoopTakesIn;
// PostToWindow refuses every message (a window gone, a full queue).
extern bool PostFails;
extern void (*AfterHooksWork)();
extern std::vector<Injection> Injections;
extern plat::Point Cursor;
extern std::vector<plat::Point> CursorMoves;
extern unsigned SleptMs;
extern plat::Wnd CursorWnd;
extern std::uint8_t CursorAlpha;
// Called for SendToWindow, so a test can run the window procedure.
extern std::intptr_t (*OnSend)(plat::Wnd, std::uint32_t, std::uintptr_t, std::intptr_t);

struct TimerState {
  bool running = false;
  unsigned interval = 0;
  unsigned starts = 0;  // every start restarts the count
  std::int32_t tag = 0;
};
extern std::map<plat::MainTimer, TimerState> Timers;
// The clock NowMicroseconds reads; tests move it by hand.
extern std::int64_t NowUs;
// What plat::TickMs answers; tests move it by hand.
extern std::uint32_t NowMs;
struct Engagement {
  std::int32_t left, top, width, height;
  bool operator==(const Engagement&) const = default;
};
extern std::vector<Engagement> Engagements;

void ResetWindows();
// Adds a window and returns its handle.
plat::Wnd AddWindow(const std::wstring& cls, const std::wstring& caption = L"", plat::Wnd parent = 0);

}  // namespace fake
