#include "hooks/chattering.h"

#include <array>

#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/wheel_machine.h"
#include "platform/timers.h"
#include "settings/setting.h"

namespace {

using codes::TButton;

// What a button's last press became in remap mode.
constexpr std::int32_t kPassed = 0, kDisabled = -1;

std::int32_t ChangeSetting(int button) {
  const std::int32_t v = std::array<std::int32_t, codes::kButtonCount>{
      Setting.ChatChangeBtn1, Setting.ChatChangeBtn2, Setting.ChatChangeBtn3, Setting.ChatChangeBtn4,
      Setting.ChatChangeBtn5}[static_cast<std::size_t>(button)];
  return v >= 0 && v <= 5 ? v : 0;
}

// Values 2-5 name the other four buttons in order, the button itself left out.
TButton Replacement(int button, std::int32_t value) {
  const int other = value - 2;
  return TButton(other < button ? other : other + 1);
}

// The ring value that acts as logical button b, whatever the swap.
std::int32_t LogicalFlags(TButton b, bool press) {
  return codes::ItemFlags(codes::Physical(b, MouseSwapped), press);
}

// The settings window, its dialogs and the tray menu always take the
// buttons as they are: a remapped left button could not undo itself there.
// Asked only for a press the remap would change. The engaged own-cursor
// window stands in for the application under it.
bool OnOwnWindow(plat::Point at) {
  const plat::Wnd w = plat::WindowAtPoint(at);
  return w != 0 && w != plat::CursorWindow() && plat::IsOwnWindow(w);
}

}  // namespace

bool ChatteringFilter(const TMouseEvent& e, TVerdict& verdict) {
  const std::int32_t xid = XButtonId(e);
  // A release whose press was remapped follows its press, whatever the mode
  // is now; otherwise applications would keep the replacement held.
  if (!codes::IsPress(e.Message)) {
    const TButton b = codes::ButtonOf(e.Message, xid);
    if (b != codes::mbNone && Chat.RemapHeld[b] != kPassed) {
      verdict = ChatRemapEvent(e.Message, xid, e.Pt);
      return true;
    }
  }
  const std::int32_t mode = ChatModeInForce();
  if (mode == chOff) return false;
  CursorSlowToggle = false;
  CursorAjustToggle = false;
  if (mode == chRemap) {
    verdict = ChatRemapEvent(e.Message, xid, e.Pt);
    return true;
  }
  if (mode == chDiscard) {
    verdict = ChatDiscardEvent(e.Message, xid);
    return true;
  }
  return false;
}

TVerdict ChatRemapEvent(std::uint32_t msg, std::int32_t xid, plat::Point at) {
  const TButton b = codes::ButtonOf(msg, xid);
  if (b == codes::mbNone) return TVerdict::Pass;
  if (!codes::IsPress(msg)) {
    const std::int32_t held = Chat.RemapHeld[b];
    Chat.RemapHeld[b] = kPassed;
    if (held == kPassed) return TVerdict::Pass;
    if (held != kDisabled) QueueInput(qkButton, held);
    return TVerdict::Swallow;
  }
  const std::int32_t v = ChangeSetting(b);
  if (v == 0 || OnOwnWindow(at)) {
    Chat.RemapHeld[b] = kPassed;
    return TVerdict::Pass;
  }
  if (v == 1) {
    Chat.RemapHeld[b] = kDisabled;
    return TVerdict::Swallow;
  }
  const TButton to = Replacement(b, v);
  QueueInput(qkButton, LogicalFlags(to, true));
  // The release that undoes this press, fixed now: a swap or a settings
  // change before the release must not strand the replacement.
  Chat.RemapHeld[b] = LogicalFlags(to, false);
  return TVerdict::Swallow;
}

TVerdict ChatDiscardEvent(std::uint32_t msg, std::int32_t xid) {
  if (ChatReleasePending) {
    if (msg != Chat.PendingDownMsg || xid != Chat.PendingXButton) return TVerdict::Pass;
    plat::TimerStop(plat::MainTimer::Chat);
    ChatReleasePending = false;
    return TVerdict::Swallow;
  }
  if (ChatBtnUpMsg == 0 || xid != ChatBtnXButton) return TVerdict::Pass;
  if (msg == static_cast<std::uint32_t>(ChatBtnDownMsg)) {
    // The late release may still wait in the ring: a press passing now would
    // overtake it, and applications would lose this click.
    if (QueueWriteIndex == QueueReadIndex) return TVerdict::Pass;
    const TMouseEvent press{msg, {}, static_cast<std::uint32_t>(xid) << 16, 0, 0};
    return HoldBackButton(ReplayValue(press)) ? TVerdict::Swallow : TVerdict::Pass;
  }
  if (msg != static_cast<std::uint32_t>(ChatBtnUpMsg)) return TVerdict::Pass;
  // A window of 0 would never fire and keep the release back for good.
  if (Setting.ChatteringTime <= 0) return TVerdict::Pass;
  // Undo a replayed press exactly; otherwise this button as the system sees it now.
  const TMouseEvent release{msg, {}, static_cast<std::uint32_t>(xid) << 16, 0, 0};
  const std::int32_t up = ReplayValue(release);
  if (TakeLostPress(up)) return TVerdict::Swallow;  // its press was dropped
  plat::TimerStop(plat::MainTimer::Chat);
  plat::TimerStart(plat::MainTimer::Chat, static_cast<unsigned>(Setting.ChatteringTime));
  ChatReleasePending = true;
  Chat.PendingDownMsg = static_cast<std::uint32_t>(ChatBtnDownMsg);
  Chat.PendingXButton = ChatBtnXButton;
  Chat.PendingUpFlag = up;
  return TVerdict::Swallow;
}

void tmChatTimer() {
  plat::TimerStop(plat::MainTimer::Chat);
  if (!ChatReleasePending) return;
  ChatReleasePending = false;
  QueueInput(qkButton, Chat.PendingUpFlag);
}
