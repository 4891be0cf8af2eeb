// The form layer: timers, threads with synchronised calls, forms.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <vector>

#include "platform/win32/forms.h"
#include "platform/win32/thread.h"
#include "win_test_util.h"

namespace {

TEST(TimerWin, IntervalEnabledAndTag) {
  int fired = 0;
  TTimer t(0, [&] { ++fired; });
  t.Tag = -1;
  t.SetEnabled(true);  // interval 0 never fires
  PumpFor(120);
  EXPECT_EQ(fired, 0);

  t.SetInterval(20);
  PumpFor(300);
  EXPECT_GE(fired, 3);

  t.SetEnabled(false);
  const int seen = fired;
  PumpFor(150);
  EXPECT_EQ(fired, seen);
  EXPECT_EQ(t.Tag, -1);

  // A timer that disables itself fires exactly once.
  int once = 0;
  TTimer* self = nullptr;
  TTimer single(15, [&] {
    ++once;
    self->SetEnabled(false);
  });
  self = &single;
  single.SetEnabled(true);
  PumpFor(200);
  EXPECT_EQ(once, 1);
}

TEST(TimerWin, ADestroyedTimerNeverFires) {
  int fired = 0;
  {
    TTimer t(10, [&] { ++fired; });
    t.SetEnabled(true);
    Sleep(50);  // WM_TIMER may be pending when the timer goes away
  }
  PumpFor(100);
  EXPECT_EQ(fired, 0);
}

class CountingThread : public TThread {
 public:
  std::atomic<int> calls{0};
  std::vector<DWORD> callerThreads;  // written on the main thread only

 protected:
  void Execute() override {
    while (!Terminated()) {
      Synchronize([this] { callerThreads.push_back(GetCurrentThreadId()); });
      ++calls;
      Sleep(5);
    }
    // One more after the terminate request: the waiting main thread must serve it.
    Synchronize([this] { callerThreads.push_back(GetCurrentThreadId()); });
  }
};

TEST(ThreadWin, SynchronizedCallsRunOnTheMainThread) {
  CountingThread t;
  t.Start();
  PumpFor(200);
  t.Terminate();
  t.WaitFor();
  ASSERT_GE(t.callerThreads.size(), 3u);
  for (DWORD id : t.callerThreads) EXPECT_EQ(id, GetCurrentThreadId());
}

TEST(ThreadWin, WaitingWithoutAMessageLoopServesSynchronizedCalls) {
  // The main thread never pumps: only WaitFor can serve the worker.
  auto* t = new CountingThread;
  t->Start();
  Sleep(50);
  t->Terminate();
  t->WaitFor();
  EXPECT_GE(t->callerThreads.size(), 1u);
  FreeThread(t);
}

// Makes a given number of synchronised calls, each writing into the
// worker's own stack, and records what each saw when its call returned.
class StackCallsThread : public TThread {
 public:
  explicit StackCallsThread(int calls) : calls_(calls) {}
  std::atomic<int> seenDone{0};
  std::atomic<bool> finished{false};

 protected:
  void Execute() override {
    for (int i = 0; i < calls_; ++i) {
      volatile int onStack = 0;
      Synchronize([&onStack] {
        Sleep(2);
        onStack = 1;
      });
      if (onStack == 1) ++seenDone;
    }
    finished = true;
  }

 private:
  int calls_;
};

struct EventMaker {
  static inline std::atomic<int> made{0};
  static inline bool refuse = false;
  static HANDLE Make() {
    ++made;
    return refuse ? nullptr : CreateEventW(nullptr, FALSE, FALSE, nullptr);
  }
};

// A worker calls up to 100 times a second: one event serves all its calls,
// and a worker that cannot have one still waits for each call to run (the
// request points into its stack).
TEST(ThreadWin, SynchronizedCallsShareOneEventAndWaitWithoutOne) {
  HANDLE (*const saved)() = MakeSyncCallEvent;
  MakeSyncCallEvent = EventMaker::Make;
  for (bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "no event" : "event");
    EventMaker::made = 0;
    EventMaker::refuse = refuse;
    StackCallsThread t(100);
    t.Start();
    const DWORD end = GetTickCount() + 20000;
    while (!t.finished && static_cast<LONG>(end - GetTickCount()) > 0) PumpFor(10);
    t.Terminate();
    t.WaitFor();
    EXPECT_EQ(t.seenDone, 100) << "calls returned before the main thread ran them";
    EXPECT_LE(EventMaker::made, 1) << "events made for 100 calls";
  }
  MakeSyncCallEvent = saved;
}

