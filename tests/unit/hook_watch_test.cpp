// The watch that finds hooks the system removed: fed looks from a timer
// with a scripted input clock and hook calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hooks/hook_state.h"
#include "hooks/hook_watch.h"

namespace {

// One timer period per letter, then a look: 'c' input that reached the
// hooks, 'i' input the hooks never saw, '.' no input, 'A' the hooks
// installed again on purpose (the settings window's change of hook kind),
// 'L' session locked, 'U' unlocked. Returns the looks (1-based) that asked
// for a reinstall; each one is done at once, as the main window does.
struct WatchRun {
  std::uint32_t now = 1000;
  std::uint32_t input = 500;
  std::vector<int> reinstalls;
  bool followPeriod = false;  // the next look comes after the period the watch asks for

  explicit WatchRun(std::uint32_t start = 1000) : now(start), input(start - 500) {
    ResetHookEngine();
    HookWatchArm(input);
  }
  WatchRun& Script(const std::string& steps) {
    int look = 0;
    for (const char s : steps) {
      now += followPeriod ? HookWatchPeriodMs() : kHookWatchPeriodMs;
      switch (s) {
        case 'c': input = now - 7; ++HookWatch.Calls; break;
        case 'i': input = now - 7; break;
        case 'A': HookWatchArm(input); continue;
        case 'L': HookWatchPause(true, input); continue;
        case 'U': HookWatchPause(false, input); continue;
        default: break;
      }
      ++look;
      if (HookWatchCheck(now, input)) {
        reinstalls.push_back(look);
        HookWatchReinstalled(input);
      }
    }
    return *this;
  }
};

using Looks = std::vector<int>;

TEST(HookWatch, ReinstallsOnlyAfterASecondOfInputNoHookSaw) {
  struct Case { const char* script; Looks expected; const char* why; };
  const Case cases[] = {
      {"cccccccccccc", {}, "input flowing through live hooks"},
      {"............", {}, "no input at all"},
      {"ccciii", {6}, "removed: the third look of unseen input is a second after the first"},
      {"ccci.i.i", {6}, "quiet looks in between neither count nor forgive"},
      {"ci..........", {}, "one unseen event: its call may have been lost to a time-out"},
      {"icicicicicic", {}, "a call still on its way at one look is seen at the next"},
      {"ciiciiciic", {}, "every call starts the silence again"},
      {"ciiAiiii", {6}, "installing on purpose restarts the count"},
      {"ciiLiiiiiiiiiU", {}, "a locked session's input is not ours to see"},
      {"cLUiii", {4}, "after unlocking the watch looks again"},
  };
  for (const Case& c : cases) {
    WatchRun run;
    run.Script(c.script);
    EXPECT_EQ(run.reinstalls, c.expected) << c.script << ": " << c.why;
    EXPECT_EQ(HookWatch.Reinstalls, c.expected.size()) << c.script;
  }
}

// At rest the timer looks seldom; whatever it finds to follow brings the
// short period back before anything is decided, and so does a hook call.
TEST(HookWatch, LooksSeldomAtRestAndOftenWhileThereIsInput) {
  struct Case { const char* script; std::uint32_t period; Looks expected; const char* why; };
  const Case cases[] = {
      {"", kHookWatchPeriodMs, {}, "just installed"},
      {"c.", kHookWatchRestPeriodMs, {}, "a quiet look after input through the hooks"},
      {"....c", kHookWatchPeriodMs, {}, "input through the hooks"},
      {"ci.", kHookWatchPeriodMs, {}, "unseen input still to decide on"},
      {"....iii", kHookWatchPeriodMs, {7}, "removed after a rest: a second after the first unseen look"},
      {"ciiiL....", kHookWatchPeriodMs, {4}, "a locked session keeps the short period"},
  };
  for (const Case& c : cases) {
    WatchRun run;
    run.followPeriod = true;
    run.Script(c.script);
    EXPECT_EQ(HookWatchPeriodMs(), c.period) << c.script << ": " << c.why;
    EXPECT_EQ(run.reinstalls, c.expected) << c.script << ": " << c.why;
  }
  WatchRun rest;
  rest.Script("c.");
  EXPECT_FALSE(HookWatchEndRest()) << "no call since the rest began";
  ++HookWatch.Calls;
  EXPECT_TRUE(HookWatchEndRest()) << "a call ends the rest";
  EXPECT_EQ(HookWatchPeriodMs(), kHookWatchPeriodMs);
  EXPECT_FALSE(HookWatchEndRest()) << "once";
}

TEST(HookWatch, InputTheHooksAreNeverShownBacksOffUntilACallComesBack) {
  WatchRun run;
  // Silence asked for: 1 s, 2 s, 4 s ... each needs one look more than its
  // length in periods (the first unseen look starts the clock).
  std::string never(390, 'i');
  run.Script(never);
  EXPECT_EQ(run.reinstalls, (Looks{3, 8, 17, 34, 67, 132, 261, 390}));
  EXPECT_EQ(HookWatch.Backoff, kHookWatchMaxBackoff);
  // One call and the next removal is found at the first pace again.
  const int before = static_cast<int>(run.reinstalls.size());
  run.reinstalls.clear();
  run.Script("ciii");
  EXPECT_EQ(run.reinstalls, Looks{4});
  EXPECT_EQ(static_cast<int>(HookWatch.Reinstalls), before + 1);
}

TEST(HookWatch, TicksThatWrapAndAWatchNotArmed) {
  WatchRun wrapping(0xFFFFFFFFu - 1499);  // the silence runs across the wrap
  wrapping.Script("ciii");
  EXPECT_EQ(wrapping.reinstalls, Looks{4});

  WatchRun off;
  HookWatchDisarm();
  off.Script("iiiiiiii");
  EXPECT_TRUE(off.reinstalls.empty());
  EXPECT_EQ(HookWatch.Reinstalls, 0u);
}

TEST(HookWatch, TheEngineResetForgetsEverything) {
  WatchRun run;
  run.Script("ciii");
  ASSERT_EQ(HookWatch.Reinstalls, 1u);
  ResetHookEngine();
  EXPECT_EQ(HookWatch, THookWatch{});
}

}  // namespace
