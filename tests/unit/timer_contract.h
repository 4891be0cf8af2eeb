// What the engine may expect of its timer calls, as one table of cases that
// runs against the test double (with a clock that follows what the double
// records) and against the Win32 timers (with real time), so the double
// cannot promise what Windows does not do.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/timers.h"

// Drives one timer (MainTimer::Scroll) through the platform calls.
class TTimerDriver {
 public:
  virtual ~TTimerDriver() = default;
  virtual void Reset() = 0;
  // Lets time pass; the timer's handler counts its firings and leaves the
  // timer running, like a periodic timer the engine forgot to stop.
  virtual void Wait(unsigned ms) = 0;
  virtual int Fired() const = 0;
};

struct TTimerAction {
  unsigned waitBefore;  // ms of waiting before the action
  enum { Start, Stop } what;
  unsigned interval;
};

struct TTimerCase {
  const char* name;
  std::vector<TTimerAction> actions;
  unsigned waitAfter;  // ms after the last action, before the check
  int fired;           // firings counted at the check
  bool running;
};

// Checkpoints lie half an interval away from any firing, so a late tick of
// the real timers cannot change the count.
inline const std::vector<TTimerCase>& TimerContractCases() {
  using A = TTimerAction;
  static const std::vector<TTimerCase> cases = {
      {"a started timer fires once its interval has passed", {{0, A::Start, 400}}, 600, 1, true},
      {"it keeps firing until stopped", {{0, A::Start, 400}}, 1000, 2, true},
      {"interval 0 never fires", {{0, A::Start, 0}}, 900, 0, true},
      {"a stopped timer never fires", {{0, A::Start, 400}, {200, A::Stop, 0}}, 700, 0, false},
      {"starting a running timer restarts its count", {{0, A::Start, 400}, {200, A::Start, 400}}, 300, 0, true},
      {"a restarted timer fires one interval after the restart", {{0, A::Start, 400}, {200, A::Start, 400}}, 600,
       1, true},
      {"a new interval counts from the restart", {{0, A::Start, 400}, {200, A::Start, 1000}}, 600, 0, true},
  };
  return cases;
}

inline void RunTimerContract(TTimerDriver& d) {
  for (const TTimerCase& c : TimerContractCases()) {
    SCOPED_TRACE(c.name);
    d.Reset();
    for (const TTimerAction& a : c.actions) {
      d.Wait(a.waitBefore);
      if (a.what == TTimerAction::Start)
        plat::TimerStart(plat::MainTimer::Scroll, a.interval);
      else
        plat::TimerStop(plat::MainTimer::Scroll);
    }
    d.Wait(c.waitAfter);
    EXPECT_EQ(d.Fired(), c.fired);
    EXPECT_EQ(plat::TimerRunning(plat::MainTimer::Scroll), c.running);
    plat::TimerStop(plat::MainTimer::Scroll);
  }
}
