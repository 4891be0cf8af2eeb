// Randomised runs of the whole hook engine: physical buttons, moves and wheel
// turns in random order with the timers, the main window's posted messages and
// the sender thread's passes interleaved at random. Applications must never
// be left with a button held once the user's buttons are up.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine_world.h"
#include "hooks/engine_host.h"
#include "fake_cursor.h"
#include "fake_platform.h"
#include "fake_window.h"
#include "engine_reset.h"
#include "hooks/chattering.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/motion_control.h"
#include "hooks/mouse_engine.h"
#include "hooks/scroll_delivery.h"
#include "platform/input_codes.h"
#include "overlays/logic/cursor_state.h"
#include "settings/settings_file.h"
#include "settings/system_params.h"

namespace {

constexpr plat::Wnd kMain = 0x77;
constexpr std::uint32_t MOVE = codes::kMove, WHEEL = codes::kWheel;

// left, right, middle, X1, X2: the order of the wheel-button setting 1..5.
using codes::kButtons;

// mouseData of a button event: the X-button id in the high word.
std::uint32_t XData(const codes::TButtonCodes& b) { return static_cast<std::uint32_t>(b.XButton) << 16; }

int ButtonOf(std::uint32_t msg, std::uint32_t xid) {
  return codes::ButtonOf(msg, static_cast<std::int32_t>(xid));
}

std::intptr_t RunMainWindow(plat::Wnd, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  if (msg == WM_APP_) WheelAppMessage(wParam, lParam);
  return 0;
}

struct Findings {
  long events = 0, appPresses = 0, doublePresses = 0, strayReleases = 0, stuckRuns = 0, notIdleRuns = 0;
  long wheelModes = 0, dropped = 0, swappedRuns = 0, impossible = 0;
  // Runs in which no two physical buttons can stand for one button of the
  // applications' (no shared remap target, no suspend mid-run): there a
  // double press or a stray release is a fault.
  long cleanRuns = 0, cleanDoublePresses = 0, cleanStrayReleases = 0;
};

// What no run may leave, whatever the input: a button held or pressed twice,
// a release without its press, an engine not back at rest, a lost ring item.
void ExpectNoButtonFaults(const Findings& f) {
  EXPECT_EQ(f.stuckRuns, 0);
  EXPECT_EQ(f.notIdleRuns, 0);
  EXPECT_EQ(f.impossible, 0);
  EXPECT_EQ(f.doublePresses, 0);
  EXPECT_EQ(f.strayReleases, 0);
  EXPECT_EQ(f.dropped, 0);
}

class Simulation {
 public:
  explicit Simulation(unsigned seed) : rng_(seed) {}

  // chatMode 1 or 2 switches a chattering mode on, with random tables.
  void Configure(int chatMode = 0) {
    fake::Reset();
    fake::ResetWindows();
    fake::ResetCursor();
    Setting = DefaultSetting();
    Setting.WheelButton = Pick(1, 5);
    Setting.WheelRelease = Pick(0, 1);
    Setting.WheelCancelTime = Pick(0, 1) ? 0 : 8;
    Setting.WheelCursorMode = Pick(0, 3);
    Setting.WheelVertical = Pick(0, 3) ? 25 : -10;
    Setting.WheelStartTime = Pick(1, 6);
    chatMode_ = chatMode;
    if (chatMode != 0) {
      Setting.ChatChangeMode = chatMode;
      for (std::int32_t* f : {&Setting.ChatChangeBtn1, &Setting.ChatChangeBtn2, &Setting.ChatChangeBtn3,
                              &Setting.ChatChangeBtn4, &Setting.ChatChangeBtn5})
        *f = Pick(-1, 6);
      Setting.ChatteringBtn = Pick(0, 4);
      Setting.ChatteringTime = Pick(10, 300);
    }
    shared_ = chatMode == 1 && RemapShares();
    toggled_ = false;
    ResetEngineForTest();
    // Left-handed users too: the system then swaps what injection names.
    MouseSwapped = Pick(0, 1) == 1;
    UpdateButtonMessages();
    MainWndHandle = kMain;
    fake::OnSend = RunMainWindow;
    fake::Cursor = {500, 500};
    const plat::Wnd parent = fake::AddWindow(Pick(0, 9) ? L"Frame" : L"TScrollBox");
    fake::WindowUnderPointer = fake::AddWindow(L"Target", L"", parent);
    fake::CursorWnd = fake::AddWindow(L"TMV_CursorF");
    delivered_ = 0;
    deadlines_ = {};
    app_ = {};
    physical_ = {};
    scheduled_.clear();
  }

