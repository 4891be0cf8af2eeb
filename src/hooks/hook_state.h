// State of the input hook engine, grouped by machine into records that one
// assignment resets: the wheel mode, the synthetic-input ring, the
// chattering filter, the cursor motion control and the hooks themselves.
// The names the rest of the program and the tests use are references into
// these records. Shared words are lock-free; everything else belongs to the
// main thread unless a field says otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "hooks/smooth_scroll.h"
#include "platform/input_codes.h"
#include "platform/shared_word.h"
#include "platform/window.h"

enum TWheelState : std::int32_t {
  wsIdle = 0,
  wsWaitStart = 1,
  wsArmed = 2,
  wsWheel = 3,
  wsEnding = 4,
  wsCancelled = 5,
  wsPassThrough = 9,
};

enum class TWheelEvent : std::uint8_t {
  WheelPress,     // the wheel button's press (hook)
  WheelRelease,   // the wheel button's release (hook)
  OtherPress,     // any other button's press (hook)
  OtherRelease,   // any other button's release (hook)
  Move,           // a move (hook)
  StartRequest,   // WHEEL_START reached the main window
  StopRequest,    // WHEEL_STOP reached the main window
  StartTimeout,   // tmScroll fired: the button was held still long enough
  CancelTimeout,  // tmCancel fired: the button was held armed too long
  Enter,          // WHEEL_ENTER reached the main window
  TargetRefused,  // the target determination gave wheel mode up
  ReplayDone,     // the sender injected a cancelled press again (its ring result)
  Reset,          // APP_WHEEL_RESET reached the main window
};
constexpr int WheelEventCount = 13;

// What happens to the own-cursor window's opacity that a click in wheel
// mode put aside: it may come back only once the click's release has been
// delivered, or the release would land on the window instead.
enum class TAlphaRestore : std::uint8_t { None, AfterRelease, NextEvent };

struct TWheelRecord {
  TShared<std::int32_t> State{wsIdle};
  plat::Point Anchor;                   // where wheel mode was armed
  std::uint8_t SavedCursorAlpha = 0;    // cursor window opacity put aside during a click
  TAlphaRestore AlphaRestore = TAlphaRestore::None;
  codes::TButton AsideButton = codes::mbNone;  // the click that put it aside
  codes::TButton EndingButton = codes::mbNone;  // the press that ended wheel mode
  std::int32_t ScrollMethodV = 0;
  std::int32_t ScrollMethodH = 0;
  plat::Wnd TargetWnd = 0;
  bool TargetIsDirectUI = false;
  plat::Wnd VScrollBarWnd = 0;
  plat::Wnd HScrollBarWnd = 0;
  std::int32_t AccV = 0;  // movement not yet turned into scroll steps
  std::int32_t AccH = 0;
  // Scrolling finer than a notch: what each axis carries and has waiting.
  TSmoothAxis SmoothV, SmoothH;
  bool WholeNotches = false;  // the resolved entry takes whole notches only
  std::int64_t LastStepUs = 0;  // when the last wheel-mode move was turned into units
  bool Stepped = false;         // LastStepUs holds a time
  // Wheel-mode moves the hook swallowed whose scroll steps have not run yet.
  std::array<plat::Point, 32> StepPoints{};
  std::int32_t StepCount = 0;
  bool AnchorNudgeWaiting = false;  // the arm mark's nudge, run before the steps
  bool StepsPosted = false;  // the message that runs them is on its way
  bool RunAtHookEnd = false;  // neither the message nor the main loop will run them
  bool UnreachableNoticed = false;  // the user was told once why a window ignores wheel mode
  std::uint32_t ImpossibleEvents = 0;  // see WheelImpossibleEvents
  // An event a handler raised (the target's refusal): the dispatcher runs it
  // after that handler, so no handler re-enters the machine.
  std::optional<TWheelEvent> Raised;
  // What a handler tells the main window by a sent message (WHEEL_STOP,
  // APP_WHEEL_RESET): the dispatcher sends it once the handler, and any
  // event it raised, have returned, so the message comes back in through
  // the machine's entrance and not inside the handler.
  struct TMainMessage {
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    bool operator==(const TMainMessage&) const = default;
  };
  std::array<TMainMessage, 2> ToSend{};
  std::uint8_t ToSendCount = 0;
  void (*TraceProc)(TWheelState from, TWheelEvent why, TWheelState to) = nullptr;
  bool operator==(const TWheelRecord&) const = default;
};

enum TInputQueueKind : std::int32_t {
  qkWheelClick = 1,      // 0 press, 1 release of the wheel button
  qkWheelPress = 2,      // cursor window released first, then the wheel button's press
  qkButton = 3,          // one button event: flags, X-button id in bits 16-17
  qkWheelPressPair = 4,  // two items: 0, then the other button's event flags
  qkWheel = 5,           // signed multiple of 120, vertical (any delta when Fine)
  qkHWheel = 6,          // signed multiple of 120, horizontal (any delta when Fine)
};

struct TInputQueueItem {
  std::int32_t Kind = 0;
  std::int32_t Value = 0;
  // A wheel item (qkWheel, qkHWheel) whose Value is one event's mouseData,
  // finer than a notch or not, rather than notches sent one by one.
  bool Fine = false;
  bool operator==(const TInputQueueItem&) const = default;
};

// Room for the wheel items of one sender pass and, behind them, the clicks of
// a user who keeps clicking while the sender works off a long run of notches
// (seen: five clicks in two seconds). With only 20 slots such clicks found
// the ring full.
constexpr int InputQueueSize = 64;

