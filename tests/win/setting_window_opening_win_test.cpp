// Opening the settings window: the frame shows first, the page shown is
// made in rounds with the main thread's low-level hook answered in between,
// and a page shows only whole; nothing half made is read back.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "settings/setting.h"
#include "settings/settings_file.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"
#include "settings_sandbox.h"
#include "win_test_util.h"

namespace {

TMV_SettingF* gWindow = nullptr;
int gPage = -1;
int HookCalls = 0, CallsWhileMaking = 0;

LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    ++HookCalls;
    if (gWindow && !gWindow->PageBuilt(gPage)) ++CallsWhileMaking;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Windows this thread creates, counted per message served.
int WindowsMade = 0;
LRESULT CALLBACK CountWindows(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_CREATEWND) ++WindowsMade;
  return CallNextHookEx(nullptr, code, wp, lp);
}

// Another thread moves the mouse to and fro until stopped: each move waits
// for the hook of this (the main) thread, as every application's would.
class MouseStream {
 public:
  MouseStream()
      : thread_([this] {
          for (int dx = 1; !stop_; dx = -dx) {
            INPUT in{};
            in.type = INPUT_MOUSE;
            in.mi.dx = dx;
            in.mi.dwFlags = MOUSEEVENTF_MOVE;
            SendInput(1, &in, sizeof in);
            Sleep(2);
          }
        }) {}
  ~MouseStream() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class SettingWindowOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPage_ = LastSettingPage;
    savedDraw_ = LastImeMarkDraw;
  }
  void TearDown() override {
    FreeSettingWindow();
    PumpFor(20);
    gWindow = nullptr;
    LastSettingPage = savedPage_;
    LastImeMarkDraw = savedDraw_;
  }
  // Serves messages until the page is made; counts the moments, after any
  // message, when it showed before it was whole, and the windows made in
  // the message that showed it (showing lays out and paints the whole page,
  // so nothing else may share its round).
  bool ServeUntilBuilt(TMV_SettingF& w, int page, int& shownHalfMade, int& madeWhileShowing) {
    HHOOK cbt = SetWindowsHookExW(WH_CBT, CountWindows, nullptr, GetCurrentThreadId());
    EXPECT_NE(cbt, nullptr);
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 20000 && !w.PageBuilt(page);) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        const bool hidden = !IsWindowVisible(w.Pages().Page(page));
        WindowsMade = 0;
        TranslateMessage(&m);
        DispatchMessageW(&m);
        if (IsWindowVisible(w.Pages().Page(page)) && !w.PageBuilt(page)) ++shownHalfMade;
        if (hidden && IsWindowVisible(w.Pages().Page(page))) madeWhileShowing = WindowsMade;
      }
    }
    if (cbt) UnhookWindowsHookEx(cbt);
    return w.PageBuilt(page);
  }

  SettingsSandbox dir_{L"\u8A2D\u5B9A\u958B\u304F"};
  int savedPage_ = 0;
  bool savedDraw_ = true;
};

