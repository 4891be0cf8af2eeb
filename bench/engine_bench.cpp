// Cost of the mouse hook's decision per event, against the in-memory platform.
#include <benchmark/benchmark.h>

#include "fake_cursor.h"
#include "fake_platform.h"
#include "fake_window.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/mouse_engine.h"
#include "hooks/scroll_delivery.h"
#include "overlays/logic/cursor_state.h"
#include "settings/settings_file.h"
#include "settings/system_params.h"

namespace {

void Prepare() {
  fake::Reset();
  fake::ResetWindows();
  fake::ResetCursor();
  Setting = DefaultSetting();
  Setting.WheelButton = 3;
  UpdateButtonMessages();
  ResetHookEngine();
  MainWndHandle = 0x77;
  fake::Cursor = {500, 500};
  fake::WindowUnderPointer = fake::AddWindow(L"Target");
}

void BM_MoveInIdle(benchmark::State& state) {
  Prepare();
  TMouseEvent e{0x200, {501, 500}, 0, 0, 0};
  for (auto _ : state) {
    e.Pt.x ^= 1;
    benchmark::DoNotOptimize(MouseHookEngine(e));
  }
}
BENCHMARK(BM_MoveInIdle);

void BM_MoveInWheelModeThatDelivers(benchmark::State& state) {
  Prepare();
  WheelState = wsWheel;
  Setting.WheelVertical = 1;  // every move of a pixel is a notch
  const TMouseEvent e{0x200, {500, 499}, 0, 0, 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(MouseHookEngine(e));
    QueueReadIndex.store(QueueWriteIndex.load());  // the sender keeps up
  }
}
BENCHMARK(BM_MoveInWheelModeThatDelivers);

void BM_WheelPressResolvingFiftyEntriesDepthFive(benchmark::State& state) {
  Prepare();
  plat::Wnd w = 0;
  for (int depth = 0; depth < 5; ++depth)
    w = fake::AddWindow(L"Class" + std::to_wstring(depth), L"Caption " + std::to_wstring(depth), w);
  fake::WindowUnderPointer = w;
  for (int i = 0; i < 50; ++i)  // nothing matches: every entry is tried at every level
    Setting.WheelAppList.push_back({L"App", i % 4, L"NoSuchName" + std::to_wstring(i), 1, 1});
  const TMouseEvent press{0x207, {500, 500}, 0, 0, 0};
  std::size_t n = 0;
  for (auto _ : state) {
    WheelState = wsIdle;
    benchmark::DoNotOptimize(MouseHookEngine(press));
    if (++n % 4096 == 0) fake::Messages.clear();  // the posted start requests
  }
}
BENCHMARK(BM_WheelPressResolvingFiftyEntriesDepthFive);

// The ring under pressure: a 1000 Hz mouse moving steadily in wheel mode
// over the injected path. The sender passes every 30 ms and needs 1 ms per
// notch, during which the mouse moves on. Reports, per simulated 10 s, the
// notches owed and injected, how often wheel steps had to wait in the
// accumulator for room (delayed), items dropped, and the largest backlog.
void BM_RingPressure(benchmark::State& state) {
  const int pixelsPerNotch = static_cast<int>(state.range(0));
  const int pixelsPerMs = static_cast<int>(state.range(1));
  double owed = 0, injected = 0, delayed = 0, dropped = 0, maxBacklog = 0;
  for (auto _ : state) {
    Prepare();
    Setting.WheelVertical = pixelsPerNotch;
    WheelState = wsWheel;
    long notches = 0, busyUntil = 0, nextPass = 30;
    const long ms = 10000;
    for (long t = 0; t < ms; ++t) {
      MouseHookEngine({0x200, {500, 500 - pixelsPerMs}, 0, 0, 0});
      if (t >= nextPass && t >= busyUntil) {
        fake::Injections.clear();
        SenderPass();
        busyUntil = t + static_cast<long>(fake::Injections.size());
        nextPass = busyUntil + 30;
        notches += static_cast<long>(fake::Injections.size());
      }
      const double backlog = static_cast<double>((t + 1) * pixelsPerMs / pixelsPerNotch - notches);
      if (backlog > maxBacklog) maxBacklog = backlog;
    }
    owed += static_cast<double>(ms * pixelsPerMs / pixelsPerNotch);
    injected += static_cast<double>(notches);
    delayed += Ring.Deferred;
    dropped += QueueDropped;
  }
  state.counters["notches_owed"] = benchmark::Counter(owed, benchmark::Counter::kAvgIterations);
  state.counters["notches_injected"] = benchmark::Counter(injected, benchmark::Counter::kAvgIterations);
  state.counters["steps_delayed"] = benchmark::Counter(delayed, benchmark::Counter::kAvgIterations);
  state.counters["items_dropped"] = benchmark::Counter(dropped, benchmark::Counter::kAvgIterations);
  state.counters["max_backlog"] = maxBacklog;
}
BENCHMARK(BM_RingPressure)->ArgNames({"px_per_notch", "px_per_ms"})->ArgsProduct({{1, 5, 25}, {1, 3}})->Iterations(3);

}  // namespace