  // One step is one millisecond: the user's input at human rates, the main
  // window handling its posted messages soon after, the timers at their
  // intervals and the sender every 30 ms.
  void Run(long steps, Findings& f) {
    double moveRate = 0.0;
    long releaseAt = -1;  // end of a deliberate wheel-button hold
    const int wheelButton = Setting.WheelButton - 1;
    for (long t = 0; t < steps; ++t) {
      if (t % 300 == 0) {
        moveRate = std::array<double, 4>{0.0, 0.0, 0.05, 0.5}[Pick(0, 3)];
        if (Pick(0, 1) && !physical_[wheelButton]) {
          // The wheel gesture: hold still for a while, let go, then move.
          SetButton(wheelButton, true);
          releaseAt = t + Pick(100, 1200);
          moveRate = 0.0;
        }
      }
      if (t == releaseAt) {
        SetButton(wheelButton, false);
        moveRate = 0.5;
      }
      if (Pick(0, 999) < moveRate * 1000) {
        const int dx = Pick(0, 2) ? Pick(-4, 4) : 0, dy = Pick(0, 2) ? Pick(-30, 30) : 0;
        Hook({MOVE, {fake::Cursor.x + dx, fake::Cursor.y + dy}, 0, 0, 0});
      }
      if (Pick(0, 999) < 4) PressOrRelease(Pick(0, 1), t);
      if (chatMode_ != 0) {
        for (const Scheduled& s : scheduled_)
          if (s.at == t) SetButton(s.button, s.press);
        // The suspend hotkey now and then switches the filter off or on mid-click.
        if (Pick(0, 1999) == 0) {
          ToggleHookSuspend();
          toggled_ = true;
        }
      }
      if (Pick(0, 999) < 2) Hook({WHEEL, fake::Cursor, 120u << 16, 0, 0});
      if (Pick(0, 9) < 7) DeliverPosted();
      // Timer messages come only when nothing posted is waiting.
      if (delivered_ == fake::Messages.size()) FireDueTimers(t);
      if (t % 30 == 29) SenderPassAndReplay();
      if (WheelState == wsWheel && !inWheel_) ++f.wheelModes;
      inWheel_ = WheelState == wsWheel;
    }
    f.events += steps;
    f.dropped += QueueDropped;
    if (MouseSwapped) ++f.swappedRuns;
  }

  void FireDueTimers(long t) {
    for (plat::MainTimer id : {plat::MainTimer::Scroll, plat::MainTimer::Cancel, plat::MainTimer::Chat}) {
      fake::TimerState& ts = fake::Timers[id];
      Deadline& d = deadlines_[id == plat::MainTimer::Scroll ? 0 : id == plat::MainTimer::Cancel ? 1 : 2];
      if (!ts.running || ts.interval == 0) continue;
      if (ts.starts != d.starts) {
        d.starts = ts.starts;
        d.at = t + ts.interval;
      }
      if (t < d.at) continue;
      d.at = t + ts.interval;
      if (id == plat::MainTimer::Scroll) {
        fake::Cursors.pointer = Pick(0, 2) ? fake::Cursors.shared[32512] : 0x9999;
        tmScrollTimer();
      } else if (id == plat::MainTimer::Cancel) {
        tmCancelTimer();
      } else {
        tmChatTimer();
      }
    }
  }

