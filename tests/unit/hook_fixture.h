// A fresh hook engine over the in-memory platform, for the input filters'
// tests: default settings, everything idle, the pointer at (100, 100).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "fake_cursor.h"
#include "fake_input.h"
#include "fake_platform.h"
#include "fake_window.h"
#include "engine_reset.h"
#include "hooks/engine_host.h"
#include "hooks/chattering.h"
#include "platform/input_codes.h"
#include "hooks/hook_state.h"
#include "hooks/motion_control.h"
#include "hooks/mouse_engine.h"
#include "overlays/logic/cursor_state.h"
#include "ring_items.h"
#include "settings/settings_file.h"
#include "settings/system_params.h"

class HookEngineTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t MOVE = codes::kMove, LDOWN = codes::kLDown, LUP = codes::kLUp,
                                 RDOWN = codes::kRDown, RUP = codes::kRUp, MDOWN = codes::kMDown, MUP = codes::kMUp,
                                 WHEEL = codes::kWheel, XDOWN = codes::kXDown, XUP = codes::kXUp;

  void SetUp() override {
    fake::Reset();
    fake::ResetWindows();
    fake::ResetCursor();
    fake::ResetInput();
    Setting = DefaultSetting();
    ResetEngineForTest();
    MainWndHandle = 0x77;
    WheelAnchor = {100, 100};
    fake::Cursor = {100, 100};
    fake::WindowUnderPointer = fake::AddWindow(L"Target");
    EngineHost.EndCleaning = nullptr;
    EngineHost.HideCursor = nullptr;
  }

  // Other suites do not know these filters: leave them switched off.
  void TearDown() override {
    ResetHookEngine();
    fake::ResetInput();
  }

  static TMouseEvent Ev(std::uint32_t msg, plat::Point pt = {100, 100}, std::uint32_t xid = 0) {
    return {msg, pt, xid << 16, 0, 0};
  }
  static TVerdict Hook(std::uint32_t msg, std::uint32_t xid = 0) { return MouseHookEngine(Ev(msg, fake::Cursor, xid)); }
  // A move to p; a passed move takes the pointer there, as the system would.
  static TVerdict MoveTo(plat::Point p) {
    const TVerdict v = MouseHookEngine(Ev(MOVE, p));
    if (v == TVerdict::Pass) fake::Cursor = p;
    return v;
  }
  static std::vector<TInputQueueItem> Ring() { return PendingRingItems(); }
  static void DrainRing() { QueueReadIndex = QueueWriteIndex.load(); }
};
