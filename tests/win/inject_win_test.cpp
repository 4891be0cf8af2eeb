// The input the sender thread injects reaches the low-level mouse hook as
// the system delivers it: every event of the call, its message and wheel
// data, marked injected and carrying our extra value. A wrong INPUT size or
// layout (one that is right on one width only) makes the system refuse the
// whole call, so nothing would arrive.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "platform/window.h"
#include "win_test_util.h"

namespace {

struct Seen {
  WPARAM Message;
  short WheelDelta;
  DWORD Flags;
};

constexpr std::uintptr_t kMarker = 0x4D6F7661;
std::vector<Seen>* g_seen = nullptr;

LRESULT CALLBACK RecordingHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* ll = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
  if (code == HC_ACTION && g_seen && ll->dwExtraInfo == kMarker) {
    g_seen->push_back({wParam, static_cast<short>(HIWORD(ll->mouseData)), ll->flags});
    return 1;  // ours: no window needs to scroll
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(InjectWin, EveryEventOfACallReachesTheHookMarkedAsOurs) {
  struct Case {
    std::vector<plat::MouseInput> In;
    std::vector<std::pair<WPARAM, short>> Expected;
  };
  const Case cases[] = {
      {{{MOUSEEVENTF_WHEEL, 120}}, {{WM_MOUSEWHEEL, 120}}},
      {{{MOUSEEVENTF_WHEEL, -240}, {MOUSEEVENTF_HWHEEL, 120}}, {{WM_MOUSEWHEEL, -240}, {WM_MOUSEHWHEEL, 120}}},
      {{{MOUSEEVENTF_MIDDLEDOWN, 0}, {MOUSEEVENTF_MIDDLEUP, 0}}, {{WM_MBUTTONDOWN, 0}, {WM_MBUTTONUP, 0}}},
  };
  std::vector<Seen> seen;
  g_seen = &seen;
  HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, RecordingHook, GetModuleHandleW(nullptr), 0);
  ASSERT_NE(hook, nullptr);
  for (const Case& c : cases) {
    seen.clear();
    // Wine passes over the low-level hook of a thread that has not asked for
    // messages in 5 s; under emulation the start-up before this can take that.
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    plat::InjectMouse(c.In.data(), static_cast<int>(c.In.size()), kMarker);
    // Up to 20 s: an emulated machine takes a good part of a second a call.
    for (int i = 0; i < 800 && seen.size() < c.Expected.size(); ++i) PumpFor(25);
    PumpFor(50);  // nothing more follows
    ASSERT_EQ(seen.size(), c.Expected.size()) << "events of a call of " << c.In.size();
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].Message, c.Expected[i].first) << "event " << i;
      if (c.Expected[i].first == WM_MOUSEWHEEL || c.Expected[i].first == WM_MOUSEHWHEEL) {
        EXPECT_EQ(seen[i].WheelDelta, c.Expected[i].second) << "event " << i;
      }
      EXPECT_NE(seen[i].Flags & LLMHF_INJECTED, 0u) << "event " << i;
    }
  }
  UnhookWindowsHookEx(hook);
  g_seen = nullptr;
}

}  // namespace