  // The user lets go of everything and the program settles.
  void Settle(Findings& f) {
    for (int b = 0; b < 5; ++b)
      if (physical_[b]) Hook({kButtons[b].Up, fake::Cursor, XData(kButtons[b]), 0, 0}), physical_[b] = false;
    for (int round = 0; round < 200; ++round) {
      DeliverPosted();
      SenderPassAndReplay();
      DeliverPosted();
      if (fake::Timers[plat::MainTimer::Scroll].running) tmScrollTimer();
      if (fake::Timers[plat::MainTimer::Cancel].running && fake::Timers[plat::MainTimer::Cancel].interval > 0)
        tmCancelTimer();
      if (fake::Timers[plat::MainTimer::Chat].running && fake::Timers[plat::MainTimer::Chat].interval > 0)
        tmChatTimer();
      if (WheelState == wsWheel || WheelState == wsArmed || WheelState == wsWaitStart) {
        // A click of the wheel button ends wheel mode the way a user would.
        const codes::TButtonCodes& b = kButtons[Setting.WheelButton - 1];
        Hook({b.Down, fake::Cursor, XData(b), 0, 0});
        Hook({b.Up, fake::Cursor, XData(b), 0, 0});
      } else if (WheelState != wsIdle && QueueWriteIndex == QueueReadIndex) {
        Hook({MOVE, fake::Cursor, 0, 0, 0});
      }
    }
    const bool stuck = app_ != std::array<bool, 5>{};
    if (stuck) ++f.stuckRuns;
    if (WheelState != wsIdle || QueueWriteIndex != QueueReadIndex) ++f.notIdleRuns;
    f.appPresses += appPresses_;
    f.impossible += WheelImpossibleEvents;
    f.doublePresses += doublePresses_;
    f.strayReleases += strayReleases_;
    if (!shared_ && !toggled_) {
      ++f.cleanRuns;
      f.cleanDoublePresses += doublePresses_;
      f.cleanStrayReleases += strayReleases_;
    }
    appPresses_ = doublePresses_ = strayReleases_ = 0;
  }

 private:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // Whether the remap table lets two physical buttons act as the same
  // button: 0 (or out of range) keeps a button, 1 disables it, 2..5 name
  // the other buttons in order.
  static bool RemapShares() {
    const std::int32_t table[5] = {Setting.ChatChangeBtn1, Setting.ChatChangeBtn2, Setting.ChatChangeBtn3,
                                   Setting.ChatChangeBtn4, Setting.ChatChangeBtn5};
    std::array<int, 5> users{};
    for (int b = 0; b < 5; ++b) {
      const std::int32_t v = table[b];
      if (v == 1) continue;
      const int to = v < 2 || v > 5 ? b : (v - 2 < b ? v - 2 : v - 1);
      if (++users[static_cast<std::size_t>(to)] > 1) return true;
    }
    return false;
  }

  void PressOrRelease(bool press, long t) {
    const int b = Pick(0, 4);
    if (chatMode_ != 0 && !press && physical_[b] && Pick(0, 1)) {
      // A worn switch: the release bounces once before it settles.
      const long again = t + Pick(1, 20);
      scheduled_.push_back({again, b, true});
      scheduled_.push_back({again + Pick(1, 20), b, false});
    }
    SetButton(b, press);
  }

  void SetButton(int b, bool press) {
    if (physical_[b] == press) return;
    physical_[b] = press;
    Hook({press ? kButtons[b].Down : kButtons[b].Up, fake::Cursor, XData(kButtons[b]), 0, 0});
  }

  // What applications see of an event that got through.
  void Arrive(std::uint32_t msg, std::uint32_t xid) {
    const int b = ButtonOf(msg, xid);
    if (b < 0) return;
    const bool down = msg == kButtons[b].Down;
    if (down) {
      ++appPresses_;
      if (app_[b]) ++doublePresses_;
    } else if (!app_[b]) {
      ++strayReleases_;
    }
    app_[b] = down;
  }

  void Hook(const TMouseEvent& e) {
    const std::int32_t before = WheelState;
    const TVerdict v = MouseHookEngine(e);
    trail_ = trail_ * 1099511628211ull + (e.Message * 31u + static_cast<unsigned>(WheelState.load()) * 7u +
                                          (v == TVerdict::Pass ? 1u : 2u));
    if (trace_ && e.Message != MOVE)
      std::printf("  %s %03x x%u state %d->%d %s ring %d/%d app %d%d%d%d%d\n", e.Flags ? "inj" : "phy", e.Message,
                  e.MouseData >> 16, before, WheelState.load(), v == TVerdict::Pass ? "pass" : "SWALLOW",
                  QueueReadIndex.load(), QueueWriteIndex.load(), app_[0], app_[1], app_[2], app_[3], app_[4]);
    if (trace_ && e.Message == MOVE && before != WheelState)
      std::printf("  move state %d->%d %s\n", before, WheelState.load(), v == TVerdict::Pass ? "pass" : "SWALLOW");
    if (v == TVerdict::Pass) {
      if (e.Message == MOVE) fake::Cursor = e.Pt;
      Arrive(e.Message, e.MouseData >> 16);
    }
  }

