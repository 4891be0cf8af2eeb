// The IME caret tracker: it looks at the focused caret and the input method,
// publishes ImeOpen for the cursor marks, and decides the coloured rectangle
// over the caret, its blink phase and whether the system caret may blink
// meanwhile. It looks ten times a second only while a caret is there (see
// ImeCaretSleepMs), and not at all with its features off. Portable: the system is reached through
// platform/ime.h, the window through the update the caller passes.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/cursor.h"
#include "platform/window.h"
#include "settings/setting.h"

constexpr unsigned ImeCaretTickMs = 100;

// WM_IME_CONTROL commands.
constexpr std::uint32_t imcGetConversionMode = 1;
constexpr std::uint32_t imcGetOpenStatus = 5;

// What last went to the window; all 0 at the start.
struct TImeCaretThread {
  std::int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  std::int32_t FAlpha = 0;  // 0 or 255: the blink phase
  TColor FColor = 0;
  std::int32_t FCount = 0;  // milliseconds left in the blink phase
  // The input method's last answers, kept while it is too busy to answer.
  bool FModeAnswered = false, FOpenStatus = false;
  // What the last tick found: a feature wants the caret looked at, and the
  // foreground thread has a caret.
  bool FLooking = false, FCaretThere = false;
};

// How long the tracker may sleep after a tick before it looks again, unless
// the system tells it something first (the focus or the foreground moved,
// the caret moved or showed where the system says so, a settings change, a
// lock or unlock):
// - with both features off (or while the session is locked): for ever;
// - while a caret is there or the rectangle shows: one tick (neither the
//   input method's state nor, under Wine, the caret's moves are told);
// - for a short while after a notice: one tick (an application makes its
//   caret after the focus came, and the notice may come first);
// - otherwise a slow look, for what no notice covers (a caret made without
//   a focus change, the state of a focus window without a caret, a focus
//   moved under Wine by a thread that took no message since the tracker
//   hooked: Wine refreshes a thread's view of the hooks as it takes one).
constexpr std::uint32_t ImeCaretForever = 0xFFFFFFFF;  // INFINITE
constexpr std::uint32_t ImeCaretSettleMs = 500;
// Wine and Windows both tell the focus, and a key (the keyboard hook's
// CaretTrackerKeyWake: switching the input method, Alt+Tab, typing) ends the
// rest; the slow look is for the rarer rest and costs about ten context
// switches under Wine, so it comes seldom enough to keep the program within
// five wake-ups a second at rest with everything on.
constexpr std::uint32_t ImeCaretSlowLookMs = 10000;
std::uint32_t ImeCaretSleepMs(const TImeCaretThread& t, std::uint32_t sinceNoticeMs);

// Kinds of caret window, by class name.
enum TImeCaretKind : std::int32_t { ikOther = 0, ikChrome = 1, ikMozilla = 2, ikExplorer = 3, ikReadOnlyEdit = 4 };

struct TImeCaretKindRow {
  TImeCaretKind Kind;
  const wchar_t* Class;     // upper case
  bool Exact;               // equal rather than contained
  std::uint32_t StyleBits;  // all of them must be set; 0 = any style
  // Whether the caret is coloured with the input method off: while the
  // conversion mode reads non-zero, and while it reads 0 (or no answer).
  bool NonImeWithMode, NonImeWithoutMode;
};
// In the order they are tried; ikOther is what none of them matches.
extern const TImeCaretKindRow ImeCaretKinds[4];
extern const TImeCaretKindRow ImeCaretOtherKind;

const TImeCaretKindRow& ImeCaretTargetKind(const wchar_t* cls, std::uint32_t style);

// One tick's view of the system.
struct TImeCaretSample {
  bool Looked = false;          // a feature wanted it and the session is not locked
  bool HasCaret = false;        // the foreground thread has a caret window
  bool Target = false;          // a caret or focus window whose origin was read
  plat::Point Origin{};         // its client origin on the screen
  plat::ScreenRect Caret{};     // the caret, client coordinates, DPI-converted
  std::int32_t Kind = ikOther;
  bool ModeAnswered = false;    // the conversion mode read non-zero
  bool OpenStatus = false;
  bool Busy = false;            // the IME window exists but did not answer in time
  bool ClientOk = false;        // the client area was read
  bool BottomOk = false;
  std::int32_t ClientBottom = 0;  // screen y of the client area's bottom edge
};

// Queries the system in the order that keeps a closed window from being
// asked again: nothing while both settings are off.
TImeCaretSample SampleImeCaret();

struct TImeCaretDecision {
  bool ImeOpen = false;
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0, Alpha = 0;
  TColor Color = 0;
  std::int32_t Count = 0;
  bool HoldBlink = false;  // the system caret must not blink now
  bool ModeAnswered = false, OpenStatus = false;  // the answers in force
  bool Looking = false, CaretThere = false;       // as the sample found them
};

// Pure: the next state from the previous one and a sample.
TImeCaretDecision DecideImeCaret(const TImeCaretThread& t, const TImeCaretSample& s);

// One tick: sample, decide, publish ImeOpen, change the blink time when it
// must (as one change the Control Panel refresh never reads half made), and
// call update (which must apply the fields to the window on the main thread
// and return when it has) when the window must change.
using TRunImeCaretUpdate = void (*)(TImeCaretThread&);
bool ImeCaretTick(TImeCaretThread& t, TRunImeCaretUpdate update);

// The window's size and opacity for the fields: the rectangle, or a small
// invisible one.
struct TImeCaretWindow {
  std::int32_t Left, Top, Width, Height, Alpha;
  TColor Color;
  bool operator==(const TImeCaretWindow&) const = default;
};
TImeCaretWindow ImeCaretWindowFor(const TImeCaretThread& t);

// Puts the system caret's blink time back if the tracker changed it.
void RestoreCaretBlinkTime();

// Ticks run so far, for the tests and the benchmarks: how often it woke.
extern std::atomic<std::uint32_t> ImeCaretTicks;

// Set while the session is locked: the rectangle goes and the caret blinks
// as the user set it.
extern std::atomic<bool> ImeCaretPaused;
