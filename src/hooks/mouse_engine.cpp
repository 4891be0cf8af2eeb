#include "hooks/mouse_engine.h"

#include "hooks/chattering.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/motion_control.h"
#include "hooks/scroll_delivery.h"
#include "overlays/logic/cursor_set.h"
#include "overlays/logic/cursor_state.h"
#include "overlays/logic/cursor_table.h"
#include "platform/timers.h"
#include "settings/setting.h"

void (*CleaningEndProc)() = nullptr;
void (*HideCursorProc)(bool) = nullptr;

namespace {

// The button whose press ended wheel mode: only its release returns to idle.
// Another button pressed meanwhile reached the applications, so its release
// must reach them too, or they would keep it held.
std::uint32_t EndingUpMsg = 0;
std::int32_t EndingXButton = 0;

constexpr std::uint32_t kMove = 0x0200, kLDown = 0x0201, kLUp = 0x0202, kRDown = 0x0204, kRUp = 0x0205,
                        kMDown = 0x0207, kMUp = 0x0208, kWheel = 0x020A, kXDown = 0x020B, kXUp = 0x020C,
                        kHWheel = 0x020E;
constexpr std::uint32_t kInjected = 1;

bool IsPress(std::uint32_t m) { return m == kLDown || m == kRDown || m == kMDown || m == kXDown; }
bool IsRelease(std::uint32_t m) { return m == kLUp || m == kRUp || m == kMUp || m == kXUp; }
std::int32_t XButtonId(const TMouseEvent& e) { return static_cast<std::int32_t>(e.MouseData >> 16); }

// The flags with which the event is injected again; X-button id in bits 16-17.
std::int32_t EventFlags(const TMouseEvent& e) {
  switch (e.Message) {
    case kLDown: return 0x0002;
    case kLUp: return 0x0004;
    case kRDown: return 0x0008;
    case kRUp: return 0x0010;
    case kMDown: return 0x0020;
    case kMUp: return 0x0040;
    case kXDown: return 0x0080 + (XButtonId(e) << 16);
    case kXUp: return 0x0100 + (XButtonId(e) << 16);
    default: return 0;
  }
}

// A press given back while wheel mode runs with the anchor window showing.
std::int32_t PressFlags(const TMouseEvent& e) {
  if (e.Message == kXDown) return XButtonId(e) == 1 ? 0x10080 : 0x20080;
  return EventFlags(e);
}

bool IsWheelButtonPress(const TMouseEvent& e) {
  return WheelBtnDownMsg != 0 && e.Message == static_cast<std::uint32_t>(WheelBtnDownMsg) &&
         XButtonId(e) == WheelBtnXButton;
}

bool IsWheelButtonRelease(const TMouseEvent& e) {
  return WheelBtnUpMsg != 0 && e.Message == static_cast<std::uint32_t>(WheelBtnUpMsg) &&
         XButtonId(e) == WheelBtnXButton;
}

void SendMain(std::uintptr_t wParam, std::intptr_t lParam) {
  plat::SendToWindow(MainWndHandle, WM_APP_, wParam, lParam);
}

void PostMain(std::uintptr_t wParam, std::intptr_t lParam) {
  plat::PostToWindow(MainWndHandle, WM_APP_, wParam, lParam);
}

// Moves the real cursor one pixel away and back, so the system shows the
// cursor of whatever now lies under it.
void NudgeAt(plat::Point p) {
  plat::MoveCursorTo({p.x, p.y <= 0 ? p.y + 1 : p.y - 1});
  plat::MoveCursorTo(p);
}

void HideCursor(bool hide) {
  if (HideCursorProc) HideCursorProc(hide);
}

bool WheelCursorModeMarks() { return Setting.WheelCursorMode == 1 || Setting.WheelCursorMode == 2; }

void IdleReset() {
  plat::TimerSetTag(plat::MainTimer::CursorHide, Setting.CursorHideTime);
  for (std::atomic<bool>* flag : {&CursorAutoHidden, &CursorKeyHidden}) {
    if (!*flag) continue;
    if (Setting.WheelCursorMode == 0 && plat::CursorWindowAlpha() == 2) {
      plat::SetCursorWindowAlpha(0);
      NudgeAt(plat::CursorPosition());
    }
    *flag = false;
    WheelCursorMark = WheelState == wsWheel && WheelCursorModeMarks();
    CursorRefresh = true;
  }
}

void ArmMarkReset() {
  if (!WheelStartMark || WheelState == wsArmed) return;
  WheelStartMark = false;
  if (WheelCursorHide && plat::CursorWindowAlpha() == 0) plat::SetCursorWindowAlpha(1);
  if (!WheelCursorHide && plat::CursorWindowAlpha() == 0) NudgeAt(WheelAnchor);
  CursorRefresh = true;
}

// Gives up a wheel mode that has not begun because something else happened.
void CancelToPassThrough() { SendMain(APP_WHEEL, WHEEL_STOP); }

TVerdict StateMachine(const TMouseEvent& e) {
  const bool wheelPress = IsWheelButtonPress(e);
  const bool wheelRelease = IsWheelButtonRelease(e);
  const bool move = e.Message == kMove;
  const bool button = IsPress(e.Message) || IsRelease(e.Message);
  const bool other = button && !wheelPress && !wheelRelease;

  switch (WheelState.load()) {
    case wsIdle:
      if (wheelPress) {
        if (Setting.WheelButton <= 0) return TVerdict::Pass;
        ResolveScrollMethod(e.Pt.x, e.Pt.y);
        if (ScrollMethodV == 2 && ScrollMethodH == 2) return TVerdict::Pass;
        WheelState = wsWaitStart;
        PostMain(APP_WHEEL, WHEEL_START);
        return TVerdict::Swallow;
      }
      return move ? CursorMotionStep(e.Pt) : TVerdict::Pass;

    case wsWaitStart:
    case wsArmed:
      if (wheelPress) return TVerdict::Pass;
      if (wheelRelease) {
        if (WheelState == wsWaitStart) {
          WheelState = wsPassThrough;
          CancelToPassThrough();
          QueueInput(qkWheelClick, 0);
          QueueInput(qkWheelClick, 1);
        } else {
          WheelState = wsWheel;
          WheelCursorHide = Setting.WheelCursorMode != 0;
          WheelCursorMark = WheelCursorModeMarks();
          PostMain(APP_WHEEL, WHEEL_ENTER);
        }
        return TVerdict::Swallow;
      }
      if (move) {
        if (e.Pt == WheelAnchor) return TVerdict::Pass;
        CancelToPassThrough();
        WheelState = wsCancelled;
        QueueInput(qkWheelPress, 0);
        return TVerdict::Swallow;
      }
      if (other) {
        CancelToPassThrough();
        WheelState = wsPassThrough;
        QueueInputPair(EventFlags(e));
        return TVerdict::Swallow;
      }
      return TVerdict::Pass;

    case wsWheel:
      if (wheelRelease) return Setting.WheelRelease ? TVerdict::Pass : TVerdict::Swallow;
      if (move) {
        WheelScrollStep(e.Pt);
        return TVerdict::Swallow;
      }
      return TVerdict::Pass;

    case wsCancelled:
      return move ? TVerdict::Swallow : TVerdict::Pass;

    case wsPassThrough:
      if (wheelPress) {
        SendMain(APP_WHEEL_RESET, 0);
        return TVerdict::Pass;
      }
      if (wheelRelease || move || other) PostMain(APP_WHEEL_RESET, 0);
      return TVerdict::Pass;

    default:  // wsEnding: the ending release was handled before
      return TVerdict::Pass;
  }
}

}  // namespace

