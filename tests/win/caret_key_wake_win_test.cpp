// A key is what switches an input method, and the keyboard hook sees it
// first: the IME caret tracker, resting between its slow looks with no caret
// in front, looks again at once, so the marks follow the switch; with its
// features off a key wakes nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

#include "hooks/hook_procs.h"
#include "overlays/ime_caret_form.h"
#include "overlays/logic/ime_caret.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "win_test_util.h"

namespace {

// A key nobody binds, through the hook procedure as the system calls it.
void PressUnboundKey() {
  KBDLLHOOKSTRUCT kb{};
  kb.vkCode = VK_F24;
  KeyboardHookProc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&kb));
  KeyboardHookProc(HC_ACTION, WM_KEYUP, reinterpret_cast<LPARAM>(&kb));
}

void Publish(bool mark) {
  Setting = DefaultSetting();
  Setting.ImeMark = mark;
  PublishTrackerSetting();
}

}  // namespace

TEST(CaretKeyWakeWin, AKeyEndsTheSlowRestOnlyWithAFeatureOn) {
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  if (GetGUIThreadInfo(0, &gui) && gui.hwndCaret) GTEST_SKIP() << "a caret in front: the tracker never rests";
  Publish(true);
  CreateImeCaretForm();
  PumpFor(ImeCaretSettleMs + 500);  // settled: the next look would be the slow one
  std::uint32_t ticks = ImeCaretTicks;
  PumpFor(300);
  ASSERT_EQ(ImeCaretTicks, ticks) << "not resting";
  const DWORD at = GetTickCount();
  PressUnboundKey();
  EXPECT_TRUE(PumpUntil(ImeCaretSlowLookMs / 4, [&] { return ImeCaretTicks != ticks; }))
      << "a key left the tracker in its slow rest";
  std::printf("key at rest to the caret tracker's look: %lu ms\n", GetTickCount() - at);

  Publish(false);
  PumpFor(ImeCaretSettleMs + 300);
  ticks = ImeCaretTicks;
  PressUnboundKey();
  PumpFor(500);
  EXPECT_EQ(ImeCaretTicks, ticks) << "a key woke the tracker with its features off";
  FreeImeCaretForm();
  Publish(false);
}
