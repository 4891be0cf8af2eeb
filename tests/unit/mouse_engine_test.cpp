#include <gtest/gtest.h>

#include <functional>

#include "fake_cursor.h"
#include "fake_platform.h"
#include "fake_window.h"
#include "hooks/engine_host.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "platform/input_codes.h"
#include "hooks/mouse_engine.h"
#include "hooks/scroll_delivery.h"
#include "ring_items.h"
#include "overlays/logic/cursor_state.h"
#include "settings/settings_file.h"
#include "settings/system_params.h"

namespace {

constexpr std::uint32_t MOVE = codes::kMove, LDOWN = codes::kLDown, LUP = codes::kLUp, RDOWN = codes::kRDown,
                        MDOWN = codes::kMDown, MUP = codes::kMUp, WHEEL = codes::kWheel, XDOWN = codes::kXDown;
constexpr plat::Wnd kMain = 0x77;

// The X button's number travels in the high word of the mouse data, where the Windows hook
// structure keeps it. The last two fields stay 0, which makes the event a physical one.
TMouseEvent Ev(std::uint32_t msg, plat::Point pt = {100, 100}, std::uint32_t xid = 0) {
  return {msg, pt, xid << 16, 0, 0};
}
// The flag 1 marks an injected event. Only InjectMarker in the extra information tells the
// engine's own events from those of another program.
TMouseEvent Injected(std::uint32_t msg, bool ours) {
  return {msg, {100, 100}, 0, 1, ours ? InjectMarker : 0};
}

// Called for sent messages, so their effect is complete before the hook returns. That is why rows
// with "send:9/0" end in wsIdle, while the row with "post:9/0" is still in wsPassThrough.
std::intptr_t RunMainWindow(plat::Wnd, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  if (msg == WM_APP_) WheelAppMessage(wParam, lParam);
  return 0;
}

class MouseEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    fake::ResetWindows();
    fake::ResetCursor();
    Setting = DefaultSetting();
    Setting.WheelButton = 3;  // middle
    MouseSwapped = false;
    // Must follow the choice of WheelButton; the rows that change it to 5 call this again for the
    // same reason.
    UpdateButtonMessages();
    ResetHookEngine();
    ResetCursorState();
    MainWndHandle = kMain;
    WheelAccV = WheelAccH = 0;
    // The anchor, the cursor and the default point of Ev() coincide, so an event without a point
    // of its own counts as no movement.
    WheelAnchor = {100, 100};
    fake::Cursor = {100, 100};
    fake::WindowUnderPointer = fake::AddWindow(L"Target");
    fake::OnSend = RunMainWindow;
    // Callbacks installed by other tests point to their static counters and would otherwise go on
    // being called.
    EngineHost.EndCleaning = nullptr;
    EngineHost.HideCursor = nullptr;
  }
  std::vector<TInputQueueItem> Ring() const { return PendingRingItems(); }
  // The WM_APP traffic to the main window as "send:5/2", "post:9/0", ...
  std::vector<std::string> AppMessages() const {
    std::vector<std::string> out;
    // Messages to other windows are left out, so the expected lists hold only the engine's
    // requests to its own main window.
    for (const auto& m : fake::Messages)
      if (m.wnd == kMain && m.msg == WM_APP_)
        out.push_back(std::string(m.sent ? "send:" : "post:") + std::to_string(m.wParam) + "/" +
                      std::to_string(m.lParam));
    return out;
  }
};

// The event is judged from `state` as altered by `setup`, which may itself send events. The fields
// after the event are what must be found once it has been handled, and an empty ring or message
// list means that nothing may be there.
struct Case {
  const char* name;
  std::int32_t state;
  std::function<void()> setup;
  TMouseEvent event;
  TVerdict verdict;
  std::int32_t stateAfter;
  std::vector<TInputQueueItem> ring;
  std::vector<std::string> messages;
};

