// Wheel mode finer than a notch, against the in-memory platform: the cost of
// one move's step with smooth scrolling off (the floor) and on, the bare
// arithmetic, and what a scripted 400-pixel path becomes (1 pixel a
// millisecond at 25 pixels a notch: 400 x 120 / 25 = 1920 units).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "fake_cursor.h"
#include "fake_platform.h"
#include "fake_window.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/scroll_delivery.h"
#include "hooks/smooth_scroll.h"
#include "hooks/wheel_machine.h"
#include "settings/settings_file.h"

namespace {

void Prepare(int smooth, int accel = 0) {
  fake::Reset();
  fake::ResetWindows();
  fake::ResetCursor();
  Setting = DefaultSetting();
  Setting.WheelSmooth = smooth;
  Setting.WheelAccel = accel;
  ResetHookEngine();
  MainWndHandle = 0x77;
  fake::Cursor = {500, 500};
  fake::WindowUnderPointer = fake::AddWindow(L"Target");
  WheelState = wsWheel;
}

// One move of a pixel up, a millisecond after the last; the sender keeps up.
void StepBench(benchmark::State& state, int smooth, int accel) {
  Prepare(smooth, accel);
  for (auto _ : state) {
    fake::NowUs += 1000;
    WheelScrollStep({500, 499});
    QueueReadIndex.store(QueueWriteIndex.load());
  }
}
void BM_StepNotches(benchmark::State& state) { StepBench(state, 0, 0); }  // the floor
void BM_StepSmooth(benchmark::State& state) { StepBench(state, 1, 0); }
void BM_StepSmoothWithCurve(benchmark::State& state) { StepBench(state, 1, 2); }
BENCHMARK(BM_StepNotches);
BENCHMARK(BM_StepSmooth);
BENCHMARK(BM_StepSmoothWithCurve);

void BM_SmoothUnits(benchmark::State& state) {
  TSmoothAxis a;
  std::int32_t px = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SmoothUnits(a, px, 25, AccelGain(2, MoveSpeed(px, 1000))));
    px = px % 7 + 1;
  }
}
BENCHMARK(BM_SmoothUnits);

// The path, with the sender passing every millisecond (a waiting sender) and
// the smooth timer firing 10 ms after it was started.
void BM_Path400(benchmark::State& state) {
  const int smooth = static_cast<int>(state.range(0));
  double events = 0, total = 0, smallest = 0, largest = 0;
  for (auto _ : state) {
    Prepare(smooth);
    long n = 0, sum = 0, lo = 1 << 30, hi = 0;
    std::int64_t timerAt = -1;
    const auto pass = [&] {
      fake::Injections.clear();
      while (SenderPass()) {
      }
      for (const auto& call : fake::Injections)
        for (const plat::MouseInput& in : call.inputs) {
          ++n;
          sum += in.Data;
          lo = std::min<long>(lo, std::abs(in.Data));
          hi = std::max<long>(hi, std::abs(in.Data));
        }
    };
    for (int ms = 0; ms < 460; ++ms) {
      fake::NowUs += 1000;
      if (ms < 400) WheelScrollStep({500, 499});
      if (fake::Timers[plat::MainTimer::Smooth].running && timerAt < 0) timerAt = fake::NowUs + 10000;
      if (timerAt >= 0 && fake::NowUs >= timerAt) {
        timerAt = -1;
        tmSmoothTimer();
      }
      pass();
    }
    events += static_cast<double>(n);
    total += static_cast<double>(sum);
    smallest = static_cast<double>(lo);
    largest = static_cast<double>(hi);
  }
  state.counters["events"] = benchmark::Counter(events, benchmark::Counter::kAvgIterations);
  state.counters["units"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  state.counters["units_owed"] = 1920;
  state.counters["smallest"] = smallest;
  state.counters["largest"] = largest;
}
BENCHMARK(BM_Path400)->ArgName("smooth")->Arg(0)->Arg(1)->Iterations(3);

}  // namespace
