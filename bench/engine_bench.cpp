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
  ResetCursorState();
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

}  // namespace