TVerdict MouseHookEngine(const TMouseEvent& e) {
  if (CleaningMode != 0) {
    if (CleaningMode == 1 && (e.Message == kLUp || e.Message == kRUp) && CleaningEndProc) CleaningEndProc();
    return TVerdict::Swallow;
  }

  if (e.Flags == kInjected && (e.ExtraInfo == InjectMarker || e.Message == kMove)) {
    if (WheelState == wsPassThrough) {
      const std::int32_t w = QueueWriteIndex, r = QueueReadIndex;
      if (w == r || w == NextQueueIndex(r)) SendMain(APP_WHEEL_RESET, 0);
    }
    return TVerdict::Pass;
  }

  // The chattering filter owns every event while it is on.
  if (TVerdict chat = TVerdict::Pass; ChatteringFilter(e, chat)) return chat;

  IdleReset();
  ArmMarkReset();

  const bool press = IsPress(e.Message), release = IsRelease(e.Message);
  if (press && WheelState == wsWheel) {
    if (!Setting.WheelRelease || IsWheelButtonPress(e)) {
      WheelState = wsEnding;
      EndingUpMsg = e.Message + 1;  // every button's up message follows its down message
      EndingXButton = XButtonId(e);
      return TVerdict::Swallow;
    }
    if (const std::uint8_t alpha = plat::CursorWindowAlpha(); alpha != 0) {
      SavedCursorAlpha = alpha;
      plat::SetCursorWindowAlpha(0);
      QueueInput(qkButton, PressFlags(e));
      return TVerdict::Swallow;
    }
    SavedCursorAlpha = 0;
  }
  if (press) AxisRetakeAtPress();
  if (release) {
    if (WheelState == wsWheel && SavedCursorAlpha != 0) {
      plat::SetCursorWindowAlpha(SavedCursorAlpha);
      SavedCursorAlpha = 0;
    }
    if (WheelState == wsEnding && e.Message == EndingUpMsg && XButtonId(e) == EndingXButton) {
      if (plat::CursorWindowAlpha() != 0) {
        plat::SetCursorWindowAlpha(0);
        NudgeAt(WheelAnchor);
      }
      SendMain(APP_WHEEL_RESET, 0);
      return TVerdict::Swallow;
    }
  }

  // Button events keep their order behind injected ones, and never slip past
  // a cover window.
  if ((press || release) &&
      (QueueWriteIndex != QueueReadIndex ||
       (plat::CursorWindowAlpha() == 2 && !IsWheelButtonPress(e) && !IsWheelButtonRelease(e)))) {
    plat::SetCursorWindowAlpha(0);
    QueueInput(qkButton, EventFlags(e));
    return TVerdict::Swallow;
  }

  if (e.Message == kWheel || e.Message == kHWheel) return TVerdict::Pass;
  return StateMachine(e);
}

