// The cursor tracker's thread wakes for a reason: pointer input, a cursor
// shape change, a settings change; with nothing on it does not look at all,
// and it ends promptly. The real thread, windows and cursor set; a
// low-level hook of the test's own does what the program's adapter does
// (TrackerWake.RaiseInput) for the moves it sees. The bounds are deadlines of
// behaviour with room for a loaded machine, far above the figures printed.
#include "big_cursor_fixture.h"
#include "overlays/big_cursor_thread.h"
#include "overlays/cross_line_form.h"
#include "overlays/logic/tracker_rest.h"
#include "settings/key_condition.h"

namespace {

LRESULT CALLBACK WakingHook(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION) TrackerWake.RaiseInput(wp == WM_MOUSEMOVE);
  return CallNextHookEx(nullptr, code, wp, lp);
}

double NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

// Pumps (the tracker's updates run here) until done() or ms passed; the
// milliseconds it took, or -1.
template <class Done>
double MsUntil(double ms, Done done) {
  const double start = NowMs();
  while (NowMs() - start < ms) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    if (done()) return NowMs() - start;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  return done() ? NowMs() - start : -1;
}

void MoveTo(int x, int y) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = (x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = (y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
}

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_SETCURSOR) return TRUE;  // the test sets the cursor itself
  return DefWindowProcW(w, m, wp, lp);
}

class TrackerWakeWin : public BigCurFixture {
 protected:
  void SetUp() override {
    BigCurFixture::SetUp();
    CreateCursorForm();
    CreateCrossLineForms();
    hook_ = SetWindowsHookExW(WH_MOUSE_LL, WakingHook, GetModuleHandleW(nullptr), 0);
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MovalyTrackerWake";
    RegisterClassW(&wc);
    // Under the pointer wherever the tests move it.
    under_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 100, 100,
                             400, 300, nullptr, nullptr, wc.hInstance, nullptr);
    SetCursorPos(200, 200);
    PumpFor(50);
  }
  void TearDown() override {
    StopBigCursorThread();
    if (hook_) UnhookWindowsHookEx(hook_);
    if (under_) DestroyWindow(under_);
    FreeCrossLineForms();
    FreeCursorForm();
    BigCurFixture::TearDown();
  }
  void StartTracker(int interval) {
    Setting.CurInterval = interval;
    StartBigCursorThread();
    PumpFor(300);  // the first look and its update
  }
  static bool BigCursorAt(LONG left, LONG top) {
    const RECT r = MV_BigCurF->BoundsRect();
    return r.left == left && r.top == top;
  }

  HHOOK hook_ = nullptr;
  HWND under_ = nullptr;
};

TEST_F(TrackerWakeWin, AMoveAfterRestShowsAtOnceAndShapeChangesWithinTheSlowLook) {
  Open(L"");
  BigCurOn = true;
  Setting.BigCurOrgCur = 3;  // over an application's cursor, both show
  Setting.BigCurAlphaValue = 200;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  StartTracker(1000);
  ASSERT_NE(hook_, nullptr);
  const RECT r0 = MV_BigCurF->BoundsRect();
  PumpFor(2000);  // at rest

  POINT from{};
  GetCursorPos(&from);
  // Under Wine an injected move is not where the X pointer is, which
  // GetCursorPos reads again after a while: the test moves the pointer
  // itself and raises what the hook adapter raises.
  SetCursorPos(237, 223);
  TrackerWake.RaiseInput(true);
  const double moved = MsUntil(900, [&] {
    POINT p{};
    return GetCursorPos(&p) && (p.x != from.x || p.y != from.y) &&
           BigCursorAt(r0.left + p.x - from.x, r0.top + p.y - from.y);
  });
  std::printf("first update after 2 s at rest: %.1f ms (interval 1000 ms)\n", moved);
  EXPECT_GE(moved, 0) << "the big cursor never reached the pointer: " << MV_BigCurF->BoundsRect().left << ","
                      << MV_BigCurF->BoundsRect().top << " from " << r0.left << "," << r0.top;
  EXPECT_LT(moved, 150) << "it waited for a look instead of waking at the move";

  // The application hides its cursor at rest, without movement: the big
  // cursor gives way (opacity 1). (After the move's update, the rebuilt
  // cursor set asks for one more, which the interval paces.)
  PumpFor(2500);
  ASSERT_EQ(MV_BigCurF->AlphaBlendValue(), 200);
  PumpFor(kSlowLookMs / 3);  // somewhere between two slow looks
  const TTrackerNotices before = TrackerNoticesSeen();
  SetCursor(nullptr);
  const double shape = MsUntil(kSlowLookMs + 3000.0, [] { return MV_BigCurF->AlphaBlendValue() == 1; });
  std::printf("cursor shape change at rest: %.1f ms (slow look %u ms; cursor notices %u)\n", shape, kSlowLookMs,
              TrackerNoticesSeen().Cursor - before.Cursor);
  EXPECT_GE(shape, 0) << "the change never showed";
  EXPECT_LT(shape, kSlowLookMs + 250.0);

  // Where the system says that the foreground changed, the tracker hears
  // it (a figure: Wine need not send it).
  const TTrackerNotices fg = TrackerNoticesSeen();
  SetForegroundWindow(under_);
  PumpFor(300);
  std::printf("foreground notices: %u\n", TrackerNoticesSeen().Foreground - fg.Foreground);
}

TEST_F(TrackerWakeWin, WithNothingOnItNeverLooksAndASettingsChangeWakesIt) {
  Open(L"");
  StartTracker(10);
  PumpFor(300);
  const std::uint32_t before = TrackerWake.Wakes.load();
  for (int i = 0; i < 10; ++i) {
    MoveTo(200 + i * 7, 200 + i * 3);
    PumpFor(60);
  }
  PumpFor(500);
  EXPECT_EQ(TrackerWake.Wakes.load(), before) << "it looked with nothing on";

  // The cross line on the NumLock lamp, which is lit: the lines show with
  // the settings change alone, the pointer at rest.
  BYTE keys[256];
  GetKeyboardState(keys);
  const BYTE numLock = keys[VK_NUMLOCK];
  keys[VK_NUMLOCK] |= 1;
  SetKeyboardState(keys);
  Setting.CursorCrossLine = kcNumLock;
  CursorRefresh = true;
  PublishTrackerSetting();
  const double shown = MsUntil(2000, [] { return IsWindowVisible(MV_CrossLineV->Handle()) != FALSE; });
  std::printf("settings change at rest: %.1f ms\n", shown);
  EXPECT_GE(shown, 0) << "the lines never showed";
  EXPECT_LT(shown, 150);
  GetKeyboardState(keys);
  keys[VK_NUMLOCK] = numLock;
  SetKeyboardState(keys);
}

TEST_F(TrackerWakeWin, ShutDownEndsItPromptlyAtRestAndWhileMoving) {
  Open(L"");
  BigCurOn = true;
  for (const bool moving : {false, true}) {
    SCOPED_TRACE(moving ? "moving" : "at rest");
    StartTracker(1000);
    if (moving) {
      MoveTo(250, 250);
      PumpFor(20);  // in its one-interval pause after the update
    }
    const double start = NowMs();
    StopBigCursorThread();
    const double took = NowMs() - start;
    std::printf("shut-down %s: %.1f ms\n", moving ? "while moving" : "at rest", took);
    EXPECT_LT(took, 200);
  }
}

}  // namespace
