// The threads that wait for their work instead of looking for it: each one
// wakes for its reason and acts at once, sleeps while nothing happens, and
// ends promptly from its longest wait. Real threads, events and hooks under
// the real system. Latencies are medians of several tries, so that one late
// wake-up on a loaded machine does not decide.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "hooks/engine_host.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "overlays/ime_caret_form.h"
#include "overlays/logic/ime_caret.h"
#include "platform/trace.h"
#include "platform/win32/thread.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "shell/reg_monitor.h"
#include "shell/sender_thread.h"
#include "shell/trace_writer.h"
#include "win_test_util.h"

namespace {

double NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

// Serves messages and synchronised calls with no wait of its own beyond
// the next message or call, until done() or ms.
bool ServeUntil(double ms, const std::function<bool()>& done) {
  const double end = NowMs() + ms;
  const HANDLE sync = SyncEvent();
  MSG m;
  while (!done()) {
    const double left = end - NowMs();
    if (left <= 0) return false;
    MsgWaitForMultipleObjects(1, &sync, FALSE, static_cast<DWORD>(std::min(left, 5.0)) + 1, QS_ALLINPUT);
    CheckSynchronize();
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::string List(const std::vector<double>& v) {
  std::string s;
  char buf[32];
  for (double d : v) {
    std::snprintf(buf, sizeof buf, "%.2f ", d);
    s += buf;
  }
  return s;
}

std::atomic<double> InjectedAt{0};

LRESULT CALLBACK StampingHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* ll = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
  if (code == HC_ACTION && ll->dwExtraInfo == InjectMarker) {
    if (wParam == WM_MOUSEWHEEL && InjectedAt == 0) InjectedAt = NowMs();
    return 1;  // ours: no window needs to scroll
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A notch queued while the sender sleeps reaches the system at once: no
// pass to wait for (a 30 ms poll gave a median near 15 ms). Measured up to
// the low-level hook, which adds the system's own delivery.
TEST(WaitingThreadsWin, TheSenderInjectsWithin2msOfQueueInput) {
  ResetHookEngine();
  EngineHost.WakeSender = WakeSender;
  HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, StampingHook, GetModuleHandleW(nullptr), 0);
  ASSERT_NE(hook, nullptr);
  auto* sender = new TACFSndInpThread;
  sender->Start();
  std::vector<double> lags;
  for (int i = 0; i < 15; ++i) {
    PumpFor(60);  // the sender is back in its wait
    InjectedAt = 0;
    const double queued = NowMs();
    ASSERT_TRUE(QueueInput(qkWheel, 120));
    ASSERT_TRUE(ServeUntil(5000, [] { return InjectedAt != 0; })) << "notch " << i << " never came";
    lags.push_back(InjectedAt - queued);
  }
  FreeThread(sender);
  UnhookWindowsHookEx(hook);
  EngineHost = {};
  std::printf("QueueInput to the hook, ms: %s(median %.2f)\n", List(lags).c_str(), Median(lags));
  EXPECT_LE(Median(lags), 2.0) << List(lags);
  EXPECT_EQ(PendingQueueItems(), 0);
}

// A change below "\Control Panel" reaches the main thread as soon as the
// system signals it; a 100 ms poll gave a median near 50 ms.
TEST(WaitingThreadsWin, TheMonitorReactsToAControlPanelChangeAtOnce) {
  const wchar_t* sub = L"Control Panel\\MovalyWaitTest";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  std::atomic<int> changes{0};
  std::atomic<double> changedAt{0};
  auto* monitor = new TACFRegMonThread([&] {
    changedAt = NowMs();
    ++changes;
  });
  monitor->Start();
  // The notification is armed some time after the start: change a value
  // until the first change is seen.
  DWORD v = 0;
  bool armed = false;
  for (int i = 0; i < 100 && !armed; ++i) {
    ++v;
    RegSetValueExW(key, L"Warm", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    armed = ServeUntil(100, [&] { return changes > 0; });
  }
  ASSERT_TRUE(armed) << "the monitor never saw a change";
  std::vector<double> lags;
  for (int i = 0; i < 9; ++i) {
    ServeUntil(80, [] { return false; });  // re-armed, back in its wait
    const int before = changes;
    ++v;
    const double at = NowMs();
    RegSetValueExW(key, L"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    ASSERT_TRUE(ServeUntil(3000, [&] { return changes > before; })) << "change " << i << " not seen";
    lags.push_back(changedAt - at);
  }
  FreeThread(monitor);
  RegCloseKey(key);
  RegDeleteKeyW(HKEY_CURRENT_USER, sub);
  std::printf("registry change to the main thread, ms: %s(median %.2f)\n", List(lags).c_str(), Median(lags));
  EXPECT_LE(Median(lags), 20.0) << List(lags);
}

void PublishIme(bool caret, bool mark) {
  Setting.ImeCaret = caret;
  Setting.ImeMark = mark;
  PublishTrackerSetting();
}

// With both of its features off the caret tracker does not run at all; a
// settings change wakes it at once, and with them on but no caret in front
// it looks only now and then.
TEST(WaitingThreadsWin, TheCaretTrackerSleepsWithItsFeaturesOff) {
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  const bool caretInFront = GetGUIThreadInfo(0, &gui) && gui.hwndCaret;
  Setting = DefaultSetting();
  PublishIme(false, false);
  CreateImeCaretForm();
  PumpFor(300);  // its first look, which finds nothing to do
  std::uint32_t ticks = ImeCaretTicks;
  PumpFor(1500);
  EXPECT_EQ(ImeCaretTicks - ticks, 0u) << "it looked with every feature off";

  const double on = NowMs();
  PublishIme(true, false);
  EXPECT_TRUE(ServeUntil(1000, [&] { return ImeCaretTicks != ticks; })) << "a settings change did not wake it";
  std::printf("settings change to the caret tracker's look, ms: %.2f\n", NowMs() - on);
  if (!caretInFront) {
    PumpFor(ImeCaretSettleMs + 200);  // the ticks that follow a notice
    ticks = ImeCaretTicks;
    PumpFor(ImeCaretSlowLookMs + 500);
    EXPECT_LE(ImeCaretTicks - ticks, 2u) << "no caret in front, yet it kept looking";
  }
  PublishIme(false, false);
  PumpFor(300);
  ticks = ImeCaretTicks;
  PumpFor(1000);
  EXPECT_EQ(ImeCaretTicks - ticks, 0u) << "it went on looking after its features went off";
  FreeImeCaretForm();
  Setting = DefaultSetting();
  PublishTrackerSetting();
}

// At rest with nothing to follow, the focus coming to a text field wakes the
// tracker through the system's notice, long before its slow look: the
// rectangle shows over the new caret (coloured with the input method off).
TEST(WaitingThreadsWin, AFocusNoticeBringsTheRectangleBeforeTheSlowLook) {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  HWND frame = CreateWindowExW(0, L"STATIC", L"wait field", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 400, 200,
                               nullptr, nullptr, inst, nullptr);
  HWND button = CreateWindowExW(0, L"BUTTON", L"ok", WS_CHILD | WS_VISIBLE, 20, 100, 80, 30, frame, nullptr, inst,
                                nullptr);
  HWND edit = CreateWindowExW(0, L"EDIT", L"abc", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 30, 300, 30, frame, nullptr,
                              inst, nullptr);
  ASSERT_TRUE(frame && button && edit);
  SetForegroundWindow(frame);
  SetFocus(button);  // no caret yet
  Setting = DefaultSetting();
  Setting.ImeCaretNon = true;
  Setting.ImeCaretMaxLen = 20;
  PublishIme(true, false);
  CreateImeCaretForm();
  ASSERT_NE(MV_ImeCaretF, nullptr);
  PumpFor(ImeCaretSettleMs + 500);  // settled: the next look would be the slow one
  EXPECT_FALSE(MV_ImeCaretF->Visible()) << "a rectangle without a caret";
  // The focus moves as an application moves it: in answer to a message it
  // took (a click, a key, a timer). Wine tells a thread of the hooks set
  // since its last message only when it takes the next one, so a thread
  // that took none since the tracker hooked would move its focus untold.
  PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) && !(m.hwnd == nullptr && m.message == WM_APP)) DispatchMessageW(&m);
  const double at = NowMs();
  SetFocus(edit);
  const bool shown = ServeUntil(ImeCaretSlowLookMs / 2, [] { return MV_ImeCaretF->Visible(); });
  std::printf("focus to a text field at rest: rectangle after %.1f ms\n", NowMs() - at);
  EXPECT_TRUE(shown) << "no rectangle within half the slow look";
  FreeImeCaretForm();
  DestroyWindow(frame);
  Setting = DefaultSetting();
  PublishTrackerSetting();
}

// Shut-down cuts every wait short: the longest of each thread (for ever, or
// the caret tracker's slow look) ends within 200 ms of the request.
TEST(WaitingThreadsWin, EachThreadEndsWithin200msOfTheRequest) {
  ScratchDir dir(L"\u5F85\u6A5F");
  struct Case {
    const char* Name;
    std::function<void()> Start, Stop;
  };
  TACFSndInpThread* sender = nullptr;
  TACFRegMonThread* monitor = nullptr;
  const Case cases[] = {
      {"sender",
       [&] {
         sender = new TACFSndInpThread;
         sender->Start();
       },
       [&] { FreeThread(sender); }},
      {"registry monitor",
       [&] {
         monitor = new TACFRegMonThread([] {});
         monitor->Start();
       },
       [&] { FreeThread(monitor); }},
      {"trace writer",
       [&] {
         ASSERT_TRUE(TraceStart(dir.File(L"Movaly.log")));
         Trace(TTraceKind::StartUp, 1);
       },
       [] { TraceStop(); }},
      {"caret tracker, features off",
       [] {
         PublishIme(false, false);
         CreateImeCaretForm();
       },
       [] { FreeImeCaretForm(); }},
      {"caret tracker, features on",
       [] {
         PublishIme(true, true);
         CreateImeCaretForm();
       },
       [] { FreeImeCaretForm(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Start();
    PumpFor(ImeCaretSettleMs + 400);  // settled into its long wait
    const double at = NowMs();
    c.Stop();
    const double took = NowMs() - at;
    std::printf("%s: ended in %.2f ms\n", c.Name, took);
    EXPECT_LT(took, 200.0);
  }
  Setting = DefaultSetting();
  PublishTrackerSetting();
}

}  // namespace
