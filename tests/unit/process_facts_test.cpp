// Windows of processes the system shields from our input, and entries that
// match a program's file name: both ask the system once per process.
#include <gtest/gtest.h>

#include "fake_process.h"
#include "hook_fixture.h"
#include "hooks/process_facts.h"
#include "hooks/scroll_delivery.h"
#include "hooks/wheel_machine.h"

namespace {

constexpr plat::ProcessId kPlain = 10, kElevated = 20, kOther = 30;

class ProcessFacts : public HookEngineTest {
 protected:
  void SetUp() override {
    HookEngineTest::SetUp();
    // The engine's reset let go of an earlier test's processes: not ours to count.
    fake::ProcessForgets.clear();
    Setting.WheelButton = 3;  // middle
    UpdateButtonMessages();
    fake::Processes[kPlain] = {false, L"notepad.exe"};
    fake::Processes[kElevated] = {true, L"taskmgr.exe"};
    fake::Processes[kOther] = {false, L"WordPad.exe"};
    fake::WindowProcess[fake::WindowUnderPointer] = kPlain;
    fake::CursorWnd = fake::AddWindow(L"TMV_CursorF");
    fake::OwnWindows.insert(fake::CursorWnd);
  }
  plat::Wnd WindowOf(plat::ProcessId pid, const wchar_t* cls = L"Target") {
    const plat::Wnd w = fake::AddWindow(cls);
    fake::WindowProcess[w] = pid;
    return w;
  }
  static int Notices() {
    int n = 0;
    for (const fake::Message& m : fake::Messages)
      if (m.wnd == MainWndHandle && m.msg == WM_APP_ && m.wParam == APP_NOTICE && m.lParam == NOTICE_UNREACHABLE &&
          !m.sent)
        ++n;
    return n;
  }
};

TEST(FileNameKinds, MatchAsFileNamesDo) {
  struct Case { int mode; const wchar_t* name; const wchar_t* file; bool match; };
  const Case cases[] = {
      {5, L"notepad.exe", L"notepad.exe", true},   {5, L"NOTEPAD.EXE", L"Notepad.exe", true},
      {5, L"notepad", L"notepad.exe", false},      {5, L"notepad.exe", L"notepad.exe.bak", false},
      {5, L"\u00C9dit.exe", L"\u00E9dit.exe", true},  // beyond ASCII, as the file system folds
      {5, L"\u0411.exe", L"\u0431.exe", true},      {5, L"\uFF21.exe", L"\uFF41.exe", true},
      {5, L"", L"", false},                         {6, L"pad", L"WordPad.exe", true},
      {6, L"PAD.E", L"notepad.exe", true},          {6, L"word", L"notepad.exe", false},
      {6, L"", L"notepad.exe", false},              {6, L"notepad.exe!", L"notepad.exe", false},
      {4, L"notepad.exe", L"notepad.exe", false},   {7, L"notepad.exe", L"notepad.exe", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DiscNameMatches(c.mode, c.name, c.file), c.match)
        << c.mode << " " << testing::PrintToString(std::wstring(c.name)) << " "
        << testing::PrintToString(std::wstring(c.file));
}

TEST_F(ProcessFacts, FileEntriesResolveByTheWindowsProgram) {
  const plat::Wnd frame = WindowOf(kOther, L"WordPadClass");
  const plat::Wnd edit = WindowOf(kOther, L"RICHEDIT50W");
  fake::Windows[edit].parent = frame;
  const plat::Wnd foreignChild = WindowOf(kPlain, L"Edit");  // another process's window inside the frame
  fake::Windows[foreignChild].parent = frame;
  Setting.WheelMethodV = Setting.WheelMethodH = smWheel;
  struct Case { const char* what; plat::Wnd under; std::vector<TACFAppList> entries; int v, h; };
  const Case cases[] = {
      {"exact, any case", edit, {{L"a", 5, L"wordpad.EXE", 1, 2}}, 1, 2},
      {"contains", edit, {{L"a", 6, L"pad.", 2, 1}}, 2, 1},
      {"another program's name", edit, {{L"a", 5, L"notepad.exe", 1, 1}}, 0, 0},
      {"the child's own program first", foreignChild, {{L"a", 5, L"wordpad.exe", 2, 2}, {L"b", 5, L"notepad.exe", 1, 0}}, 1, 0},
      {"the parent's program when the child's matches nothing", foreignChild, {{L"a", 5, L"wordpad.exe", 1, 1}}, 1, 1},
      {"an older copy's reading (4) never matches", edit, {{L"a", 4, L"wordpad.exe", 1, 1}}, 0, 0},
      {"a process without a readable name", WindowOf(kElevated + 1), {{L"a", 6, L"e", 1, 1}}, 0, 0},
  };
  for (const Case& c : cases) {
    Setting.WheelAppList.assign(1, TACFAppList{});
    Setting.WheelAppList.insert(Setting.WheelAppList.end(), c.entries.begin(), c.entries.end());
    fake::WindowUnderPointer = c.under;
    ResolveScrollMethod(5, 5);
    EXPECT_EQ(ScrollMethodV, c.v) << c.what;
    EXPECT_EQ(ScrollMethodH, c.h) << c.what;
  }
}

// The old rules map what they do not know to 4; the new kinds then match
// nothing, so an older copy scrolls those windows with its defaults.
TEST_F(ProcessFacts, OldReaderRulesReadTheNewKindsAsNeverMatching) {
  const auto oldRule = [](TACFAppList e) {
    if (e.DiscMode < 0 || e.DiscMode > 4) e.DiscMode = 4;
    return e;
  };
  Setting.WheelMethodV = Setting.WheelMethodH = smWheel;
  for (const wchar_t* line : {L"Pad\t5\tnotepad.exe\t1\t1", L"Pad\t6\tnotepad\t1\t1"}) {
    const TACFAppList now = ParseAppListEntry(line);
    Setting.WheelAppList = {TACFAppList{}, now};
    ResolveScrollMethod(5, 5);
    EXPECT_EQ(ScrollMethodV, smScrollBar) << testing::PrintToString(std::wstring(line));
    Setting.WheelAppList = {TACFAppList{}, oldRule(now)};
    ResolveScrollMethod(5, 5);
    EXPECT_EQ(ScrollMethodV, smWheel) << testing::PrintToString(std::wstring(line));
  }
}

TEST_F(ProcessFacts, TheSystemIsAskedOncePerProcess) {
  const plat::Wnd second = WindowOf(kPlain);
  Setting.WheelAppList = {TACFAppList{}, {L"a", 5, L"nothing.exe", 1, 1}};
  for (int i = 0; i < 3; ++i)
    for (plat::Wnd w : {fake::WindowUnderPointer, second}) {
      fake::Placements = {{w, 0, 0, 50, 50}};
      ResolveScrollMethod(5, 5);
      PressTargetUnreachable({5, 5});
    }
  EXPECT_EQ(fake::ProcessQueries, (std::map<plat::ProcessId, int>{{kPlain, 1}}));

  // Class and caption entries never ask.
  Setting.WheelAppList = {TACFAppList{}, {L"a", 0, L"Target", 1, 1}};
  fake::Placements = {{WindowOf(kOther), 0, 0, 50, 50}};
  ResolveScrollMethod(5, 5);
  EXPECT_EQ(fake::ProcessQueries.count(kOther), 0u);

  // Past the table's room the process unseen longest is let go, and asked
  // again when it comes back.
  for (plat::ProcessId pid = 100; pid < 132; ++pid) FactsOfProcess(pid);
  EXPECT_EQ(fake::ProcessForgets[kPlain], 1);
  FactsOfProcess(kPlain);
  EXPECT_EQ(fake::ProcessQueries[kPlain], 2);
  EXPECT_EQ(FactsOfProcess(0), nullptr);
}

// In every state a wheel-button press can reach, a press over a shielded
// window goes on untouched and starts nothing; wheel mode under way or a
// replay's tail ends quietly.
TEST_F(ProcessFacts, APressOverAShieldedWindowPassesInEveryState) {
  struct Case { const char* what; std::int32_t state; void (*setup)(); std::int32_t after; };
  const Case cases[] = {
      {"idle", wsIdle, [] {}, wsIdle},
      {"idle, the ring still busy", wsIdle, [] { QueueInput(qkButton, 0x10); }, wsIdle},
      {"idle, over the cover window", wsIdle, [] { fake::CursorAlpha = plat::cwCover; }, wsIdle},
      {"waiting for the start", wsWaitStart, [] {}, wsWaitStart},
      {"armed", wsArmed, [] {}, wsArmed},
      {"wheel mode", wsWheel, [] {}, wsIdle},
      {"ending", wsEnding, [] { Wheel.EndingButton = codes::mbLeft; }, wsEnding},
      {"cancelled, its replay pending", wsCancelled, [] { QueueInput(qkWheelPress, 0); }, wsCancelled},
      {"pass-through", wsPassThrough, [] { QueueInput(qkWheelClick, 1); }, wsIdle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const plat::Wnd shielded = WindowOf(kElevated);
    fake::WindowUnderPointer = shielded;
    // The cursor window over the application: found only while engaged.
    fake::Placements = {{fake::CursorWnd, 90, 90, 110, 110}};
    WheelState = c.state;
    c.setup();
    const std::vector<TInputQueueItem> ring = Ring();
    fake::Messages.clear();
    EXPECT_EQ(Hook(MDOWN), TVerdict::Pass);
    EXPECT_EQ(WheelState, c.after);
    EXPECT_EQ(Ring(), ring);
    EXPECT_FALSE(plat::TimerRunning(plat::MainTimer::Scroll));
    for (const fake::Message& m : fake::Messages)
      EXPECT_TRUE(m.msg == WM_APP_ && m.wParam == APP_NOTICE) << m.msg << " " << m.wParam << "/" << m.lParam;
    EXPECT_EQ(Notices(), 1);
  }
}

TEST_F(ProcessFacts, ReachableWindowsStartWheelModeAndTheNoticeComesOnce) {
  // The same press over a window of our own rights starts wheel mode.
  EXPECT_EQ(Hook(MDOWN), TVerdict::Swallow);
  EXPECT_EQ(WheelState, wsWaitStart);
  EXPECT_EQ(Notices(), 0);

  SetUp();
  fake::WindowUnderPointer = WindowOf(kElevated);
  const plat::Wnd another = WindowOf(kElevated + 5);
  fake::Processes[kElevated + 5] = {true, L"cmd.exe"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Hook(MDOWN), TVerdict::Pass);
    EXPECT_EQ(Hook(MUP), TVerdict::Pass);
    fake::WindowUnderPointer = another;
  }
  EXPECT_EQ(Notices(), 1);
  EXPECT_EQ(WheelState, wsIdle);

  // A suspended wheel button asks nothing: the press is no wheel press then.
  SetUp();
  Setting.WheelButton = 0;
  fake::WindowUnderPointer = WindowOf(kElevated);
  EXPECT_EQ(Hook(MDOWN), TVerdict::Pass);
  EXPECT_TRUE(fake::ProcessQueries.empty());
  EXPECT_EQ(Notices(), 0);
}

}  // namespace
