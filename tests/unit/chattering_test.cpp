#include <array>

#include "hook_fixture.h"
#include "hooks/chattering.h"
#include "hooks/input_ring.h"
#include "hooks/motion_control.h"
#include "platform/timers.h"

namespace {

class Chattering : public HookEngineTest {
 protected:
  static std::int32_t& ChangeField(int button) {
    return *std::array<std::int32_t*, 5>{&Setting.ChatChangeBtn1, &Setting.ChatChangeBtn2, &Setting.ChatChangeBtn3,
                                         &Setting.ChatChangeBtn4, &Setting.ChatChangeBtn5}[button];
  }
  static const fake::TimerState& ChatTimer() { return fake::Timers[plat::MainTimer::Chat]; }
};

struct Btn {
  std::uint32_t down, up, xid;
};
// left, right, middle, first X, second X
constexpr std::array<Btn, 5> kBtn = {{{0x201, 0x202, 0}, {0x204, 0x205, 0}, {0x207, 0x208, 0}, {0x20B, 0x20C, 1},
                                      {0x20B, 0x20C, 2}}};

TEST_F(Chattering, RemapReplacementTable) {
  struct Row {
    int button;
    std::int32_t value, press, release;
  };
  const Row rows[] = {
      {0, 2, 0x0008, 0x0010}, {0, 3, 0x0020, 0x0040}, {0, 4, 0x10080, 0x10100}, {0, 5, 0x20080, 0x20100},
      {1, 2, 0x0002, 0x0004}, {1, 3, 0x0020, 0x0040}, {1, 4, 0x10080, 0x10100}, {1, 5, 0x20080, 0x20100},
      {2, 2, 0x0002, 0x0004}, {2, 3, 0x0008, 0x0010}, {2, 4, 0x10080, 0x10100}, {2, 5, 0x20080, 0x20100},
      {3, 2, 0x0002, 0x0004}, {3, 3, 0x0008, 0x0010}, {3, 4, 0x0020, 0x0040},   {3, 5, 0x20080, 0x20100},
      {4, 2, 0x0002, 0x0004}, {4, 3, 0x0008, 0x0010}, {4, 4, 0x0020, 0x0040},   {4, 5, 0x10080, 0x10100},
  };
  Setting.ChatChangeMode = 1;
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "button " << r.button << " value " << r.value);
    DrainRing();
    ChangeField(r.button) = r.value;
    const Btn& b = kBtn[r.button];
    EXPECT_EQ(Hook(b.down, b.xid), TVerdict::Swallow);
    EXPECT_EQ(Hook(b.up, b.xid), TVerdict::Swallow);
    EXPECT_EQ(Ring(), (std::vector<TInputQueueItem>{{qkButton, r.press}, {qkButton, r.release}}));
    ChangeField(r.button) = 0;
  }
}

TEST_F(Chattering, RemapKeepsDisablesAndIgnoresOtherEvents) {
  Setting.ChatChangeMode = 1;
  struct Row {
    std::int32_t value;
    TVerdict verdict;
  };
  for (const Row r : {Row{0, TVerdict::Pass}, Row{1, TVerdict::Swallow}, Row{6, TVerdict::Pass},
                      Row{-1, TVerdict::Pass}}) {
    for (int button = 0; button < 5; ++button) {
      SCOPED_TRACE(::testing::Message() << "button " << button << " value " << r.value);
      ChangeField(button) = r.value;
      EXPECT_EQ(Hook(kBtn[button].down, kBtn[button].xid), r.verdict);
      EXPECT_EQ(Hook(kBtn[button].up, kBtn[button].xid), r.verdict);
      ChangeField(button) = 0;
    }
  }
  EXPECT_TRUE(Ring().empty());
  // Moves, wheel turns and X buttons beyond the second are not buttons of the table.
  Setting.ChatChangeBtn4 = Setting.ChatChangeBtn5 = 2;
  EXPECT_EQ(Hook(XDOWN, 3), TVerdict::Pass);
  EXPECT_EQ(Hook(WHEEL), TVerdict::Pass);
  EXPECT_EQ(MoveTo({130, 100}), TVerdict::Pass);
  EXPECT_TRUE(Ring().empty());
}