TEST_F(SettingWindowOpening, TheFrameShowsAtOnceAndThePageWholeWithTheHookAnsweredMeanwhile) {
  for (const int page : {tsIntro, tsCommon, tsWheel, tsCursor, tsBigCur, tsChattering, tsIme}) {
    SCOPED_TRACE(page);
    LastSettingPage = page;
    HookCalls = CallsWhileMaking = 0;
    HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, GetModuleHandleW(nullptr), 0);
    ASSERT_NE(hook, nullptr);
    // How long the thread left its messages unanswered while the window
    // opened: a figure to read, not a limit.
    HWND asked = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    auto meter = std::make_unique<UnansweredMeter>(asked);
    ShowSettingWindow(nullptr);
    ASSERT_NE(MV_SettingF, nullptr);
    TMV_SettingF& w = *MV_SettingF;
    gWindow = &w;
    gPage = page;
    EXPECT_EQ(w.Pages().ActivePage(), page);
    EXPECT_FALSE(w.PageBuilt(page)) << "the page is made after the frame has shown";
    EXPECT_FALSE(IsWindowVisible(w.Pages().Page(page)));

    int shownHalfMade = 0, madeWhileShowing = -1;
    bool built = false, frameFirst = false;
    {
      MouseStream stream;
      for (const DWORD start = GetTickCount(); !IsWindowVisible(w.Handle()) && GetTickCount() - start < 5000;) {
        MSG m;
        if (GetMessageW(&m, nullptr, 0, 0) <= 0) break;
        DispatchMessageW(&m);
      }
      frameFirst = IsWindowVisible(w.Handle()) && !w.PageBuilt(page);
      built = ServeUntilBuilt(w, page, shownHalfMade, madeWhileShowing);
    }
    std::printf("page %d: the main thread left a message unanswered for up to %u ms while it opened\n", page,
                meter->Stop());
    meter.reset();
    DestroyWindow(asked);
    EXPECT_TRUE(frameFirst) << "the frame shows before the page is made";
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(built);
    EXPECT_EQ(madeWhileShowing, 0) << "the page showed in a round that also made its controls";
    EXPECT_GT(CallsWhileMaking, 0) << "the hook waited for the whole page (" << HookCalls << " calls)";
    EXPECT_EQ(shownHalfMade, 0);
    EXPECT_TRUE(IsWindowVisible(w.Pages().Page(page)));
    EXPECT_EQ(w.ReadValues(), ValuesFromSetting(Setting)) << "every control as the record says";
    EXPECT_FALSE(Setting.Changing) << "making the page changed nothing";

    // A tab clicked at once, before the others are made in the background:
    // that page, too, shows only whole.
    const int next = (page + 1) % SettingPageCount;
    if (!w.PageBuilt(next)) {
      w.Pages().SetActivePage(next);
      EXPECT_FALSE(IsWindowVisible(w.Pages().Page(next)));
      EXPECT_FALSE(IsWindowVisible(w.Pages().Page(page)));
      madeWhileShowing = -1;
      ASSERT_TRUE(ServeUntilBuilt(w, next, shownHalfMade, madeWhileShowing));
      EXPECT_EQ(shownHalfMade, 0);
      EXPECT_EQ(madeWhileShowing, 0);
      EXPECT_TRUE(IsWindowVisible(w.Pages().Page(next)));
    }
    gWindow = nullptr;
    FreeSettingWindow();
    PumpFor(20);
  }
}

// Posts a message when the mark editor's panel is made, as if input came
// in: the background round then stops before it finishes the page.
constexpr UINT kNudge = WM_APP + 78;
HWND gImePage = nullptr;
HWND gNudged = nullptr;
constexpr wchar_t kPanelClass[] = L"TMovalyPanel";
LRESULT CALLBACK NudgeOnPanel(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_CREATEWND) {
    const CREATESTRUCTW& cs = *reinterpret_cast<const CBT_CREATEWNDW*>(lp)->lpcs;
    if (cs.hwndParent == gImePage && !IS_INTRESOURCE(cs.lpszClass) && std::wstring(cs.lpszClass) == kPanelClass)
      PostMessageW(gNudged, kNudge, 0, 0);
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

// The mark editor exists before its page is finished; closing then keeps
// the "描画" choice remembered instead of the unfilled editor's default.
TEST_F(SettingWindowOpening, ClosingWhileTheMarkPageIsHalfMadeKeepsTheDrawChoice) {
  LastImeMarkDraw = false;
  LastSettingPage = tsIntro;
  ShowSettingWindow(nullptr);
  ASSERT_NE(MV_SettingF, nullptr);
  TMV_SettingF& w = *MV_SettingF;
  gImePage = w.Pages().Page(tsIme);
  gNudged = w.Handle();
  // The build timer's rounds one at a time; whatever else waits is handled
  // between them, as the timer would find it.
  KillTimer(w.Handle(), 1);
  const auto handleAllButTimers = [] {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
      if (m.message != WM_TIMER && m.message != kNudge) DispatchMessageW(&m);
  };
  HHOOK hook = SetWindowsHookExW(WH_CBT, NudgeOnPanel, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  const auto panel = [] { return FindWindowExW(gImePage, nullptr, kPanelClass, nullptr); };
  for (int i = 0; i < 2000 && !panel(); ++i) {
    handleAllButTimers();
    SendMessageW(w.Handle(), WM_TIMER, 1, 0);
  }
  UnhookWindowsHookEx(hook);
  ASSERT_NE(panel(), nullptr) << "the mark editor was never made";
  ASSERT_FALSE(w.PageBuilt(tsIme));

  w.btnClose.Click();
  EXPECT_EQ(MV_SettingF, nullptr);
  EXPECT_FALSE(LastImeMarkDraw);
}

}  // namespace