void WheelAppMessage(std::uintptr_t wParam, std::intptr_t lParam) {
  if (wParam == APP_WHEEL) {
    switch (lParam) {
      case WHEEL_START:
        if (WheelState == wsWaitStart)
          plat::TimerStart(plat::MainTimer::Scroll, static_cast<unsigned>(Setting.WheelStartTime) * 100);
        break;
      case WHEEL_STOP:
        plat::TimerStop(plat::MainTimer::Scroll);
        plat::TimerStop(plat::MainTimer::Cancel);
        break;
      case WHEEL_ENTER:
        plat::TimerStop(plat::MainTimer::Cancel);
        plat::SetCursorWindowAlpha(0);
        DetermineScrollTarget();
        break;
      default:
        break;
    }
  } else if (wParam == APP_WHEEL_RESET) {
    plat::TimerStop(plat::MainTimer::Scroll);
    plat::TimerStop(plat::MainTimer::Cancel);
    WheelCursorHide = false;
    WheelCursorMark = false;
    CursorRefresh = true;
    WheelState = wsIdle;
  }
}

void tmScrollTimer() {
  plat::TimerStop(plat::MainTimer::Scroll);
  if (WheelState != wsWaitStart) return;
  WheelAnchor = plat::CursorPosition();
  WheelStartMark = true;
  WheelState = wsArmed;
  CursorRefresh = true;
  const std::uintptr_t cursor = GetCurrentCursor();
  if (cursor != 0 && (cursor < StdCursorHandleFirst || cursor > StdCursorHandleLast)) {
    // An application's own cursor: lay the anchor window under the pointer so the mark shows.
    plat::SetCursorWindowAlpha(1);
    plat::EngageCursorWindow(WheelAnchor.x - 1, WheelAnchor.y - 1, 3, 3);
  }
  plat::TimerStart(plat::MainTimer::Cancel, static_cast<unsigned>(Setting.WheelCancelTime) * 100);
}

void tmCancelTimer() {
  plat::TimerStop(plat::MainTimer::Cancel);
  WheelStartMark = false;
  WheelState = wsPassThrough;
  QueueInput(qkWheelPress, 0);
  plat::SetCursorWindowAlpha(0);
  HideCursor(CurHidden.load());
}

void ToggleHookSuspend() {
  if (Setting.WheelButton != 0 || Setting.ChatChangeMode != 0) {
    Setting.WheelBtnSave = Setting.WheelButton;
    Setting.ChatModeSave = Setting.ChatChangeMode;
    Setting.WheelButton = 0;
    Setting.ChatChangeMode = 0;
  } else {
    Setting.WheelButton = Setting.WheelBtnSave;
    Setting.ChatChangeMode = Setting.ChatModeSave;
  }
}
