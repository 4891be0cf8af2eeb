// In-memory focused caret and input method for the IME caret tracker's
// tests: the foreground thread's caret, windows' client areas and styles,
// IME windows that answer (or time out), and the system caret's blink time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/ime.h"

namespace fake {

// A window as the tracker reads it; its class name lives in fake::Windows,
// and it exists only while it is there.
struct ImeTarget {
  plat::Point origin{};          // client origin on the screen
  plat::ScreenRect client{};     // client rectangle (0, 0, width, height)
  std::uint32_t style = 0;
  plat::Wnd ime = 0;             // its default IME window
};

// An IME window's answers; a silent one times out (no answer).
struct ImeWindow {
  std::intptr_t conversionMode = 0;
  std::intptr_t openStatus = 0;
  bool answers = true;
};

struct ImeState {
  bool infoReadable = true;
  plat::GuiThreadInfo gui;
  std::map<plat::Wnd, ImeTarget> targets;
  std::map<plat::Wnd, ImeWindow> imes;
  int dpiPercent = 0;  // 0 = no conversion; else points are divided by percent / 100
  std::vector<std::int32_t> blinkCalls;
  int queries = 0;     // every query of the seam, blink time included
  // The query with this number (1 = the first) finds every window gone.
  int vanishAt = 0;
  // Runs at the start of every query, before it takes effect (and setting the
  // blink time also right after): what another thread might do then.
  std::function<void()> onQuery;
};

extern ImeState Ime;

void ResetIme();
// A window of class cls with a client area of w x h at (x, y) on the screen.
plat::Wnd AddImeTarget(const std::wstring& cls, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                       std::uint32_t style = 0);
// Focus and caret (client rectangle l, t, r, b) in the foreground thread.
void SetCaret(plat::Wnd w, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b);
// Gives w an IME window with these answers.
void SetIme(plat::Wnd w, std::intptr_t conversionMode, std::intptr_t openStatus, bool answers = true);

}  // namespace fake
