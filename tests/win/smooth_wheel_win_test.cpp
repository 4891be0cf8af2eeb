// Wheel input finer than a notch as the system carries it: the sender's fine
// item reaches the low-level hook as one wheel event with exactly that
// mouseData, marked ours; the wheel message posted past the anchor window
// reaches the target with the fine delta in its wParam's high word.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/scroll_delivery.h"
#include "overlays/cursor_form.h"
#include "settings/settings_file.h"
#include "win_test_util.h"

namespace {

struct Seen {
  WPARAM Message;
  short Delta;
  DWORD Flags;
  ULONG_PTR Extra;
};
std::vector<Seen>* g_seen = nullptr;

LRESULT CALLBACK RecordingHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* ll = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
  if (code == HC_ACTION && g_seen && (wParam == WM_MOUSEWHEEL || wParam == WM_MOUSEHWHEEL)) {
    g_seen->push_back({wParam, static_cast<short>(HIWORD(ll->mouseData)), ll->flags, ll->dwExtraInfo});
    return 1;  // no window needs to scroll
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(SmoothWheelWin, TheSenderInjectsFineDeltasWithTheMarker) {
  ResetHookEngine();
  std::vector<Seen> seen;
  g_seen = &seen;
  HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, RecordingHook, GetModuleHandleW(nullptr), 0);
  ASSERT_NE(hook, nullptr);
  MSG m;
  PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  ASSERT_TRUE(QueueFineWheel(qkWheel, 17));
  ASSERT_TRUE(QueueFineWheel(qkHWheel, -43));
  ASSERT_TRUE(QueueFineWheel(qkWheel, -240));  // one event, not two notches
  while (SenderPass()) {
  }
  for (int i = 0; i < 800 && seen.size() < 3; ++i) PumpFor(25);
  PumpFor(50);
  UnhookWindowsHookEx(hook);
  g_seen = nullptr;
  ASSERT_EQ(seen.size(), 3u);
  const std::pair<WPARAM, short> expected[] = {{WM_MOUSEWHEEL, 17}, {WM_MOUSEHWHEEL, -43}, {WM_MOUSEWHEEL, -240}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].Message, expected[i].first) << i;
    EXPECT_EQ(seen[i].Delta, expected[i].second) << i;
    EXPECT_EQ(seen[i].Flags & LLMHF_INJECTED, static_cast<DWORD>(LLMHF_INJECTED)) << i;
    EXPECT_EQ(seen[i].Extra, InjectMarker) << i;
  }
  ResetHookEngine();
}

std::vector<std::pair<UINT, WPARAM>>* g_posted = nullptr;

LRESULT CALLBACK TargetProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_posted && (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL)) {
    g_posted->push_back({msg, wParam});
    return 0;
  }
  return DefWindowProcW(w, msg, wParam, lParam);
}

TEST(SmoothWheelWin, PastTheAnchorWindowThePostedWheelCarriesTheFineDelta) {
  ResetHookEngine();
  WNDCLASSW wc{};
  wc.lpfnWndProc = TargetProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"SmoothWheelTarget";
  RegisterClassW(&wc);
  HWND target = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 100, 100, 300, 300, nullptr,
                                nullptr, wc.hInstance, nullptr);
  ASSERT_NE(target, nullptr);
  CreateCursorForm();
  ASSERT_NE(MV_CursorF, nullptr);
  const plat::Point p{250, 250};
  SetCursorPos(p.x, p.y);
  plat::SetCursorWindowAlpha(CursorFormWheelAnchor);
  plat::EngageCursorWindow(p.x - 1, p.y - 1, 3, 3);
  PumpFor(50);
  ASSERT_EQ(plat::WindowAtPoint(p), plat::CursorWindow());

  Setting = DefaultSetting();
  Setting.WheelSmooth = 1;
  TargetWnd = reinterpret_cast<plat::Wnd>(target);
  ScrollMethodV = ScrollMethodH = smWheel;
  std::vector<std::pair<UINT, WPARAM>> posted;
  g_posted = &posted;
  WheelScrollStep({p.x + 2, p.y + 3});  // down and to the right: -14 units down, 9 to the right
  for (int i = 0; i < 200 && posted.size() < 2; ++i) PumpFor(10);
  g_posted = nullptr;
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].first, static_cast<UINT>(WM_MOUSEWHEEL));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(posted[0].second), -14);
  EXPECT_EQ(posted[1].first, static_cast<UINT>(WM_MOUSEHWHEEL));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(posted[1].second), 9);
  EXPECT_EQ(QueueWriteIndex, QueueReadIndex) << "nothing injected past the anchor window";

  FreeCursorForm();
  DestroyWindow(target);
  Setting = DefaultSetting();
  ResetHookEngine();
}

}  // namespace
