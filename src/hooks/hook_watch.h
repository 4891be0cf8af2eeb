// Finds low-level hooks that Windows removed behind our back and says when
// to install them again. Since Windows 7 a hook that does not answer within
// the system's hook time-out is dropped without notice; the handles we hold
// still look valid, and the wheel mode, the chattering filter and the key
// hiding would stay dead until a restart. Portable: the Windows side feeds
// it the system's last-input time from a timer and reinstalls on request.
#pragma once

#include <cstdint>

// How long the hooks may stay silent while input keeps arriving before we
// call them removed. A live hook is called for every event, at the latest
// when the hooks ahead of it in the chain have answered or timed out; the
// system caps that time-out at 1000 ms (Windows 10 1709 and later), so a
// second of unseen input is no slow hook, and a user who finds the wheel
// dead gets it back about as fast as they would try again.
constexpr std::uint32_t kHookSilenceMs = 1000;
// How often the timer looks: twice a second costs nothing measurable and
// keeps the detection within kHookSilenceMs + one period.
constexpr std::uint32_t kHookWatchPeriodMs = 500;
// After a look that found neither input nor a call the watch rests: at rest
// it is the main thread's only wake-up. A hook call ends the rest at once
// (HookWatchEndRest, after the call), so the hooks dropped for a call that
// timed out, which needs input, are found as fast as ever; only input that
// never reached a hook since the rest began waits for this look.
constexpr std::uint32_t kHookWatchRestPeriodMs = 10000;
// Input that the system never shows our hooks (a secure desktop, a window
// we may not hook) looks like removal too; each reinstall that did not bring
// a call back doubles the silence asked for next time, up to this shift.
constexpr std::uint32_t kHookWatchMaxBackoff = 6;

struct THookWatch {
  // The hook procedures add one per call: the only cost on the hook path.
  std::uint32_t Calls = 0;
  bool Armed = false;   // the hooks are meant to be in (HookProc installed them)
  bool Paused = false;  // the session is locked: its input is not ours to see
  // The watcher's own memory, written by the timer only.
  std::uint32_t SeenCalls = 0;
  std::uint32_t SeenInput = 0;
  std::uint32_t UnseenSince = 0;   // tick of the first check that found unseen input
  std::uint32_t UnseenChecks = 0;  // checks in a row that found input and no call
  std::uint32_t Backoff = 0;       // reinstalls in a row that brought no call back
  std::uint32_t Reinstalls = 0;    // hooks found removed and installed again
  bool Resting = false;            // the last look found nothing to follow
  bool operator==(const THookWatch&) const = default;
};

extern THookWatch HookWatch;

// The hooks were just installed (start-up, the tray's re-initialisation,
// the settings window's change of hook kind, a reinstall of our own):
// whatever input came before is nobody's fault.
void HookWatchArm(std::uint32_t lastInputTick);
// The hooks were taken out on purpose (shut-down).
void HookWatchDisarm();
// The session was locked (true) or unlocked (false).
void HookWatchPause(bool paused, std::uint32_t lastInputTick);
// One look, from the timer: true when the hooks should be installed again
// (the caller does it and calls HookWatchReinstalled). now and the last
// input time are the system's millisecond ticks; they may wrap.
bool HookWatchCheck(std::uint32_t nowTick, std::uint32_t lastInputTick);
// The timer's period after the last look.
std::uint32_t HookWatchPeriodMs();
// After a hook call: true when it ended the rest (the caller sets the
// timer's short period again).
bool HookWatchEndRest();
// Counts the reinstall and arms the watch again, keeping the back-off.
void HookWatchReinstalled(std::uint32_t lastInputTick);
