// Nothing thrown inside a callback reaches the system: the window, the timer
// and the hooks go on with their next message, tick or event. (On the 32-bit
// build an exception through the system's frames ends the program.)
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>

#include "hooks/engine_host.h"
#include "hooks/hook_procs.h"
#include "hooks/hook_state.h"
#include "platform/win32/forms.h"
#include "platform/window.h"
#include "settings/setting.h"
#include "win_test_util.h"

namespace {

constexpr UINT kThrow = WM_APP + 50, kAnswer = WM_APP + 51;

class ThrowingForm : public TForm {
 public:
  ThrowingForm() : TForm(L"TMovalyThrowingForm") {}

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kThrow) throw std::runtime_error("window procedure");
    if (msg == kAnswer) return 7;
    return TForm::WndProc(msg, wParam, lParam);
  }
};

TEST(CallbackGuardWin, AWindowProcedureThatThrowsHandlesTheNextMessage) {
  ThrowingForm form;
  form.CreateHandle();
  LRESULT r = -1;
  EXPECT_NO_THROW(r = SendMessageW(form.Handle(), kThrow, 0, 0));
  EXPECT_EQ(r, 0);  // the default processing answered
  EXPECT_EQ(SendMessageW(form.Handle(), kAnswer, 0, 0), 7);

  // An enumeration callback whose visitor throws ends the walk quietly.
  CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, form.Handle(), nullptr, nullptr, nullptr);
  EXPECT_NO_THROW(plat::ForEachDescendant(reinterpret_cast<plat::Wnd>(form.Handle()),
                                          [](plat::Wnd) -> bool { throw std::runtime_error("visitor"); }));
}

TEST(CallbackGuardWin, ATimerWhoseHandlerThrowsKeepsTicking) {
  int ticks = 0;
  TTimer t(20, [&] {
    if (++ticks == 1) throw std::runtime_error("timer");
  });
  t.SetEnabled(true);
  EXPECT_NO_THROW(PumpFor(300));
  EXPECT_GE(ticks, 2);
  t.SetEnabled(false);
}

TEST(CallbackGuardWin, HookProceduresPassTheEventWhenTheEngineThrows) {
  ResetHookEngine();
  EngineHost.EndCleaning = [] { throw std::runtime_error("end cleaning"); };
  MSLLHOOKSTRUCT ms{};
  CleaningMode = cmKeyboard;  // a left release ends keyboard cleaning
  LRESULT r = 1;
  EXPECT_NO_THROW(r = MouseHookProc(HC_ACTION, WM_LBUTTONUP, reinterpret_cast<LPARAM>(&ms)));
  EXPECT_NE(r, 1) << "a failed decision passes the event on";
  EngineHost.EndCleaning = nullptr;
  EXPECT_EQ(MouseHookProc(HC_ACTION, WM_LBUTTONUP, reinterpret_cast<LPARAM>(&ms)), 1);  // still deciding

  KBDLLHOOKSTRUCT kb{};
  kb.vkCode = 'A';
  CleaningMode = cmMouse;  // a key-down ends mouse cleaning
  EngineHost.EndCleaning = [] { throw std::runtime_error("end cleaning"); };
  EXPECT_NO_THROW(KeyboardHookProc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&kb)));
  CleaningMode = cmKeyboard;
  EXPECT_EQ(KeyboardHookProc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&kb)), 1);  // still deciding
  ResetHookEngine();
}

}  // namespace