  // Posted messages run later, in order.
  void DeliverPosted() { RunMainWindowLoop(delivered_, kMain); }

  void SenderPassAndReplay() {
    SenderPassThroughHook([this](const TMouseEvent& e) { Hook(e); });
  }

  public:
  bool trace_ = false;
  // Every event, its verdict and the state after it, folded into one number.
  std::uint64_t trail_ = 1469598103934665603ull;

 private:
  std::mt19937 rng_;
  std::array<bool, 5> physical_{}, app_{};
  std::size_t delivered_ = 0;
  struct Deadline {
    unsigned starts = 0;
    long at = 0;
  };
  std::array<Deadline, 3> deadlines_{};
  int chatMode_ = 0;
  struct Scheduled {
    long at;
    int button;
    bool press;
  };
  std::vector<Scheduled> scheduled_;
  bool inWheel_ = false;
  bool shared_ = false, toggled_ = false;
  long appPresses_ = 0, doublePresses_ = 0, strayReleases_ = 0;
};

TEST(WheelSimulation, NoButtonIsLeftHeldForApplications) {
  Findings f;
  for (unsigned seed = 1; seed <= 6000; ++seed) {
    Simulation sim(seed);
    sim.trace_ = seed == static_cast<unsigned>(std::atoi(std::getenv("SIM_TRACE") ? std::getenv("SIM_TRACE") : "0"));
    sim.Configure();
    sim.Run(1000, f);  // one second of use
    const long before = f.stuckRuns;
    sim.Settle(f);
    if (f.stuckRuns != before && std::getenv("SIM_LIST")) std::printf("stuck seed %u\n", seed);
  }
  std::printf("wheel simulation: %ld events, %ld wheel modes entered, %ld presses reached applications, "
              "%ld double presses, %ld stray releases, %ld ring items dropped, %ld runs left a button held, "
              "%ld runs not idle, %ld runs ended swapped, %ld impossible events\n",
              f.events, f.wheelModes, f.appPresses, f.doublePresses, f.strayReleases, f.dropped, f.stuckRuns,
              f.notIdleRuns, f.swappedRuns, f.impossible);
  EXPECT_GT(f.wheelModes, 0);
  EXPECT_GT(f.swappedRuns, 0);
  ExpectNoButtonFaults(f);
}

// The same with wheel mode finer than a notch, with and without the curve:
// its own timer and fine ring items change nothing for the buttons.
TEST(WheelSimulation, SmoothWheelModeLeavesNoButtonHeld) {
  Findings f;
  for (unsigned seed = 1; seed <= 2000; ++seed) {
    Simulation sim(seed * 104729u);
    sim.Configure();
    // The sender waits out a fine item's gap; its naps are this clock's only steps.
    EngineHost.SenderNap = [](unsigned ms) {
      fake::NowUs += static_cast<std::int64_t>(ms) * 1000;
      return true;
    };
    Setting.WheelSmooth = 1;
    Setting.WheelAccel = static_cast<std::int32_t>(seed % 3);
    sim.Run(1000, f);
    sim.Settle(f);
  }
  EngineHost.SenderNap = nullptr;
  std::printf("smooth wheel simulation: %ld events, %ld wheel modes entered, %ld presses reached applications, "
              "%ld runs left a button held, %ld runs not idle, %ld impossible events\n",
              f.events, f.wheelModes, f.appPresses, f.stuckRuns, f.notIdleRuns, f.impossible);
  EXPECT_GT(f.wheelModes, 0);
  ExpectNoButtonFaults(f);
}

// One reset returns the whole engine to its start: a run replays exactly,
// whatever ran before it, and the reset leaves every record as new.
TEST(WheelSimulation, OneResetLeavesNothingBehind) {
  const auto trail = [](unsigned seed) {
    Findings f;
    Simulation sim(seed);
    sim.Configure(seed % 3 == 0 ? 0 : static_cast<int>(seed % 3));
    sim.Run(1000, f);
    return sim.trail_;
  };
  for (unsigned seed = 1; seed <= 100; ++seed) {
    const std::uint64_t first = trail(seed);
    trail(seed + 5000);  // leaves the engine in whatever state that run ends in
    EXPECT_EQ(trail(seed), first) << "seed " << seed;
  }
  ResetHookEngine();
  EXPECT_EQ(Wheel, TWheelRecord{});
  EXPECT_EQ(Ring, TRingRecord{});
  EXPECT_EQ(Chat, TChatRecord{});
  EXPECT_EQ(Motion, TMotionRecord{});
  EXPECT_EQ(Hooks, THookRecord{});
  EXPECT_EQ(CursorFlags, TCursorFlags{});
}

// The same with a chattering mode on: bouncing releases, the bounce window's
// timer and the suspend hotkey switching the filter mid-click.
TEST(WheelSimulation, ChatteringModesLeaveNoButtonHeld) {
  for (int mode : {1, 2}) {
    Findings f;
    for (unsigned seed = 1; seed <= 2000; ++seed) {
      Simulation sim(seed * 7919u + static_cast<unsigned>(mode));
      sim.Configure(mode);
      sim.Run(1000, f);
      const long before = f.stuckRuns;
      sim.Settle(f);
      if (f.stuckRuns != before && std::getenv("SIM_LIST")) std::printf("stuck seed %u mode %d\n", seed, mode);
    }
    std::printf("chattering mode %d: %ld events, %ld presses reached applications, %ld double presses, "
                "%ld stray releases, %ld ring items dropped, %ld runs left a button held, %ld runs not idle, "
                "%ld impossible events\n",
                mode, f.events, f.appPresses, f.doublePresses, f.strayReleases, f.dropped, f.stuckRuns,
                f.notIdleRuns, f.impossible);
    EXPECT_GT(f.appPresses, 0);
    EXPECT_EQ(f.impossible, 0) << "mode " << mode;
    EXPECT_EQ(f.stuckRuns, 0) << "mode " << mode;
    EXPECT_EQ(f.notIdleRuns, 0) << "mode " << mode;
    EXPECT_EQ(f.dropped, 0) << "mode " << mode;
    // Elsewhere a release held back before a suspend still arrives late, and
    // a shared target sees both buttons' presses: those are wanted.
    std::printf("  %ld clean runs: %ld double presses, %ld stray releases\n", f.cleanRuns, f.cleanDoublePresses,
                f.cleanStrayReleases);
    EXPECT_GT(f.cleanRuns, 100) << "mode " << mode;
    EXPECT_EQ(f.cleanDoublePresses, 0) << "mode " << mode;
    EXPECT_EQ(f.cleanStrayReleases, 0) << "mode " << mode;
  }
}

// Realistic rates: a 1000 Hz mouse moving steadily in wheel mode with the
// injected delivery path, the sender passing every 30 ms.
TEST(WheelSimulation, RingOverflowAtRealisticRates) {
  for (int vertical : {1, 5, 25}) {
    for (int speed : {1, 3}) {  // pixels per millisecond
      fake::ResetWindows();
      Setting = DefaultSetting();
      Setting.WheelVertical = vertical;
      ResetHookEngine();
      QueueDropped = 0;
      WheelState = wsWheel;
      ScrollMethodV = 0;
      fake::Cursor = {500, 500};
      long notches = 0;
      for (int ms = 0; ms < 10000; ++ms) {
        WheelScrollStep({500, 500 - speed});
        if (ms % 30 == 29) {
          fake::Injections.clear();
          SenderPass();
          notches += static_cast<long>(fake::Injections.size());
        }
      }
      // The user stops; the notches still owed go out with the next passes.
      for (int pass = 0; pass < 100 && (WheelAccV != 0 || QueueWriteIndex != QueueReadIndex); ++pass) {
        WheelScrollStep({500, 500});
        fake::Injections.clear();
        SenderPass();
        notches += static_cast<long>(fake::Injections.size());
      }
      std::printf("ring at 1000 Hz, %d px/ms, %d px per notch: %ld notches injected, %u items dropped\n", speed,
                  vertical, notches, QueueDropped);
      EXPECT_EQ(QueueDropped, 0u) << speed << " px/ms, " << vertical << " px per notch";
      EXPECT_EQ(QueueWriteIndex, QueueReadIndex);
      // At a pixel a notch no remainder is dropped: every pixel is a notch.
      if (vertical == 1) EXPECT_EQ(notches, 10000L * speed) << speed << " px/ms";
      EXPECT_GT(notches, 0);
    }
  }
}

}  // namespace
