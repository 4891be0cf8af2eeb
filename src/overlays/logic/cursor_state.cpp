#include "overlays/logic/cursor_state.h"

std::atomic<std::int32_t> CurRevStatus{0};
std::atomic<bool> CursorRefresh{false};
std::atomic<bool> ForceSysCursor{false};
std::atomic<bool> CurPosLost{false};
std::atomic<bool> WheelStartMark{false};
std::atomic<bool> WheelCursorHide{false};
std::atomic<bool> WheelCursorMark{false};
std::atomic<bool> BigCurOn{false};
std::atomic<bool> ImeOpen{false};
std::atomic<bool> ImeMarkPreview{false};
std::atomic<bool> CursorAutoHidden{false};
std::atomic<bool> CursorKeyHidden{false};
std::atomic<std::uintptr_t> CursorFormHandle{0};

void ResetCursorState() {
  CurRevStatus = 0;
  CursorRefresh = false;
  ForceSysCursor = false;
  CurPosLost = false;
  WheelStartMark = false;
  WheelCursorHide = false;
  WheelCursorMark = false;
  BigCurOn = false;
  ImeOpen = false;
  ImeMarkPreview = false;
  CursorAutoHidden = false;
  CursorKeyHidden = false;
}
