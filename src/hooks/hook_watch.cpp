#include "hooks/hook_watch.h"

// Main thread only: the hooks, the timer and HookProc all run there.
THookWatch HookWatch;

namespace {

void Resample(std::uint32_t lastInputTick) {
  HookWatch.SeenCalls = HookWatch.Calls;
  HookWatch.SeenInput = lastInputTick;
  HookWatch.UnseenChecks = 0;
  HookWatch.Resting = false;
}

}  // namespace

void HookWatchArm(std::uint32_t lastInputTick) {
  HookWatch.Armed = true;
  HookWatch.Backoff = 0;
  Resample(lastInputTick);
}

void HookWatchDisarm() {
  HookWatch.Armed = false;
  HookWatch.UnseenChecks = 0;
  HookWatch.Resting = false;
}

void HookWatchPause(bool paused, std::uint32_t lastInputTick) {
  HookWatch.Paused = paused;
  Resample(lastInputTick);
}

bool HookWatchCheck(std::uint32_t nowTick, std::uint32_t lastInputTick) {
  THookWatch& w = HookWatch;
  if (!w.Armed || w.Paused) return false;
  // Only changes are compared, never the input's time stamp with our own
  // tick: the system stamps input before it calls any hook.
  const bool input = lastInputTick != w.SeenInput;
  const bool called = w.Calls != w.SeenCalls;
  w.SeenInput = lastInputTick;
  w.SeenCalls = w.Calls;
  w.Resting = !called && !input && w.UnseenChecks == 0;
  if (called) {
    // An event whose call was still on its way at the last look is seen now.
    w.UnseenChecks = 0;
    w.Backoff = 0;
    return false;
  }
  if (!input) return false;  // quiet: no evidence either way
  if (w.UnseenChecks++ == 0) w.UnseenSince = nowTick;
  // Only a later look that found new input again can decide: one unseen
  // event may have lost its call to a time-out while the hook stayed in
  // (older systems), and that alone proves nothing.
  return nowTick - w.UnseenSince >= kHookSilenceMs << w.Backoff;
}

std::uint32_t HookWatchPeriodMs() { return HookWatch.Resting ? kHookWatchRestPeriodMs : kHookWatchPeriodMs; }

bool HookWatchEndRest() {
  if (!HookWatch.Resting || HookWatch.Calls == HookWatch.SeenCalls) return false;
  HookWatch.Resting = false;
  return true;
}

void HookWatchReinstalled(std::uint32_t lastInputTick) {
  const std::uint32_t backoff = HookWatch.Backoff;
  HookWatchArm(lastInputTick);
  HookWatch.Backoff = backoff < kHookWatchMaxBackoff ? backoff + 1 : backoff;
  ++HookWatch.Reinstalls;
}
