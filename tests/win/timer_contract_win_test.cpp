// The timer contract against the Win32 timers: a form timer bound to the
// engine's id, real time, the message loop pumped while waiting.
#include "platform/win32/forms.h"
#include "timer_contract.h"
#include "win_test_util.h"

namespace {

class WinTimerDriver : public TTimerDriver {
 public:
  WinTimerDriver() : timer_(0, [this] { ++fired_; }) { BindMainTimer(plat::MainTimer::Scroll, &timer_); }
  ~WinTimerDriver() override { BindMainTimer(plat::MainTimer::Scroll, nullptr); }
  void Reset() override {
    timer_.SetEnabled(false);
    PumpFor(20);
    fired_ = 0;
  }
  void Wait(unsigned ms) override { PumpFor(static_cast<DWORD>(ms)); }
  int Fired() const override { return fired_; }

 private:
  int fired_ = 0;
  TTimer timer_;
};

TEST(TimerContractWin, TheWin32TimersKeepIt) {
  WinTimerDriver d;
  RunTimerContract(d);
}

}  // namespace
