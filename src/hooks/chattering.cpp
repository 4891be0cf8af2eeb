#include "hooks/chattering.h"

#include <array>

#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/motion_control.h"
#include "platform/timers.h"
#include "settings/setting.h"

bool ChatReleasePending = false;

namespace {

constexpr std::uint32_t kLDown = 0x0201, kLUp = 0x0202, kRDown = 0x0204, kRUp = 0x0205, kMDown = 0x0207,
                        kMUp = 0x0208, kXDown = 0x020B, kXUp = 0x020C;

// Left, right, middle, first X, second X: the order of the settings.
constexpr std::array<std::int32_t, 5> kPressFlags = {0x0002, 0x0008, 0x0020, 0x10080, 0x20080};
constexpr std::array<std::int32_t, 5> kReleaseFlags = {0x0004, 0x0010, 0x0040, 0x10100, 0x20100};

// What each button's last press became, so its release does the same even
// when the settings or the mode changed while the button was held: 0 passed
// (or never seen), kDisabled swallowed, else the replacement's release flags.
constexpr std::int32_t kDisabled = -1;
std::array<std::int32_t, 5> RemapHeld{};

// The button whose release is held back, as it was when it went up: a
// change of the watched button meanwhile must not strand it.
std::uint32_t PendingDownMsg = 0;
std::int32_t PendingXButton = 0;
std::int32_t PendingUpFlag = 0;

// 0-4 for a button event, -1 for anything else.
int ButtonIndex(std::uint32_t msg, std::int32_t xid) {
  switch (msg) {
    case kLDown: case kLUp: return 0;
    case kRDown: case kRUp: return 1;
    case kMDown: case kMUp: return 2;
    case kXDown: case kXUp: return xid == 1 ? 3 : xid == 2 ? 4 : -1;
    default: return -1;
  }
}

bool IsPress(std::uint32_t msg) { return msg == kLDown || msg == kRDown || msg == kMDown || msg == kXDown; }

std::int32_t ChangeSetting(int button) {
  const std::int32_t v = std::array<std::int32_t, 5>{Setting.ChatChangeBtn1, Setting.ChatChangeBtn2,
                                                     Setting.ChatChangeBtn3, Setting.ChatChangeBtn4,
                                                     Setting.ChatChangeBtn5}[button];
  return v >= 0 && v <= 5 ? v : 0;
}

// Values 2-5 name the other four buttons in order, the button itself left out.
int Replacement(int button, std::int32_t value) {
  const int other = value - 2;
  return other < button ? other : other + 1;
}

std::int32_t XButtonId(const TMouseEvent& e) { return static_cast<std::int32_t>(e.MouseData >> 16); }

}  // namespace

bool ChatteringFilter(const TMouseEvent& e, TVerdict& verdict) {
  const std::int32_t xid = XButtonId(e);
  // A release whose press was remapped follows its press, whatever the mode
  // is now; otherwise applications would keep the replacement held.
  if (!IsPress(e.Message)) {
    const int b = ButtonIndex(e.Message, xid);
    if (b >= 0 && RemapHeld[b] != 0) {
      verdict = ChatRemapEvent(e.Message, xid);
      return true;
    }
  }
  if (Setting.ChatChangeMode == 0) return false;
  CursorSlowToggle = false;
  CursorAjustToggle = false;
  if (Setting.ChatChangeMode == 1) {
    verdict = ChatRemapEvent(e.Message, xid);
    return true;
  }
  if (Setting.ChatChangeMode == 2) {
    verdict = ChatDiscardEvent(e.Message, xid);
    return true;
  }
  return false;
}

TVerdict ChatRemapEvent(std::uint32_t msg, std::int32_t xid) {
  const int b = ButtonIndex(msg, xid);
  if (b < 0) return TVerdict::Pass;
  if (!IsPress(msg)) {
    const std::int32_t held = RemapHeld[b];
    RemapHeld[b] = 0;
    if (held == 0) return TVerdict::Pass;
    if (held != kDisabled) QueueInput(qkButton, held);
    return TVerdict::Swallow;
  }
  const std::int32_t v = ChangeSetting(b);
  if (v == 0) {
    RemapHeld[b] = 0;
    return TVerdict::Pass;
  }
  if (v == 1) {
    RemapHeld[b] = kDisabled;
    return TVerdict::Swallow;
  }
  const int to = Replacement(b, v);
  QueueInput(qkButton, kPressFlags[to]);
  RemapHeld[b] = kReleaseFlags[to];
  return TVerdict::Swallow;
}

TVerdict ChatDiscardEvent(std::uint32_t msg, std::int32_t xid) {
  if (ChatReleasePending) {
    if (msg != PendingDownMsg || xid != PendingXButton) return TVerdict::Pass;
    plat::TimerStop(plat::MainTimer::Chat);
    ChatReleasePending = false;
    return TVerdict::Swallow;
  }
  if (ChatBtnUpMsg == 0 || xid != ChatBtnXButton) return TVerdict::Pass;
  if (msg == static_cast<std::uint32_t>(ChatBtnDownMsg)) {
    // The late release may still wait in the ring: a press passing now would
    // overtake it, and applications would lose this click.
    if (QueueWriteIndex == QueueReadIndex) return TVerdict::Pass;
    QueueInput(qkButton, kPressFlags[ButtonIndex(msg, xid)]);
    return TVerdict::Swallow;
  }
  if (msg != static_cast<std::uint32_t>(ChatBtnUpMsg)) return TVerdict::Pass;
  // A window of 0 would never fire and keep the release back for good.
  if (Setting.ChatteringTime <= 0) return TVerdict::Pass;
  plat::TimerStop(plat::MainTimer::Chat);
  plat::TimerStart(plat::MainTimer::Chat, static_cast<unsigned>(Setting.ChatteringTime));
  ChatReleasePending = true;
  PendingDownMsg = static_cast<std::uint32_t>(ChatBtnDownMsg);
  PendingXButton = ChatBtnXButton;
  PendingUpFlag = ChatBtnUpFlag;
  return TVerdict::Swallow;
}

void tmChatTimer() {
  plat::TimerStop(plat::MainTimer::Chat);
  if (!ChatReleasePending) return;
  ChatReleasePending = false;
  QueueInput(qkButton, PendingUpFlag);
}

void ResetChatteringState() {
  ChatReleasePending = false;
  PendingDownMsg = 0;
  PendingXButton = 0;
  PendingUpFlag = 0;
  RemapHeld = {};
}
