#include "fake_window.h"

#include "fake_process.h"

#include <algorithm>
#include <functional>

namespace fake {

std::map<plat::Wnd, Window> Windows;
plat::Wnd WindowUnderPointer = 0;
std::set<plat::Wnd> OwnWindows;
std::vector<Placement> Placements;
bool EnumFails = false;
std::vector<Message> Messages;
bool LoopTakesIn = false;
bool PostFails = false;
void (*AfterHooksWork)() = nullptr;
std::vector<Injection> Injections;
plat::Point Cursor;
std::vector<plat::Point> CursorMoves;
unsigned SleptMs = 0;
plat::Wnd CursorWnd = 0;
std::uint8_t CursorAlpha = 0;
std::intptr_t (*OnSend)(plat::Wnd, std::uint32_t, std::uintptr_t, std::intptr_t) = nullptr;
std::map<plat::MainTimer, TimerState> Timers;
std::int64_t NowUs = 0;
std::uint32_t NowMs = 0;
std::vector<Engagement> Engagements;

void ResetWindows() {
  Windows.clear();
  WindowUnderPointer = 0;
  OwnWindows.clear();
  Placements.clear();
  EnumFails = false;
  Messages.clear();
  LoopTakesIn = false;
  PostFails = false;
  Injections.clear();
  Cursor = {};
  CursorMoves.clear();
  SleptMs = 0;
  CursorWnd = 0;
  CursorAlpha = 0;
  OnSend = nullptr;
  Timers.clear();
  NowUs = 0;
  Engagements.clear();
  ResetProcesses();
}

plat::Wnd AddWindow(const std::wstring& cls, const std::wstring& caption, plat::Wnd parent) {
  const plat::Wnd w = 0x1000 + Windows.size() * 0x10;
  Windows[w] = {cls, caption, parent};
  return w;
}

}  // namespace fake

namespace plat {

Wnd WindowAtPoint(Point p) {
  for (const fake::Placement& w : fake::Placements)
    if (w.wnd == fake::CursorWnd && fake::CursorWnd != 0 && !CursorWindowEngaged(fake::CursorAlpha)) continue;
    else if (p.x >= w.left && p.x < w.right && p.y >= w.top && p.y < w.bottom) return w.wnd;
  return fake::WindowUnderPointer;
}

namespace {
int CopyOut(const std::wstring& text, wchar_t* buf, int cap) {
  const int n = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(cap - 1)));
  std::copy(text.begin(), text.begin() + n, buf);
  buf[n] = L'\0';
  return n;
}
}  // namespace

int ClassNameOf(Wnd w, wchar_t* buf, int cap) {
  auto it = fake::Windows.find(w);
  return CopyOut(it == fake::Windows.end() ? std::wstring() : it->second.cls, buf, cap);
}

int CaptionOf(Wnd w, wchar_t* buf, int cap) {
  auto it = fake::Windows.find(w);
  return CopyOut(it == fake::Windows.end() ? std::wstring() : it->second.caption, buf, cap);
}

Wnd ParentOf(Wnd w) {
  auto it = fake::Windows.find(w);
  return it == fake::Windows.end() ? 0 : it->second.parent;
}

bool IsOwnWindow(Wnd w) {
  for (; w != 0; w = ParentOf(w))
    if (fake::OwnWindows.count(w)) return true;
  return false;
}

bool ForEachDescendant(Wnd w, bool (*visit)(Wnd)) {
  if (fake::EnumFails) return false;
  // Depth first in creation order, like the system's enumeration.
  std::function<void(Wnd)> walk = [&](Wnd parent) {
    for (const auto& [h, win] : fake::Windows)
      if (win.parent == parent) {
        visit(h);
        walk(h);
      }
  };
  walk(w);
  return true;
}

bool LoopRunsAfterHooksWork() { return fake::LoopTakesIn; }
void SetAfterHooksWork(void (*work)()) { fake::AfterHooksWork = work; }

bool PostToWindow(Wnd w, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  if (fake::PostFails) return false;
  fake::Messages.push_back({w, msg, wParam, lParam, false});
  return true;
}

std::intptr_t SendToWindow(Wnd w, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  fake::Messages.push_back({w, msg, wParam, lParam, true});
  return fake::OnSend ? fake::OnSend(w, msg, wParam, lParam) : 0;
}

Point CursorPosition() { return fake::Cursor; }

void MoveCursorTo(Point p) {
  fake::Cursor = p;
  fake::CursorMoves.push_back(p);
}

void InjectMouse(const MouseInput* inputs, int count, std::uintptr_t extraInfo) {
  fake::Injections.push_back({std::vector<MouseInput>(inputs, inputs + count), extraInfo});
}

void SleepMs(unsigned ms) { fake::SleptMs += ms; }

Wnd CursorWindow() { return fake::CursorWnd; }
std::uint8_t CursorWindowAlpha() { return fake::CursorAlpha; }
void SetCursorWindowAlpha(std::uint8_t alpha) { fake::CursorAlpha = alpha; }

}  // namespace plat

namespace plat {

void TimerStart(MainTimer t, unsigned intervalMs) {
  fake::Timers[t].running = true;
  fake::Timers[t].interval = intervalMs;
  ++fake::Timers[t].starts;
}
void TimerStop(MainTimer t) { fake::Timers[t].running = false; }
bool TimerRunning(MainTimer t) { return fake::Timers[t].running; }
void TimerSetTag(MainTimer t, std::int32_t tag) { fake::Timers[t].tag = tag; }
std::int32_t TimerTag(MainTimer t) { return fake::Timers[t].tag; }
std::int64_t NowMicroseconds() { return fake::NowUs; }
std::uint32_t TickMs() { return fake::NowMs; }

void EngageCursorWindow(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  fake::Engagements.push_back({left, top, width, height});
}

}  // namespace plat