// A release always does what its press did, so applications never keep a
// replacement button held when the settings or the mode change mid-click.
TEST_F(Chattering, RemapReleaseFollowsItsPress) {
  Setting.ChatChangeMode = 1;
  Setting.ChatChangeBtn1 = 2;  // left acts as right
  ASSERT_EQ(Hook(LDOWN), TVerdict::Swallow);
  Setting.ChatChangeBtn1 = 0;
  EXPECT_EQ(Hook(LUP), TVerdict::Swallow);
  EXPECT_EQ(Ring(), (std::vector<TInputQueueItem>{{qkButton, 0x8}, {qkButton, 0x10}}));

  // Switched off by the suspend hotkey while the replacement is held.
  DrainRing();
  Setting.ChatChangeBtn1 = 3;
  ASSERT_EQ(Hook(LDOWN), TVerdict::Swallow);
  ToggleHookSuspend();
  ASSERT_EQ(ChatModeInForce(), 0);
  EXPECT_EQ(Hook(LUP), TVerdict::Swallow);
  EXPECT_EQ(Ring(), (std::vector<TInputQueueItem>{{qkButton, 0x20}, {qkButton, 0x40}}));
  // ... and the next left click is the wheel engine's again.
  DrainRing();
  EXPECT_EQ(Hook(LDOWN), TVerdict::Pass);
  EXPECT_EQ(Hook(LUP), TVerdict::Pass);

  // A press that passed before the mode came on lets its release pass too.
  ASSERT_EQ(Hook(LDOWN), TVerdict::Pass);
  ToggleHookSuspend();
  ASSERT_EQ(ChatModeInForce(), 1);
  EXPECT_EQ(Hook(LUP), TVerdict::Pass);

  // A disabled button's release stays swallowed after it is enabled again.
  Setting.ChatChangeBtn2 = 1;
  ASSERT_EQ(Hook(RDOWN), TVerdict::Swallow);
  Setting.ChatChangeBtn2 = 0;
  EXPECT_EQ(Hook(RUP), TVerdict::Swallow);
  EXPECT_TRUE(Ring().empty());
}

// The program's own windows take every button as it is, whatever the
// remap: a left button acting as another could not click "元に戻す".
// Elsewhere, the engaged own-cursor window included, the remap holds; a
// release still does what its press did.
TEST_F(Chattering, RemapLeavesClicksOnTheProgramsOwnWindowsAlone) {
  Setting.ChatChangeMode = 1;
  const plat::Wnd settings = fake::AddWindow(L"TMV_SettingF");
  const plat::Wnd button = fake::AddWindow(L"Button", L"元に戻す", settings);
  fake::CursorWnd = fake::AddWindow(L"TMV_CursorF");
  fake::OwnWindows = {settings, fake::CursorWnd};
  const plat::Point onButton{10, 10}, onCursorWindow{110, 10}, elsewhere{500, 500};
  fake::Placements = {{button, 0, 0, 100, 100}, {fake::CursorWnd, 100, 0, 200, 100}};
  for (int button = 0; button < 2; ++button) {
    for (std::int32_t value = 1; value <= 5; ++value) {
      SCOPED_TRACE(::testing::Message() << "button " << button << " value " << value);
      DrainRing();
      ChangeField(button) = value;
      const Btn& b = kBtn[button];
      EXPECT_EQ(MouseHookEngine(Ev(b.down, onButton)), TVerdict::Pass);
      EXPECT_EQ(MouseHookEngine(Ev(b.up, elsewhere)), TVerdict::Pass);
      EXPECT_TRUE(Ring().empty());
      EXPECT_EQ(MouseHookEngine(Ev(b.down, onCursorWindow)), TVerdict::Swallow);
      EXPECT_EQ(MouseHookEngine(Ev(b.up, onButton)), TVerdict::Swallow);
      EXPECT_EQ(Ring().size(), value == 1 ? 0u : 2u);
      ChangeField(button) = 0;
    }
  }
}

TEST_F(Chattering, DiscardHoldsBackTheReleaseAndDropsBounces) {
  Setting.ChatChangeMode = 2;
  Setting.ChatteringBtn = 0;
  Setting.ChatteringTime = 80;
  UpdateButtonMessages();

  // A clean click: the press at once, the release when the window closes.
  EXPECT_EQ(Hook(LDOWN), TVerdict::Pass);
  EXPECT_EQ(Hook(LUP), TVerdict::Swallow);
  EXPECT_TRUE(ChatReleasePending);
  EXPECT_TRUE(ChatTimer().running);
  EXPECT_EQ(ChatTimer().interval, 80u);
  EXPECT_TRUE(Ring().empty());
  tmChatTimer();
  EXPECT_FALSE(ChatTimer().running);
  EXPECT_FALSE(ChatReleasePending);
  EXPECT_EQ(Ring(), (std::vector<TInputQueueItem>{{qkButton, 0x4}}));
  tmChatTimer();  // a late tick delivers nothing twice
  EXPECT_EQ(Ring().size(), 1u);

  // Bounces (and a double click inside the window): one uninterrupted press,
  // the window restarted by each release.
  DrainRing();
  EXPECT_EQ(Hook(LDOWN), TVerdict::Pass);
  for (int bounce = 0; bounce < 3; ++bounce) {
    const unsigned starts = ChatTimer().starts;
    EXPECT_EQ(Hook(LUP), TVerdict::Swallow);
    EXPECT_EQ(ChatTimer().starts, starts + 1);
    EXPECT_EQ(Hook(LDOWN), TVerdict::Swallow);
    EXPECT_FALSE(ChatTimer().running);
    EXPECT_FALSE(ChatReleasePending);
  }
  EXPECT_EQ(Hook(LUP), TVerdict::Swallow);
  EXPECT_TRUE(Ring().empty());
  tmChatTimer();
  EXPECT_EQ(Ring(), (std::vector<TInputQueueItem>{{qkButton, 0x4}}));

  // Every other button, moves and wheel turns pass untouched, pending or not.
  DrainRing();
  EXPECT_EQ(Hook(LUP), TVerdict::Swallow);
  for (std::uint32_t m : {RDOWN, RUP, MDOWN, MUP, WHEEL}) EXPECT_EQ(Hook(m), TVerdict::Pass) << m;
  EXPECT_EQ(Hook(XDOWN, 1), TVerdict::Pass);
  EXPECT_EQ(MoveTo({120, 100}), TVerdict::Pass);
  EXPECT_TRUE(ChatReleasePending);
}