TEST_F(MouseEngine, StateMachineTable) {
  const auto none = [] {};
  const TVerdict P = TVerdict::Pass, S = TVerdict::Swallow;
  // Rows that swallow a button and must still deliver it expect it in the ring. A quick release
  // gives a press and a release back as two items, whereas a move while waiting gives back the
  // press alone, because the button is still down.
  const std::vector<Case> cases = {
      {"idle: wheel press arms the start", wsIdle, none, Ev(MDOWN), S, wsWaitStart, {}, {"post:5/1"}},
      {"idle: both methods none", wsIdle, [] { Setting.WheelMethodV = Setting.WheelMethodH = 2; }, Ev(MDOWN), P,
       wsIdle, {}, {}},
      {"idle: suspended wheel button", wsIdle, [] { Setting.WheelButton = 0; }, Ev(MDOWN), P, wsIdle, {}, {}},
      {"idle: other press", wsIdle, none, Ev(LDOWN), P, wsIdle, {}, {}},
      {"idle: X button must match its id", wsIdle, [] { Setting.WheelButton = 5; UpdateButtonMessages(); },
       Ev(XDOWN, {100, 100}, 1), P, wsIdle, {}, {}},
      {"idle: X2 press arms", wsIdle, [] { Setting.WheelButton = 5; UpdateButtonMessages(); },
       Ev(XDOWN, {100, 100}, 2), S, wsWaitStart, {}, {"post:5/1"}},
      {"waiting: quick release gives the click back", wsWaitStart, none, Ev(MUP), S, wsPassThrough,
       {{qkWheelClick, 0}, {qkWheelClick, 1}}, {"send:5/2"}},
      {"waiting: a move starts a drag", wsWaitStart, none, Ev(MOVE, {101, 100}), S, wsCancelled,
       {{qkWheelPress, 0}}, {"send:5/2"}},
      {"armed: a move onto the anchor changes nothing", wsArmed, none, Ev(MOVE, {100, 100}), P, wsArmed, {}, {}},
      {"waiting: another button gives both presses", wsWaitStart, none, Ev(RDOWN), S, wsPassThrough,
       {{qkWheelPressPair, 0}, {qkWheelPressPair, 8}}, {"send:5/2"}},
      {"armed: release enters wheel mode", wsArmed, none, Ev(MUP), S, wsWheel, {}, {"post:5/3"}},
      {"armed: a second wheel press passes", wsArmed, none, Ev(MDOWN), P, wsArmed, {}, {}},
      // Its scroll steps run on the message, after the hook (WheelGestures).
      {"wheel: a move stays put and leaves its scroll to the main window", wsWheel,
       [] { fake::Cursor = {100, 100}; }, Ev(MOVE, {100, 50}), S, wsWheel, {}, {"post:10/0"}},
      {"wheel: any press ends it", wsWheel, none, Ev(LDOWN), S, wsEnding, {}, {}},
      {"wheel with Release: other press passes", wsWheel, [] { Setting.WheelRelease = true; }, Ev(LDOWN), P, wsWheel,
       {}, {}},
      {"wheel with Release over the anchor window: the press is given back", wsWheel,
       [] {
         // With WheelRelease on, a press normally passes straight on. Here the anchor window lies
         // under the pointer and would receive it, so the press is swallowed and queued to be
         // injected again.
         Setting.WheelRelease = true;
         fake::CursorAlpha = 1;
       },
       Ev(LDOWN), S, wsWheel, {{qkButton, 2}}, {}},
      {"wheel with Release: the wheel button ends it", wsWheel, [] { Setting.WheelRelease = true; }, Ev(MDOWN), S,
       wsEnding, {}, {}},
      {"wheel: wheel release swallowed", wsWheel, none, Ev(MUP), S, wsWheel, {}, {}},
      {"wheel with Release: wheel release passes", wsWheel, [] { Setting.WheelRelease = true; }, Ev(MUP), P, wsWheel,
       {}, {}},
      {"wheel: wheel events pass", wsWheel, none, Ev(WHEEL), P, wsWheel, {}, {}},
      {"ending: the ending button's release resets", wsWheel, [] { MouseHookEngine(Ev(LDOWN)); }, Ev(LUP), S, wsIdle,
       {}, {"send:9/0"}},
      {"ending: another button pressed meanwhile is released to the applications", wsWheel,
       [] {
         // The left press ends wheel mode and becomes the ending button. The right button went
         // down after that, so its release belongs to the applications and must not finish the
         // ending.
         MouseHookEngine(Ev(LDOWN));
         MouseHookEngine(Ev(RDOWN));
       },
       Ev(0x205), P, wsEnding, {}, {}},
      {"ending: a move passes", wsEnding, none, Ev(MOVE, {150, 150}), P, wsEnding, {}, {}},
      {"cancelled: moves are held", wsCancelled, none, Ev(MOVE, {150, 150}), S, wsCancelled, {}, {}},
      {"pass-through: wheel press resets at once and passes", wsPassThrough, none, Ev(MDOWN), P, wsIdle, {},
       {"send:9/0"}},
      {"pass-through: a move asks for a reset", wsPassThrough, none, Ev(MOVE, {150, 150}), P, wsPassThrough, {},
       {"post:9/0"}},
      {"own injected event with only itself left resets", wsPassThrough,
       [] {
         // The pending item is the one after the read index. With the read index in the last slot,
         // the next one wraps to 0, which is also the write index, so nothing follows this item
         // and the state can be reset.
         InputQueue[0] = {qkWheelClick, 1};
         QueueReadIndex = InputQueueSize - 1;
         QueueWriteIndex = 0;  // the item in slot 0 is being injected: the successor wraps
       },
       Injected(0x208, true), P, wsIdle, {{qkWheelClick, 1}}, {"send:9/0"}},
      {"own injected event with more to come", wsPassThrough,
       [] {
         // Two items are pending and the event is only the first of them. A reset now would come
         // before the release has been injected.
         QueueInput(qkWheelClick, 0);
         QueueInput(qkWheelClick, 1);
       },
       Injected(MDOWN, true), P, wsPassThrough, {{qkWheelClick, 0}, {qkWheelClick, 1}}, {}},
      {"another program's injected move passes untouched", wsWaitStart, none, Injected(MOVE, false), P, wsWaitStart,
       {}, {}},
      {"another program's injected button counts like a physical one", wsWaitStart, none, Injected(MUP, false), S,
       wsPassThrough, {{qkWheelClick, 0}, {qkWheelClick, 1}}, {"send:5/2"}},
      {"ordering guard: a busy ring holds button events back", wsIdle, [] { QueueInput(qkButton, 0x10); },
       Ev(MDOWN), S, wsIdle, {{qkButton, 0x10}, {qkButton, 0x20}}, {}},
      {"ordering guard: the cover window releases the click", wsIdle, [] { fake::CursorAlpha = 2; }, Ev(LDOWN), S,
       wsIdle, {{qkButton, 2}}, {}},
      {"ordering guard: not for the wheel button", wsIdle, [] { fake::CursorAlpha = 2; }, Ev(MDOWN), S, wsWaitStart,
       {}, {"post:5/1"}},
      {"keyboard cleaning freezes the mouse", wsIdle, [] { CleaningMode = 1; }, Ev(MDOWN), S, wsIdle, {}, {}},
      {"chattering mode owns the events", wsIdle, [] { Setting.ChatChangeMode = 2; }, Ev(MDOWN), P, wsIdle, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework calls SetUp() once per test, not per row, so the loop repeats it. The state is
    // set afterwards because the reset would overwrite it, and before c.setup(), which may send
    // events that depend on it.
    SetUp();
    WheelState = c.state;
    c.setup();
    // Drops whatever c.setup() caused, so only the traffic of the tested event is compared.
    fake::Messages.clear();
    EXPECT_EQ(MouseHookEngine(c.event), c.verdict);
    EXPECT_EQ(WheelState, c.stateAfter);
    EXPECT_EQ(Ring(), c.ring);
    EXPECT_EQ(AppMessages(), c.messages);
  }
}

TEST_F(MouseEngine, CleaningEndsOnlyOnAReleaseInKeyboardCleaning) {
  static int ended;
  ended = 0;
  EngineHost.EndCleaning = [] { ++ended; };
  CleaningMode = 1;
  // Moves, presses, the wheel and even the middle button's release are swallowed without ending
  // the cleaning; of the events tried here, only the left release does.
  for (std::uint32_t m : {MOVE, LDOWN, MDOWN, MUP, WHEEL}) EXPECT_EQ(MouseHookEngine(Ev(m)), TVerdict::Swallow);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(MouseHookEngine(Ev(LUP)), TVerdict::Swallow);
  EXPECT_EQ(ended, 1);
  CleaningMode = 2;  // mouse cleaning: a key ends it, not the mouse
  EXPECT_EQ(MouseHookEngine(Ev(LUP)), TVerdict::Swallow);
  // The engine's own injected events get no exception while cleaning is on.
  EXPECT_EQ(MouseHookEngine(Injected(LUP, true)), TVerdict::Swallow);
  EXPECT_EQ(ended, 1);
}

TEST_F(MouseEngine, TimersAndMessagesOfOneWheelCycle) {
  // The start time counts in tenths of a second: 3 becomes a timer interval of 300.
  Setting.WheelStartTime = 3;
  Setting.WheelCancelTime = 0;
  Setting.WheelCursorMode = 1;
  ASSERT_EQ(MouseHookEngine(Ev(MDOWN)), TVerdict::Swallow);
  // The hook only posted this request, and posted messages do not run by themselves here.
  WheelAppMessage(APP_WHEEL, WHEEL_START);  // the posted start
  EXPECT_TRUE(fake::Timers[plat::MainTimer::Scroll].running);
  EXPECT_EQ(fake::Timers[plat::MainTimer::Scroll].interval, 300u);

  // An application's own cursor under the pointer: the anchor window goes under it.
  fake::Cursors.pointer = 0x9999;
  // The pointer has moved since the press at (100, 100). The anchor is taken where it stands when
  // the timer fires, not where the button went down.
  fake::Cursor = {400, 300};
  tmScrollTimer();
  EXPECT_EQ(WheelState, wsArmed);
  EXPECT_EQ(WheelAnchor, (plat::Point{400, 300}));
  EXPECT_TRUE(WheelStartMark);
  EXPECT_EQ(fake::CursorAlpha, 1);
  // Three pixels square and centred on the anchor: 400 - 1 and 300 - 1 give the corner (399, 299).
  EXPECT_EQ(fake::Engagements, (std::vector<fake::Engagement>{{399, 299, 3, 3}}));
  EXPECT_FALSE(fake::Timers[plat::MainTimer::Scroll].running);
  EXPECT_TRUE(fake::Timers[plat::MainTimer::Cancel].running);
  EXPECT_EQ(fake::Timers[plat::MainTimer::Cancel].interval, 0u);  // never fires

  ASSERT_EQ(MouseHookEngine(Ev(MUP, {400, 300})), TVerdict::Swallow);
  EXPECT_EQ(WheelState, wsWheel);
  EXPECT_TRUE(WheelCursorHide);
  EXPECT_TRUE(WheelCursorMark);
  // Remembered before the message runs, so the check compares against the window that was under
  // the pointer when wheel mode was entered.
  const plat::Wnd target = fake::WindowUnderPointer;
  WheelAppMessage(APP_WHEEL, WHEEL_ENTER);
  EXPECT_EQ(TargetWnd, target);
  EXPECT_EQ(fake::CursorAlpha, 0);
  EXPECT_FALSE(fake::Timers[plat::MainTimer::Cancel].running);

  // The next event clears the arm mark and, with a hiding cursor mode, shows the anchor window again.
  EXPECT_EQ(MouseHookEngine(Ev(MOVE, {400, 300})), TVerdict::Swallow);
  EXPECT_FALSE(WheelStartMark);
  EXPECT_EQ(fake::CursorAlpha, 1);

  ASSERT_EQ(MouseHookEngine(Ev(LDOWN, {400, 300})), TVerdict::Swallow);
  EXPECT_EQ(WheelState, wsEnding);
  // Only the nudge made by the reset is of interest, so earlier moves are dropped.
  fake::CursorMoves.clear();
  ASSERT_EQ(MouseHookEngine(Ev(LUP, {400, 300})), TVerdict::Swallow);
  EXPECT_EQ(WheelState, wsIdle);
  EXPECT_FALSE(WheelCursorHide);
  EXPECT_FALSE(WheelCursorMark);
  EXPECT_EQ(fake::CursorAlpha, 0);
  // One pixel up and back again, so the pointer ends exactly where it was.
  EXPECT_EQ(fake::CursorMoves, (std::vector<plat::Point>{{400, 299}, {400, 300}}));  // the anchor nudge
}

TEST_F(MouseEngine, StartRequestAfterTheButtonWentUpStartsNoTimer) {
  WheelState = wsPassThrough;
  // A posted request can arrive late. By then the press has been dealt with, and starting the
  // timer would arm wheel mode with no button held.
  WheelAppMessage(APP_WHEEL, WHEEL_START);
  EXPECT_FALSE(fake::Timers[plat::MainTimer::Scroll].running);
  WheelAppMessage(APP_WHEEL, 77);  // unknown codes change nothing
  WheelAppMessage(3, WHEEL_START);
  EXPECT_EQ(WheelState, wsPassThrough);
  WheelAppMessage(APP_WHEEL_RESET, 0);
  WheelAppMessage(APP_WHEEL_RESET, 0);  // safe twice
  EXPECT_EQ(WheelState, wsIdle);
}

TEST_F(MouseEngine, ArmTimeOutTurnsTheHoldIntoAPress) {
  static int hides;
  hides = 0;
  EngineHost.HideCursor = [](bool) { ++hides; };
  WheelState = wsArmed;
  WheelStartMark = true;
  fake::CursorAlpha = 1;
  tmCancelTimer();
  EXPECT_EQ(WheelState, wsPassThrough);
  EXPECT_FALSE(WheelStartMark);
  EXPECT_EQ(fake::CursorAlpha, 0);
  // Only a press is queued, because in wsArmed the button is still down; its real release is yet
  // to come and passes through.
  EXPECT_EQ(Ring(), (std::vector<TInputQueueItem>{{qkWheelPress, 0}}));
  EXPECT_EQ(hides, 1);
}

TEST_F(MouseEngine, IdleResetRevealsTheCursor) {
  Setting.CursorHideTime = 7;
  CursorAutoHidden = true;
  CursorKeyHidden = true;
  fake::CursorAlpha = 2;
  fake::Cursor = {10, 0};
  // The event says x 11, but the nudge below runs around the cursor's own position at x 10.
  MouseHookEngine(Ev(MOVE, {11, 0}));
  EXPECT_EQ(fake::Timers[plat::MainTimer::CursorHide].tag, 7);
  EXPECT_FALSE(CursorAutoHidden);
  EXPECT_FALSE(CursorKeyHidden);
  EXPECT_TRUE(CursorRefresh);
  EXPECT_EQ(fake::CursorAlpha, 0);
  EXPECT_EQ(fake::CursorMoves, (std::vector<plat::Point>{{10, 1}, {10, 0}}));  // at the top edge it nudges down
}

TEST_F(MouseEngine, SuspendHotkeyTogglesThroughTheSaveFields) {
  Setting.WheelButton = 4;
  Setting.ChatChangeMode = 2;
  ToggleHookSuspend();
  EXPECT_EQ(WheelButtonInForce(), 0);
  EXPECT_EQ(ChatModeInForce(), 0);
  EXPECT_EQ(Setting.WheelButton, 4);
  ToggleHookSuspend();
  EXPECT_EQ(WheelButtonInForce(), 4);
  EXPECT_EQ(ChatModeInForce(), 2);
  Setting.WheelButton = 0;
  Setting.ChatChangeMode = 0;
  ToggleHookSuspend();  // both off: nothing to pause
  EXPECT_EQ(WheelButtonInForce(), 0);
  EXPECT_FALSE(HookPaused);
}

}  // namespace
