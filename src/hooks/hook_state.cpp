#include "hooks/hook_state.h"

std::atomic<std::int32_t> WheelState{wsIdle};
plat::Point WheelAnchor;
std::uint8_t SavedCursorAlpha = 0;
std::int32_t ScrollMethodV = 0;
std::int32_t ScrollMethodH = 0;
std::uintptr_t TargetWnd = 0;
std::int32_t CleaningMode = 0;
std::atomic<bool> CurHidden{false};
std::atomic<std::int32_t> QueueWriteIndex{0};
std::atomic<std::int32_t> QueueReadIndex{0};
std::uintptr_t MouseHookHandle = 0;
std::uintptr_t KeyboardHookHandle = 0;

void ResetHookEngineState() {
  ScrollMethodV = 0;
  ScrollMethodH = 0;
  WheelState = wsIdle;
  MouseHookHandle = 0;
  KeyboardHookHandle = 0;
  TargetWnd = 0;
  CleaningMode = 0;
  CurHidden = false;
  QueueWriteIndex = 0;
  QueueReadIndex = 0;
}
