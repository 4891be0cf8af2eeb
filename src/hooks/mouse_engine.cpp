#include "hooks/mouse_engine.h"

#include "hooks/chattering.h"
#include "hooks/engine_host.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/scroll_delivery.h"
#include "overlays/logic/cursor_state.h"
#include "platform/thread_owner.h"
#include "overlays/logic/idle_countdown.h"
#include "platform/timers.h"
#include "settings/setting.h"
#include "settings/system_params.h"

namespace {


void IdleReset() {
  RestartIdleCountdown();
  for (std::atomic<bool>* flag : {&CursorAutoHidden, &CursorKeyHidden}) {
    if (!*flag) continue;
    if (Setting.WheelCursorMode == 0 && plat::CursorWindowAlpha() == plat::cwCover) {
      plat::SetCursorWindowAlpha(plat::cwParked);
      plat::NudgeCursorAt(plat::CursorPosition());
    }
    *flag = false;
    WheelCursorMark = WheelState == wsWheel && (Setting.WheelCursorMode == 1 || Setting.WheelCursorMode == 2);
    CursorRefresh = true;
  }
}

// Whether the wheel machine sees this event as no more than another step
// for the list, or not at all: then what it leaves may wait for the hook
// call's end. Any other event must find it done first.
bool MachineLetsWorkWait(const TMouseEvent& e) {
  if (e.Message == codes::kMove) return WheelState == wsWheel;
  return !codes::IsButton(e.Message);
}

void ArmMarkReset(const TMouseEvent& e) {
  if (!WheelStartMark || WheelState == wsArmed) return;
  WheelStartMark = false;
  if (plat::CursorWindowAlpha() == plat::cwParked) {
    // Only wheel mode itself shows the anchor window again: after an
    // abandoned entry it would stay under the pointer and eat clicks.
    if (WheelCursorHide && WheelState == wsWheel)
      plat::SetCursorWindowAlpha(plat::cwAnchor);
    else if (!WheelCursorHide && MachineLetsWorkWait(e))
      DeferAnchorNudge();
    else if (!WheelCursorHide)
      plat::NudgeCursorAt(WheelAnchor);
  }
  CursorRefresh = true;
}

// The window put aside for a click in wheel mode comes back once the
// click's release has gone by (the event after it), never before.
void RestoreAsideWindow() {
  if (Wheel.AlphaRestore != TAlphaRestore::NextEvent) return;
  if (WheelState == wsWheel && plat::CursorWindowAlpha() == plat::cwParked)
    plat::SetCursorWindowAlpha(Wheel.SavedCursorAlpha);
  Wheel.SavedCursorAlpha = 0;
  Wheel.AlphaRestore = TAlphaRestore::None;
}

TWheelEvent ButtonEvent(const TMouseEvent& e) {
  const bool wheelButton = IsWheelButtonEvent(e);
  if (codes::IsPress(e.Message)) return wheelButton ? TWheelEvent::WheelPress : TWheelEvent::OtherPress;
  return wheelButton ? TWheelEvent::WheelRelease : TWheelEvent::OtherRelease;
}

// A physical move in wheel mode whose resets above have nothing to do only
// adds its step to those waiting: they may keep waiting for their message,
// since nothing it does changes what they see. Running them here would ask
// the system for the pointer inside the hook.
bool JoinsWaitingSteps(const TMouseEvent& e) {
  return e.Message == codes::kMove && WheelState == wsWheel && CleaningMode == cmOff &&
         ChatModeInForce() == chOff && Wheel.AlphaRestore != TAlphaRestore::NextEvent && !CursorAutoHidden &&
         !CursorKeyHidden && !WheelStartMark;
}

TVerdict Decide(const TMouseEvent& e) {
  // The chattering filter owns every event while it is on.
  if (TVerdict chat = TVerdict::Pass; ChatteringFilter(e, chat)) return chat;

  IdleReset();
  ArmMarkReset(e);

  if (e.Message == codes::kWheel || e.Message == codes::kHWheel) return TVerdict::Pass;
  if (e.Message == codes::kMove) return WheelOnEvent(TWheelEvent::Move, &e);
  if (!codes::IsButton(e.Message)) return TVerdict::Pass;
  return WheelOnEvent(ButtonEvent(e), &e);
}

}  // namespace

TVerdict MouseHookEngine(const TMouseEvent& e) {
  CheckOwner(TThreadRole::Main, "the cursor flags");
  const bool ours = e.Flags == codes::kInjected && (e.ExtraInfo == InjectMarker || e.Message == codes::kMove);
  // Usually done already by the message posted for them; an event that came
  // first must still see them done. Our own injection may go first when it
  // changes nothing they look at (the steps wait only in wheel mode, where
  // it just passes): the sender's notches may come before the message.
  EngineBeforeHookEvent(ours ? CleaningMode == cmOff && Wheel.AlphaRestore != TAlphaRestore::NextEvent
                             : JoinsWaitingSteps(e) && !DeferredStepsFull());
  if (CleaningMode != cmOff) {
    // Both cleaning modes freeze the mouse, our own injections included.
    if (CleaningMode == cmKeyboard && (e.Message == codes::kLUp || e.Message == codes::kRUp) &&
        EngineHost.EndCleaning)
      EngineHost.EndCleaning();
    return TVerdict::Swallow;
  }

  RestoreAsideWindow();

  if (ours) {
    if (Wheel.AlphaRestore == TAlphaRestore::AfterRelease && codes::IsRelease(e.Message) &&
        codes::ButtonOf(e.Message, XButtonId(e)) == Wheel.AsideButton)
      Wheel.AlphaRestore = TAlphaRestore::NextEvent;
    if (WheelState == wsPassThrough) {
      const std::int32_t w = QueueWriteIndex, r = QueueReadIndex;
      if (w == r || w == NextQueueIndex(r)) plat::SendToWindow(MainWndHandle, WM_APP_, APP_WHEEL_RESET, 0);
    }
    return TVerdict::Pass;
  }

  const TVerdict v = Decide(e);
  // A release ends whatever its press left to remember.
  if (codes::IsRelease(e.Message))
    if (const codes::TButton b = codes::ButtonOf(e.Message, XButtonId(e)); b != codes::mbNone)
      Ring.ReplayedUp[b] = 0;
  EngineAfterHookEvent();
  return v;
}

void ToggleHookSuspend() {
  const bool pause = !HookPaused && (Setting.WheelButton != 0 || Setting.ChatChangeMode != 0);
  SuspendHooks(pause);
  // A Control Panel refresh meanwhile derived the button values from a
  // wheel button of 0: derive them again, or wheel mode stays dead.
  if (!pause) UpdateButtonMessages();
}