TEST_F(Chattering, DiscardWatchesOnlyTheChosenButton) {
  Setting.ChatChangeMode = 2;
  Setting.ChatteringTime = 100;
  for (int chosen = 0; chosen < 5; ++chosen) {
    Setting.ChatteringBtn = chosen;
    UpdateButtonMessages();
    for (int b = 0; b < 5; ++b) {
      SCOPED_TRACE(::testing::Message() << "chosen " << chosen << " button " << b);
      DrainRing();
      EXPECT_EQ(Hook(kBtn[b].down, kBtn[b].xid), TVerdict::Pass);
      EXPECT_EQ(Hook(kBtn[b].up, kBtn[b].xid), b == chosen ? TVerdict::Swallow : TVerdict::Pass);
      tmChatTimer();
      if (b == chosen)
        EXPECT_EQ(Ring(), (std::vector<TInputQueueItem>{{qkButton, std::array{0x4, 0x10, 0x40, 0x10100, 0x20100}[b]}}));
      else
        EXPECT_TRUE(Ring().empty());
    }
  }
}

// A second click just after the window closed must not overtake the late
// release still waiting in the ring, or applications would lose that click.
TEST_F(Chattering, DiscardKeepsAPressBehindTheLateRelease) {
  Setting.ChatChangeMode = 2;
  Setting.ChatteringBtn = 3;
  UpdateButtonMessages();
  ASSERT_EQ(Hook(XDOWN, 1), TVerdict::Pass);
  ASSERT_EQ(Hook(XUP, 1), TVerdict::Swallow);
  tmChatTimer();
  EXPECT_EQ(Hook(XDOWN, 2), TVerdict::Pass);  // another button is not held back
  EXPECT_EQ(Hook(XDOWN, 1), TVerdict::Swallow);
  EXPECT_EQ(Hook(XUP, 1), TVerdict::Swallow);
  tmChatTimer();
  EXPECT_EQ(Ring(), (std::vector<TInputQueueItem>{{qkButton, 0x10100}, {qkButton, 0x10080}, {qkButton, 0x10100}}));
  DrainRing();
  EXPECT_EQ(Hook(XDOWN, 1), TVerdict::Pass);
}

// The held-back release belongs to the button that went up, even when the
// watched button is changed inside the window.
TEST_F(Chattering, DiscardDeliversTheButtonThatWentUp) {
  Setting.ChatChangeMode = 2;
  Setting.ChatteringBtn = 1;
  UpdateButtonMessages();
  ASSERT_EQ(Hook(RDOWN), TVerdict::Pass);
  ASSERT_EQ(Hook(RUP), TVerdict::Swallow);
  Setting.ChatteringBtn = 2;
  UpdateButtonMessages();
  EXPECT_EQ(Hook(MDOWN), TVerdict::Pass);  // not a bounce of the right button
  tmChatTimer();
  EXPECT_EQ(Ring(), (std::vector<TInputQueueItem>{{qkButton, 0x10}}));

  // The window still closes after the mode is switched off.
  DrainRing();
  ASSERT_EQ(Hook(MUP), TVerdict::Swallow);
  ToggleHookSuspend();
  tmChatTimer();
  EXPECT_EQ(Ring(), (std::vector<TInputQueueItem>{{qkButton, 0x40}}));
}

TEST_F(Chattering, EitherModeSwitchesOffWheelModeAndMotionControl) {
  Setting.WheelButton = 3;
  Setting.CursorSlowDown = 6;
  Setting.CursorAjustKey = 7;
  Setting.CursorCrossLine = 8;
  Setting.ChatteringBtn = 0;
  UpdateButtonMessages();
  for (std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Setting.ChatChangeMode = mode;
    CursorSlowToggle = CursorAjustToggle = CrossLineToggle = true;
    CursorKeyHidden = true;
    EXPECT_EQ(MoveTo({140, 117}), TVerdict::Pass);  // neither slowed nor straightened
    EXPECT_FALSE(CursorSlowToggle);
    EXPECT_FALSE(CursorAjustToggle);
    EXPECT_TRUE(CrossLineToggle);  // the cross line is not the filter's business
    EXPECT_TRUE(CursorKeyHidden);  // no idle reset either
    EXPECT_EQ(Hook(MDOWN), TVerdict::Pass);
    EXPECT_EQ(WheelState, wsIdle);
    EXPECT_EQ(Hook(MUP), TVerdict::Pass);
    EXPECT_TRUE(fake::Messages.empty());
  }
}

}  // namespace
