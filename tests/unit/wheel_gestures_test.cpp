// Whole gestures through the engine inside a simulated system: what the
// user does, and what the application ends up seeing. Each case here once
// lost or held a button, or left a window in the user's way.
#include <gtest/gtest.h>

#include "engine_world.h"
#include "hooks/scroll_delivery.h"
#include "hooks/wheel_machine.h"
#include "overlays/logic/cursor_state.h"
#include "ring_items.h"

namespace {

using codes::mbLeft;
using codes::mbMiddle;
using codes::mbRight;
using Log = std::vector<std::string>;

class WheelGestures : public ::testing::Test, public EngineWorld {
 protected:
  void SetUp() override { Start(); }
  // Every notch the application saw, added up.
  int WheelTotal() const {
    int total = 0;
    for (const auto& line : appLog)
      if (line.rfind("wheel ", 0) == 0) total += std::stoi(line.substr(6));
    return total;
  }
  Log Buttons() const {
    Log out;
    for (const auto& line : appLog)
      if (line.find("wheel") == std::string::npos) out.push_back(line);
    return out;
  }
};

// Suspend, a Control Panel change while suspended, resume: wheel mode works
// again exactly as before.
TEST_F(WheelGestures, ResumeAfterAControlPanelRefreshBringsWheelModeBack) {
  ToggleHookSuspend();
  fake::Registry[L"Control Panel\\Mouse"] = {{L"SwapMouseButtons", L"0"}};
  ReadSystemMouseParams();  // what the refresh timer runs
  ToggleHookSuspend();
  EXPECT_EQ(Setting.WheelButton, 3);
  EnterWheelMode();
  MoveBy(0, -25);
  Settle();
  EXPECT_EQ(appLog, (Log{"wheel +120"}));
}

// Two windows side by side: the scroll goes to the one under the anchor and
// stays there while the hand moves on over the other one in wheel mode.
TEST_F(WheelGestures, TheTargetIsTheWindowUnderTheAnchorAndStaysThere) {
  for (const bool startLeft : {true, false}) {
    Start();
    const plat::Wnd left = fake::AddWindow(L"Left"), right = fake::AddWindow(L"Right");
    fake::Placements = {{left, 0, 0, 400, 1000}, {right, 400, 0, 1000, 1000}};
    Setting.WheelMethodV = Setting.WheelMethodH = smScrollBar;  // scroll-bar messages name their window
    WheelScrollLines = WheelScrollChars = 3;
    const plat::Wnd under = startLeft ? left : right;
    MoveBy(startLeft ? -200 : 100, 0);
    const plat::Point anchor = fake::Cursor;
    EnterWheelMode();
    EXPECT_EQ(TargetWnd, under);
    const std::size_t before = fake::Messages.size();
    const int across = startLeft ? 250 : -250;  // from the anchor onto the other window
    for (int i = 0; i < 5; ++i) MoveBy(across, -30);
    RunLoop();  // the steps run on the main window's message
    EXPECT_EQ(fake::Cursor, anchor);
    EXPECT_EQ(TargetWnd, under);
    int scrolls = 0;
    for (std::size_t i = before; i < fake::Messages.size(); ++i) {
      const fake::Message& m = fake::Messages[i];
      if (m.msg != codes::kVScroll && m.msg != codes::kHScroll) continue;
      ++scrolls;
      EXPECT_EQ(m.wnd, under) << (startLeft ? "left" : "right");
    }
    EXPECT_GT(scrolls, 0);
    Click(WheelButton());
    Settle();
    EXPECT_EQ(WheelState, wsIdle);
    EXPECT_TRUE(problems.empty());
  }
}

// A scrolling move's steps run on the main window's message after the hook,
// not in it; whatever the hook sees next still comes after them, as the
// user made it: a click on the notches' heels must not overtake them.
TEST_F(WheelGestures, ScrollStepsRunAfterTheHookButBeforeTheNextEvent) {
  for (const bool loopFirst : {true, false}) {
    SCOPED_TRACE(loopFirst ? "the message came first" : "the click came first");
    Start();
    Setting.WheelRelease = true;  // the click goes to the application
    EnterWheelMode();
    const std::size_t posted = fake::Messages.size();
    EXPECT_EQ(MoveBy(0, -50), TVerdict::Swallow);
    EXPECT_TRUE(PendingRingItems().empty()) << "the hook itself scrolled";
    ASSERT_EQ(fake::Messages.size(), posted + 1);
    EXPECT_EQ(fake::Messages.back(), (fake::Message{kMain, WM_APP_, APP_WHEEL_STEPS, 0, false}));
    if (loopFirst) {
      RunLoop();
      EXPECT_EQ(PendingRingItems(), (std::vector<TInputQueueItem>{{qkWheel, 240}}));
    }
    Click(mbLeft);
    Settle();
    EXPECT_EQ(appLog, (Log{"wheel +120", "wheel +120", "L down", "L up"}));
    EXPECT_TRUE(problems.empty());
  }
}

// Nothing of a scrolling move's work that asks the system (where the pointer
// is, the arm mark's nudge of it) runs in the hook: the nudge and the steps
// of every move wait, in order, for the main window's one message, or, when
// the hook was called from the program's own loop, for that loop right after
// the call (no message at all).
TEST_F(WheelGestures, ScrollingMovesLeaveTheNudgeAndTheirStepsForAfterTheHook) {
  for (const bool ownLoop : {false, true}) {
    SCOPED_TRACE(ownLoop ? "called from the program's own loop" : "called from another loop");
    Start();
    EnterWheelMode();
    ASSERT_TRUE(WheelStartMark) << "the first event in wheel mode must drop the arm mark";
    const plat::Point anchor = fake::Cursor;
    const std::size_t posted = fake::Messages.size();
    fake::LoopTakesIn = ownLoop;
    EXPECT_EQ(MoveBy(0, -25), TVerdict::Swallow);
    EXPECT_EQ(MoveBy(0, -50), TVerdict::Swallow);
    fake::LoopTakesIn = false;
    EXPECT_TRUE(fake::CursorMoves.empty()) << "the nudge ran in the hook";
    EXPECT_TRUE(PendingRingItems().empty()) << "a move's hook ran a step";
    EXPECT_EQ(fake::Messages.size(), posted + (ownLoop ? 0 : 1));
    if (ownLoop) {
      RunEngineWork();  // the loop, on its way out of that call
    } else {
      RunLoop();
    }
    EXPECT_EQ(fake::CursorMoves, (std::vector<plat::Point>{{anchor.x, anchor.y - 1}, anchor}));
    EXPECT_EQ(PendingRingItems(), (std::vector<TInputQueueItem>{{qkWheel, 120}, {qkWheel, 240}}));
    Settle();
    EXPECT_EQ(WheelTotal(), 360);
    EXPECT_TRUE(problems.empty());
  }
}

// When the message for them cannot be posted, nothing else would come for
// the nudge and the steps: they run before the hook call returns, in order.
TEST_F(WheelGestures, WithoutItsMessageAMovesWorkRunsBeforeTheHookReturns) {
  Start();
  EnterWheelMode();
  const plat::Point anchor = fake::Cursor;
  fake::PostFails = true;
  EXPECT_EQ(MoveBy(0, -25), TVerdict::Swallow);
  EXPECT_EQ(fake::CursorMoves, (std::vector<plat::Point>{{anchor.x, anchor.y - 1}, anchor}));
  EXPECT_EQ(PendingRingItems(), (std::vector<TInputQueueItem>{{qkWheel, 120}}));
  EXPECT_EQ(MoveBy(0, -50), TVerdict::Swallow);
  EXPECT_EQ(PendingRingItems(), (std::vector<TInputQueueItem>{{qkWheel, 120}, {qkWheel, 240}}));
  fake::PostFails = false;
  Settle();
  EXPECT_EQ(WheelTotal(), 360);
  EXPECT_TRUE(problems.empty());
}

// At one pixel a notch, fast scrolling fills the ring between two sender
// passes; clicks made meanwhile (Release on) must reach the application
// whole, and no notch may be lost, only delayed.
TEST_F(WheelGestures, FastScrollingNeverLosesAClickOrANotch) {
  Setting.WheelRelease = true;
  Setting.WheelVertical = 1;
  EnterWheelMode();
  int moved = 0;
  for (int pass = 0; pass < 20; ++pass) {
    for (int ms = 0; ms < 30; ++ms) {  // a 1000 Hz mouse, 3 pixels a millisecond
      MoveBy(0, -3);
      moved += 3;
      if (pass % 4 == 1 && ms == 10) Press(mbLeft);
      if (pass % 4 == 1 && ms == 20) Release(mbLeft);
    }
    RunLoop();
    SenderPassAndReplay();
  }
  for (int i = 0; i < 200 && WheelAccV != 0; ++i) {
    MoveBy(0, 0);  // the leftover steps go out with the next moves
    Settle();
  }
  Settle();
  EXPECT_EQ(QueueDropped, 0u);
  EXPECT_EQ(Buttons(), (Log{"L down", "L up", "L down", "L up", "L down", "L up", "L down", "L up", "L down",
                            "L up"}));
  EXPECT_EQ(WheelTotal(), moved * 120);
  EXPECT_GT(Ring.Deferred, 0u) << "the ring never filled: the case does not test what it says";
  EXPECT_TRUE(problems.empty());
}

// The sender falls behind (it injects notches one by one while the user
// scrolls on): clicks queue up behind the notches. As many clicks as the
// reserve holds all arrive, in order; beyond that the ring is full, and a
// click must still reach the application whole or not at all: a press that
// waits in the ring keeps room for its release, and a press never overtakes
// an earlier event of its own button.
TEST_F(WheelGestures, ClicksWhileTheSenderLagsStayWhole) {
  struct Case {
    const char* name;
    int clicks;
    int clicksPerPass;  // 0: no pass at all until the user stops
  };
  const Case cases[] = {
      {"as many clicks as the reserve holds", ButtonReserve / 2, 0},
      {"more: one pass for every two clicks, which can leave one slot free", ButtonReserve + 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Setting.WheelRelease = true;
    Setting.WheelVertical = 1;
    EnterWheelMode();
    int moved = 0;
    Log expected;
    for (int i = 0; i < c.clicks; ++i) {
      for (int m = 0; m < 10; ++m) {
        MoveBy(0, -3);
        moved += 3;
      }
      const codes::TButton b = i % 3 == 1 ? mbRight : mbLeft;
      Click(b);
      expected.push_back(b == mbLeft ? "L down" : "R down");
      expected.push_back(b == mbLeft ? "L up" : "R up");
      if (c.clicksPerPass != 0 && i % c.clicksPerPass == 1) SenderPassAndReplay();
    }
    for (int i = 0; i < 400 && WheelAccV != 0; ++i) {
      MoveBy(0, 0);
      Settle();
    }
    Settle();
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    EXPECT_EQ(WheelTotal(), moved * 120);
    if (c.clicksPerPass == 0) {
      EXPECT_EQ(Buttons(), expected);
      EXPECT_EQ(QueueDropped, 0u);
    } else {
      EXPECT_GT(QueueDropped, 0u) << "the ring never filled with clicks: the case does not test what it says";
    }
  }
}

// Left-handed users: every replayed press and its release are the same
// logical button, whichever path replays them.
TEST_F(WheelGestures, SwappedButtonsReplayPressAndReleaseAsOneButton) {
  struct Case {
    const char* name;
    std::int32_t wheelButton;
    void (*gesture)(WheelGestures&);
    Log expected;
  };
  const Case cases[] = {
      {"a quick click of the wheel button", 1, [](WheelGestures& w) { w.Click(mbLeft); }, {"L down", "L up"}},
      {"another button while waiting: the pair, then the guard holds the releases", 1,
       [](WheelGestures& w) {
         w.Press(mbLeft);
         w.Press(mbRight);
         w.Release(mbLeft);
         w.Release(mbRight);
       },
       {"L down", "R down", "L up", "R up"}},
      {"the wheel button moved before arming: a drag", 1,
       [](WheelGestures& w) {
         w.Press(mbLeft);
         w.MoveBy(5, 0);
         w.Release(mbLeft);
       },
       {"L down", "L up"}},
      {"a click through wheel mode with Release on", 3,
       [](WheelGestures& w) {
         Setting.WheelRelease = true;
         w.EnterWheelMode();
         w.MoveBy(0, -30);
         w.Click(mbRight);
         w.Click(mbMiddle);
       },
       {"R down", "R up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.wheelButton, /*swapped=*/true);
    c.gesture(*this);
    Settle();
    EXPECT_EQ(Buttons(), c.expected);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(app, (std::array<bool, 5>{}));
  }
}

// A click through the engaged anchor window in wheel mode: the window
// stands aside for the press and comes back only after the release has
// gone by, so both reach the application under it.
TEST_F(WheelGestures, AClickThroughTheAnchorWindowKeepsItsRelease) {
  Setting.WheelRelease = true;
  Setting.WheelCursorMode = 3;  // hidden: the anchor window carries the blank cursor
  fake::Cursors.pointer = 0x9999;  // an application's own cursor
  EnterWheelMode();
  MoveBy(0, 0);  // the first event in wheel mode shows the anchor window
  ASSERT_EQ(fake::CursorAlpha, plat::cwAnchor);

  // Released while the press still waits in the ring: both are injected.
  Press(mbLeft);
  EXPECT_EQ(fake::CursorAlpha, plat::cwParked);
  Release(mbLeft);
  EXPECT_EQ(fake::CursorAlpha, plat::cwParked);
  SenderPassAndReplay();  // the press goes in
  EXPECT_EQ(fake::CursorAlpha, plat::cwParked);
  SenderPassAndReplay();  // the release goes in; the window is still aside
  EXPECT_EQ(fake::CursorAlpha, plat::cwParked);
  MoveBy(0, 0);  // the release has gone by
  EXPECT_EQ(fake::CursorAlpha, plat::cwAnchor);

  // Released after the press went in: the release passes at once.
  Press(mbLeft);
  SenderPassAndReplay();
  EXPECT_EQ(Release(mbLeft), TVerdict::Pass);
  EXPECT_EQ(fake::CursorAlpha, plat::cwParked);
  MoveBy(0, 0);
  EXPECT_EQ(fake::CursorAlpha, plat::cwAnchor);
  EXPECT_EQ(Buttons(), (Log{"L down", "L up", "L down", "L up"}));

  // A button held since before wheel mode, let go meanwhile, does not bring
  // the window back before the click's own release.
  Click(mbMiddle);  // ends wheel mode
  Settle();
  Press(mbRight);
  EnterWheelMode();
  MoveBy(0, 0);
  ASSERT_EQ(fake::CursorAlpha, plat::cwAnchor);
  Press(mbLeft);
  SenderPassAndReplay();
  Release(mbRight);
  MoveBy(0, 0);
  EXPECT_EQ(fake::CursorAlpha, plat::cwParked);
  Release(mbLeft);
  MoveBy(0, 0);
  EXPECT_EQ(fake::CursorAlpha, plat::cwAnchor);
  EXPECT_TRUE(problems.empty());
}

// A double click through the anchor window, its second press coming while
// the first click's release still waits to be injected (the window is
// aside already): the window comes back after the second release, and the
// application sees both clicks in order.
TEST_F(WheelGestures, AFastDoubleClickThroughTheAnchorWindowBringsItBack) {
  struct Case {
    const char* name;
    int passesBeforeSecondPress;  // sender passes between the first release and the second press
  };
  for (const Case c : {Case{"both of the first click still in the ring", 0},
                       Case{"the first press in, its release still in the ring", 1}}) {
    SCOPED_TRACE(c.name);
    Start();
    Setting.WheelRelease = true;
    Setting.WheelCursorMode = 3;
    fake::Cursors.pointer = 0x9999;  // an application's own cursor
    EnterWheelMode();
    MoveBy(0, 0);
    ASSERT_EQ(fake::CursorAlpha, plat::cwAnchor);
    Press(mbLeft);
    Release(mbLeft);
    for (int i = 0; i < c.passesBeforeSecondPress; ++i) SenderPassAndReplay();
    Press(mbLeft);
    Release(mbLeft);
    EXPECT_EQ(fake::CursorAlpha, plat::cwParked);
    Settle();
    MoveBy(0, 0);
    EXPECT_EQ(fake::CursorAlpha, plat::cwAnchor) << "the anchor window stayed hidden";
    EXPECT_EQ(Buttons(), (Log{"L down", "L up", "L down", "L up"}));
    EXPECT_EQ(WheelState, wsWheel);
    EXPECT_TRUE(problems.empty());
  }
}

// Wheel mode given up over a scroll-bar-like target: the anchor window must
// not stay under the pointer, hit-testable, once the engine is idle.
TEST_F(WheelGestures, AnAbandonedEntryLeavesNoWindowInTheWay) {
  Setting.WheelCursorMode = 3;
  fake::Cursors.pointer = 0x9999;
  const plat::Wnd box = fake::AddWindow(L"TScrollBox");
  fake::WindowUnderPointer = fake::AddWindow(L"Inner", L"", box);
  PressWheelButton();
  HoldUntilArmed();
  ASSERT_EQ(fake::CursorAlpha, plat::cwAnchor);
  Release(WheelButton());
  RunLoop();  // the entry finds the scroll box and gives the click back
  ASSERT_EQ(WheelState, wsPassThrough);
  for (int i = 0; i < 5; ++i) {
    MoveBy(1, 0);
    EXPECT_EQ(fake::CursorAlpha, plat::cwParked) << "move " << i;
    Settle();
    EXPECT_EQ(fake::CursorAlpha, plat::cwParked) << "settled " << i;
  }
  EXPECT_EQ(WheelState, wsIdle);
  EXPECT_EQ(Buttons(), (Log{"M down", "M up"}));
}

}  // namespace

namespace {

// The trace hook sees every transition of one wheel cycle, with its cause.
TEST_F(WheelGestures, TraceSeesEveryTransitionOfACycle) {
  static std::vector<std::string> trace;
  trace.clear();
  WheelTraceProc = [](TWheelState from, TWheelEvent why, TWheelState to) {
    trace.push_back(std::to_string(from) + " " + WheelEventName(why) + " " + std::to_string(to));
  };
  EnterWheelMode();
  MoveBy(0, -25);
  Click(mbLeft);
  Settle();
  WheelTraceProc = nullptr;
  EXPECT_EQ(trace, (Log{"0 WheelPress 1", "1 StartTimeout 2", "2 WheelRelease 3", "3 OtherPress 4", "4 Reset 0"}));
  EXPECT_EQ(Buttons(), Log{});  // the ending click belongs to the program
  EXPECT_EQ(WheelImpossibleEvents, 0u);
}

}  // namespace