struct TRingRecord {
  std::array<TInputQueueItem, InputQueueSize> Items{};
  // The main thread alone writes the first, the sender thread alone the second.
  TShared<std::int32_t> WriteIndex;
  TShared<std::int32_t> ReadIndex;
  std::uint32_t Dropped = 0;   // items refused because the ring was full
  std::uint32_t Deferred = 0;  // wheel items left in the accumulator for a later pass
  // Buttons (ring-value order: left, right, middle, X1, X2) whose press found
  // no room behind an earlier event of the same button and was dropped: its
  // release is dropped too, so the application never sees half a click.
  std::uint32_t LostPresses = 0;
  // The physical up flags of each logical button's replayed press, so its
  // release undoes exactly that press even if the buttons were swapped in
  // between; 0 when its last press was not replayed.
  std::array<std::int32_t, codes::kButtonCount> ReplayedUp{};
  // The sender's result: the wheel-button presses it has injected again
  // (qkWheelPress), counted; the main thread only reads it.
  TShared<std::uint32_t> PressesReplayed;
  std::uint32_t ReplaysSeen = 0;  // how many of them the machine has taken in; main thread
  // The replayed wheel-button click in flight; sender thread only.
  std::uint32_t ClickDownFlags = 0;
  std::int32_t ClickDownData = 0;
  // When the sender last injected a fine wheel event of each axis (vertical,
  // horizontal); valid once FineSent. Sender thread only.
  std::array<std::int64_t, 2> FineSentUs{};
  std::array<bool, 2> FineSent{};
  // The first item was held for its gap by an earlier pass that could not
  // wait it out; sender thread only.
  bool FineHeld = false;
  bool operator==(const TRingRecord&) const = default;
};

struct TChatRecord {
  bool ReleasePending = false;  // a release of the watched button waits for tmChat
  // The held-back release as it was when the button went up.
  std::uint32_t PendingDownMsg = 0;
  std::int32_t PendingXButton = 0;
  std::int32_t PendingUpFlag = 0;
  // What each button's last press became in remap mode: 0 passed, -1
  // swallowed, else the replacement's release value.
  std::array<std::int32_t, codes::kButtonCount> RemapHeld{};
  bool operator==(const TChatRecord&) const = default;
};

struct TMotionRecord {
  // Flipped by the key gestures; the cursor tracker reads them from its thread.
  // (The cross line's toggle is a cursor flag.)
  TShared<bool> SlowToggle;
  TShared<bool> AjustToggle;
  std::int32_t SlowAccX = 0;  // movement not yet turned into cursor movement
  std::int32_t SlowAccY = 0;
  bool AxisLockActive = false;  // the axis correction is in force, AxisOrigin valid
  plat::Point AxisOrigin;
  bool operator==(const TMotionRecord&) const = default;
};

struct THookRecord {
  std::uintptr_t MouseHandle = 0;
  std::uintptr_t KeyboardHandle = 0;
  std::int32_t CleaningMode = 0;  // see TCleaningMode
  bool operator==(const THookRecord&) const = default;
};

extern TWheelRecord Wheel;
extern TRingRecord Ring;
extern TChatRecord Chat;
extern TMotionRecord Motion;
extern THookRecord Hooks;

// The names the program uses.
inline std::atomic<std::int32_t>& WheelState = Wheel.State;
inline plat::Point& WheelAnchor = Wheel.Anchor;
inline std::uint8_t& SavedCursorAlpha = Wheel.SavedCursorAlpha;
inline std::int32_t& ScrollMethodV = Wheel.ScrollMethodV;
inline std::int32_t& ScrollMethodH = Wheel.ScrollMethodH;
inline plat::Wnd& TargetWnd = Wheel.TargetWnd;
inline bool& TargetIsDirectUI = Wheel.TargetIsDirectUI;
inline plat::Wnd& VScrollBarWnd = Wheel.VScrollBarWnd;
inline plat::Wnd& HScrollBarWnd = Wheel.HScrollBarWnd;
inline std::int32_t& WheelAccV = Wheel.AccV;
inline std::int32_t& WheelAccH = Wheel.AccH;
inline std::array<TInputQueueItem, InputQueueSize>& InputQueue = Ring.Items;
inline std::atomic<std::int32_t>& QueueWriteIndex = Ring.WriteIndex;
inline std::atomic<std::int32_t>& QueueReadIndex = Ring.ReadIndex;
inline std::uint32_t& QueueDropped = Ring.Dropped;
inline bool& ChatReleasePending = Chat.ReleasePending;
inline std::atomic<bool>& CursorSlowToggle = Motion.SlowToggle;
inline std::atomic<bool>& CursorAjustToggle = Motion.AjustToggle;
inline std::int32_t& SlowAccX = Motion.SlowAccX;
inline std::int32_t& SlowAccY = Motion.SlowAccY;
inline bool& AxisLockActive = Motion.AxisLockActive;
inline plat::Point& AxisOrigin = Motion.AxisOrigin;
inline std::uintptr_t& MouseHookHandle = Hooks.MouseHandle;
inline std::uintptr_t& KeyboardHookHandle = Hooks.KeyboardHandle;
inline std::int32_t& CleaningMode = Hooks.CleaningMode;

// The whole engine back to its start: every record above, the shared cursor
// flags, the host record, the hook watch and the wheel machine's diagnostics; nothing
// installed, the ring empty. Start-up and every test fixture run this one function.
void ResetHookEngine();
