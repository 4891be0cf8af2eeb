// The timer contract against the test double: a millisecond clock that
// fires what the double records as running, counting from its last start.
#include "fake_window.h"
#include "timer_contract.h"

namespace {

class FakeTimerDriver : public TTimerDriver {
 public:
  void Reset() override {
    fake::Timers.clear();
    fired_ = 0;
    now_ = 0;
    seenStarts_ = 0;
  }
  void Wait(unsigned ms) override {
    for (unsigned i = 0; i < ms; ++i) {
      ++now_;
      const fake::TimerState& t = fake::Timers[plat::MainTimer::Scroll];
      if (t.starts != seenStarts_) {
        seenStarts_ = t.starts;
        due_ = now_ - 1 + t.interval;
      }
      if (!t.running || t.interval == 0 || now_ < due_) continue;
      ++fired_;
      due_ = now_ + t.interval;
    }
  }
  int Fired() const override { return fired_; }

 private:
  int fired_ = 0;
  unsigned now_ = 0, due_ = 0, seenStarts_ = 0;
};

TEST(TimerContract, TheDoubleKeepsIt) {
  FakeTimerDriver d;
  RunTimerContract(d);
}

}  // namespace
