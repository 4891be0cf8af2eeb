// The hook engine inside a small simulated system, for tests that read like
// a user's actions. Physical events go through the hook; what passes reaches
// the application; what the engine injects comes back through the hook the
// way the system delivers it (logical messages under swapped buttons); the
// main window's posted messages run when the test lets the loop run.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine_reset.h"
#include "fake_cursor.h"
#include "fake_platform.h"
#include "fake_window.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/mouse_engine.h"
#include "platform/input_codes.h"
#include "settings/settings_file.h"
#include "settings/system_params.h"

// The main window handles, in order, what was posted to it since `delivered`;
// handling one message may post more.
inline void RunMainWindowLoop(std::size_t& delivered, plat::Wnd main) {
  while (delivered < fake::Messages.size()) {
    const fake::Message m = fake::Messages[delivered++];
    if (!m.sent && m.wnd == main && m.msg == WM_APP_) WheelAppMessage(m.wParam, m.lParam);
  }
}

// One pass of the sender thread; what it injects comes back through `hook`
// as the system delivers it: the logical message under the current swap, the
// wheel delta or the X-button id in the high word of mouseData.
template <class HookFn>
void SenderPassThroughHook(HookFn&& hook) {
  fake::Injections.clear();
  SenderPass();
  const auto calls = fake::Injections;
  for (const auto& call : calls)
    for (const plat::MouseInput& in : call.inputs)
      hook(TMouseEvent{codes::MessageOfFlags(in.Flags, MouseSwapped), fake::Cursor,
                       static_cast<std::uint32_t>(in.Data) << 16, codes::kInjected, call.extraInfo});
}

class EngineWorld {
 public:
  static constexpr plat::Wnd kMain = 0x77;

  // Default settings with the given wheel button, everything idle, the
  // pointer at (500, 500) over a plain target window.
  void Start(std::int32_t wheelButton = 3, bool swapped = false) {
    fake::Reset();
    fake::ResetWindows();
    fake::ResetCursor();
    Setting = DefaultSetting();
    Setting.WheelButton = wheelButton;
    ResetEngineForTest();
    MouseSwapped = swapped;
    UpdateButtonMessages();
    MainWndHandle = kMain;
    fake::OnSend = [](plat::Wnd, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
      if (msg == WM_APP_) WheelAppMessage(w, l);
      return 0;
    };
    fake::Cursor = {500, 500};
    target = fake::AddWindow(L"Target");
    fake::WindowUnderPointer = target;
    fake::CursorWnd = fake::AddWindow(L"TMV_CursorF");
    delivered_ = 0;
    app = {};
    appLog.clear();
    problems.clear();
  }

  // The user's hand.
  TVerdict Press(codes::TButton b) { return Hook(Event(codes::kButtons[b].Down, b)); }
  TVerdict Release(codes::TButton b) { return Hook(Event(codes::kButtons[b].Up, b)); }
  void Click(codes::TButton b) {
    Press(b);
    Release(b);
  }
  // A move by (dx, dy) from where the pointer is; a passed move takes it there.
  TVerdict MoveBy(std::int32_t dx, std::int32_t dy) {
    return Hook({codes::kMove, {fake::Cursor.x + dx, fake::Cursor.y + dy}, 0, 0, 0});
  }

  // The wheel-mode gesture, step by step, with the program's loop between.
  void PressWheelButton() {
    Press(WheelButton());
    RunLoop();
  }
  void HoldUntilArmed() {
    ASSERT_TRUE(fake::Timers[plat::MainTimer::Scroll].running);
    tmScrollTimer();
    RunLoop();
  }
  void ReleaseIntoWheelMode() {
    Release(WheelButton());
    RunLoop();
    ASSERT_EQ(WheelState, wsWheel);
  }
  void EnterWheelMode() {
    PressWheelButton();
    HoldUntilArmed();
    ReleaseIntoWheelMode();
  }

  // The main window handles what was posted to it.
  void RunLoop() { RunMainWindowLoop(delivered_, kMain); }
  // One pass of the sender thread; its injections come back through the hook.
  void SenderPassAndReplay() {
    SenderPassThroughHook([this](const TMouseEvent& e) { Hook(e); });
  }
  // Everything settles: the loop and the sender run until the ring is empty.
  void Settle() {
    for (int i = 0; i < 100 && (QueueWriteIndex != QueueReadIndex || delivered_ < fake::Messages.size()); ++i) {
      RunLoop();
      SenderPassAndReplay();
    }
    RunLoop();
  }

  codes::TButton WheelButton() const { return codes::TButton(Setting.WheelButton - 1); }

  // What the application saw, e.g. "L down", "L up", "wheel +120".
  std::vector<std::string> appLog;
  std::array<bool, codes::kButtonCount> app{};  // buttons the application holds
  std::vector<std::string> problems;            // double presses and stray releases
  plat::Wnd target = 0;

 private:
  static TMouseEvent Event(std::uint32_t msg, codes::TButton b) {
    return {msg, fake::Cursor, static_cast<std::uint32_t>(codes::kButtons[b].XButton) << 16, 0, 0};
  }

  TVerdict Hook(const TMouseEvent& e) {
    const TVerdict v = MouseHookEngine(e);
    if (v == TVerdict::Pass) {
      if (e.Message == codes::kMove) fake::Cursor = e.Pt;
      Arrive(e);
    }
    return v;
  }

  void Arrive(const TMouseEvent& e) {
    static const char* const kNames[] = {"L", "R", "M", "X1", "X2"};
    if (e.Message == codes::kWheel || e.Message == codes::kHWheel) {
      const auto delta = static_cast<std::int16_t>(e.MouseData >> 16);
      appLog.push_back(std::string(e.Message == codes::kWheel ? "wheel " : "hwheel ") + (delta > 0 ? "+" : "") +
                       std::to_string(delta));
      return;
    }
    const codes::TButton b = codes::ButtonOf(e.Message, XButtonId(e));
    if (b == codes::mbNone) return;
    const bool down = codes::IsPress(e.Message);
    appLog.push_back(std::string(kNames[b]) + (down ? " down" : " up"));
    if (down == app[b]) problems.push_back(appLog.back() + (down ? " while held" : " while up"));
    app[b] = down;
  }

  std::size_t delivered_ = 0;
};