class IdleThread : public TThread {
 protected:
  void Execute() override {
    while (!Terminated()) Sleep(2);
  }
};

TEST(ThreadWin, FreeThreadTerminatesAndWaits) {
  for (int i = 0; i < 20; ++i) {  // also right after the start, before Execute runs
    auto* t = new IdleThread;
    t->Start();
    HANDLE h = nullptr;
    DuplicateHandle(GetCurrentProcess(), t->Handle(), GetCurrentProcess(), &h, SYNCHRONIZE, FALSE, 0);
    FreeThread(t);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
    CloseHandle(h);
  }
}

class LayeredForm : public TForm {
 public:
  LayeredForm() : TForm(L"TMovalyTestForm") {}

 protected:
  void CreateParams(TCreateParams& p) override {
    p.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    p.Width = 10;
    p.Height = 10;
  }
};

class CommandForm : public TForm {
 public:
  CommandForm() : TForm(L"TMovalyCommandTestForm") {}
  int Clicks = 0;

 protected:
  void CreateParams(TCreateParams& p) override {
    p.ExStyle = WS_EX_TOOLWINDOW;
    p.Width = 100;
    p.Height = 40;
  }
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
      ++Clicks;
      return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
  }
};

TEST(FormWin, AClickSentWhileAHookRunsIsHandledAfterTheHookReturns) {
  CommandForm f;
  f.CreateHandle();
  HWND button = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 50, 20, f.Handle(),
                                reinterpret_cast<HMENU>(7), nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  {
    const THookCallScope hook;
    // As another program's click arrives while the hook waits for the next one.
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(f.Clicks, 0) << "the click ran inside the hook call";
  }
  PumpFor(50);
  EXPECT_EQ(f.Clicks, 1) << "the click was lost or doubled";
  SendMessageW(button, BM_CLICK, 0, 0);
  EXPECT_EQ(f.Clicks, 2) << "outside a hook a click runs at once";
}

// Each message of the chain works 2 ms and posts the next, as the slices of
// a long piece of work do; the last one ends the loop.
class ChainForm : public TForm {
 public:
  ChainForm() : TForm(L"TMovalyTestChainForm") {}
  static constexpr UINT kLink = WM_APP + 7;
  int Left = 0;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg != kLink) return TForm::WndProc(msg, wParam, lParam);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 2) {
    }
    if (--Left > 0)
      PostMessageW(Handle(), kLink, 0, 0);
    else
      PostQuitMessage(0);
    return 0;
  }
};

// Under Wine the pointer's moves over the program's windows are read only
// when its loop lets the input in: a chain of messages must not hold them.
TEST(FormWin, AChainOfPostedMessagesStillLetsTheInputIn) {
  ChainForm f;
  f.CreateHandle();
  f.Left = 40;  // at least 80 ms
  const unsigned long long before = TInputCadence::TakeIns;
  PostMessageW(f.Handle(), ChainForm::kLink, 0, 0);
  Application.Run();
  EXPECT_EQ(f.Left, 0);
  // Every 10 ms under Wine, every timer tick (about 16 ms) on Windows.
  EXPECT_GE(TInputCadence::TakeIns - before, 3u) << "the loop ran the whole chain without letting the input in";
  Application.Initialize(Application.Instance());  // the loop's end marked the application ended
}

TEST(FormWin, OpacityBoundsAndClass) {
  LayeredForm f;
  f.CreateHandle();
  ASSERT_NE(f.Handle(), nullptr);
  wchar_t cls[64];
  GetClassNameW(f.Handle(), cls, 64);
  EXPECT_STREQ(cls, L"TMovalyTestForm");
  EXPECT_FALSE(f.Visible());

  f.SetAlphaBlendValue(200);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(f.Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 200);
  EXPECT_EQ(f.AlphaBlendValue(), 200);
  EXPECT_TRUE(GetWindowLongPtrW(f.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);

  f.SetBounds(-5000, -5000, 1, 1);
  const RECT r = f.BoundsRect();
  EXPECT_EQ(r.left, -5000);
  EXPECT_EQ(r.right - r.left, 1);
  f.Show();
  EXPECT_TRUE(f.Visible());
  f.Close();
  EXPECT_FALSE(f.Visible());
}

}  // namespace
