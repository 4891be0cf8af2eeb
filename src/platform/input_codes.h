// The mouse and key codes every part of the engine compares with: window
// messages, SendInput flags, X-button ids and virtual keys, in one portable
// table. Settings, hooks, ring, chattering filter and tests all use it, so a
// press and its release can never be spelled two different ways.
#pragma once

#include <array>
#include <cstdint>

namespace codes {

// Mouse messages as the low-level hook reports them.
constexpr std::uint32_t kMove = 0x0200, kLDown = 0x0201, kLUp = 0x0202, kRDown = 0x0204, kRUp = 0x0205,
                        kMDown = 0x0207, kMUp = 0x0208, kWheel = 0x020A, kXDown = 0x020B, kXUp = 0x020C,
                        kHWheel = 0x020E;
// Messages the engine posts to scroll a window.
constexpr std::uint32_t kHScroll = 0x0114, kVScroll = 0x0115;

// SendInput mouse flags.
constexpr std::uint32_t kFlagLDown = 0x0002, kFlagLUp = 0x0004, kFlagRDown = 0x0008, kFlagRUp = 0x0010,
                        kFlagMDown = 0x0020, kFlagMUp = 0x0040, kFlagXDown = 0x0080, kFlagXUp = 0x0100,
                        kFlagWheel = 0x0800, kFlagHWheel = 0x1000;
// The hook's flag of an injected event.
constexpr std::uint32_t kInjected = 1;

// The five buttons in the order of the settings (wheel button 1..5 is index 0..4).
enum TButton : std::int32_t { mbNone = -1, mbLeft = 0, mbRight, mbMiddle, mbX1, mbX2 };
constexpr int kButtonCount = 5;

struct TButtonCodes {
  std::uint32_t Down, Up;    // messages
  std::int32_t XButton;      // high word of mouseData, 0 for the first three
  std::uint32_t DownFlag, UpFlag;
};

constexpr std::array<TButtonCodes, kButtonCount> kButtons = {{
    {kLDown, kLUp, 0, kFlagLDown, kFlagLUp},
    {kRDown, kRUp, 0, kFlagRDown, kFlagRUp},
    {kMDown, kMUp, 0, kFlagMDown, kFlagMUp},
    {kXDown, kXUp, 1, kFlagXDown, kFlagXUp},
    {kXDown, kXUp, 2, kFlagXDown, kFlagXUp},
}};

constexpr bool IsPress(std::uint32_t m) { return m == kLDown || m == kRDown || m == kMDown || m == kXDown; }
constexpr bool IsRelease(std::uint32_t m) { return m == kLUp || m == kRUp || m == kMUp || m == kXUp; }
constexpr bool IsButton(std::uint32_t m) { return IsPress(m) || IsRelease(m); }

// Every button's release message follows its press message.
constexpr std::uint32_t UpMsgOf(std::uint32_t down) { return down + 1; }

// The button of a press or release (xid is the high word of mouseData).
constexpr TButton ButtonOf(std::uint32_t msg, std::int32_t xid) {
  for (int b = 0; b < kButtonCount; ++b)
    if ((kButtons[b].Down == msg || kButtons[b].Up == msg) && kButtons[b].XButton == xid) return TButton(b);
  return mbNone;
}

// The event value of the input ring: SendInput flags with the X-button id in
// bits 16-17.
constexpr std::int32_t ItemFlags(TButton b, bool press) {
  if (b == mbNone) return 0;
  const TButtonCodes& c = kButtons[b];
  return static_cast<std::int32_t>(press ? c.DownFlag : c.UpFlag) | (c.XButton << 16);
}

// The button of a ring value and whether it presses; mbNone for anything
// else. An X flag names X2 when bit 17 is set, else X1, as the sender reads it.
constexpr TButton ItemButton(std::int32_t value, bool& press) {
  const auto flags = static_cast<std::uint32_t>(value) & 0xFFFF;
  const std::int32_t xid = (value & 0x20000) ? 2 : 1;
  for (int b = 0; b < kButtonCount; ++b) {
    const TButtonCodes& c = kButtons[b];
    if (c.XButton != 0 && c.XButton != xid) continue;
    if (flags != c.DownFlag && flags != c.UpFlag) continue;
    press = flags == c.DownFlag;
    return TButton(b);
  }
  return mbNone;
}

// With swapped buttons the system turns the physical left button into the
// logical right one: the hook sees logical messages, SendInput takes
// physical flags. Everything the engine replays goes through here.
constexpr TButton Physical(TButton b, bool swapped) {
  if (!swapped) return b;
  return b == mbLeft ? mbRight : b == mbRight ? mbLeft : b;
}

// The ring value that replays a hook event as the same logical button.
constexpr std::int32_t ReplayFlags(std::uint32_t msg, std::int32_t xid, bool swapped) {
  return ItemFlags(Physical(ButtonOf(msg, xid), swapped), IsPress(msg));
}

// The logical message an injected event turns into: what the simulated
// system and the tests see come back through the hook.
constexpr std::uint32_t MessageOfFlags(std::uint32_t flags, bool swapped) {
  flags &= 0xFFFF;
  for (int b = 0; b < mbX2; ++b) {  // the two X buttons share their flags
    const TButtonCodes& c = kButtons[b];
    if (flags != c.DownFlag && flags != c.UpFlag) continue;
    const TButtonCodes& logical = kButtons[Physical(TButton(b), swapped)];
    return flags == c.DownFlag ? logical.Down : logical.Up;
  }
  return flags == kFlagWheel ? kWheel : flags == kFlagHWheel ? kHWheel : 0;
}

static_assert(UpMsgOf(kLDown) == kLUp && UpMsgOf(kRDown) == kRUp && UpMsgOf(kMDown) == kMUp &&
              UpMsgOf(kXDown) == kXUp);
static_assert(ButtonOf(kXUp, 2) == mbX2 && ButtonOf(kXDown, 0) == mbNone && ButtonOf(kMove, 0) == mbNone);
static_assert(ItemFlags(mbX1, true) == 0x10080 && ItemFlags(mbX2, false) == 0x20100);
static_assert(MessageOfFlags(kFlagLDown, true) == kRDown && MessageOfFlags(kFlagXUp, true) == kXUp);
static_assert(ReplayFlags(kLDown, 0, true) == 0x0008 && ReplayFlags(kRUp, 0, true) == 0x0004 &&
              ReplayFlags(kMDown, 0, true) == 0x0020);
// Every button's up flag is its down flag shifted once.
static_assert(kFlagLUp == kFlagLDown << 1 && kFlagRUp == kFlagRDown << 1 && kFlagMUp == kFlagMDown << 1 &&
              kFlagXUp == kFlagXDown << 1);

// Keyboard messages and the virtual keys the keyboard filters know.
constexpr std::uint32_t kKeyDown = 0x0100, kKeyUp = 0x0101, kSysKeyDown = 0x0104, kSysKeyUp = 0x0105;
constexpr std::uint32_t VkShift = 0x10, VkControl = 0x11, VkPause = 0x13, VkCapital = 0x14, VkLeft = 0x25,
                        VkUp = 0x26, VkRight = 0x27, VkDown = 0x28, VkLWin = 0x5B, VkRWin = 0x5C,
                        VkNumLock = 0x90, VkScroll = 0x91, VkLShift = 0xA0, VkRShift = 0xA1, VkLControl = 0xA2,
                        VkRControl = 0xA3;

}  // namespace codes
