// The synthetic-input ring: the main thread appends items, the sender thread
// injects them. One writer per index, no locks: a slot is filled before the
// write index moves to it.
#pragma once

#include <cstdint>

enum TInputQueueKind : std::int32_t {
  qkWheelClick = 1,      // 0 press, 1 release of the wheel button
  qkWheelPress = 2,      // cursor window released first, then the wheel button's press
  qkButton = 3,          // one button event: flags, X-button id in bits 16-17
  qkWheelPressPair = 4,  // two items: 0, then the other button's event flags
  qkWheel = 5,           // signed multiple of 120, vertical
  qkHWheel = 6,          // signed multiple of 120, horizontal
};

struct TInputQueueItem {
  std::int32_t Kind;
  std::int32_t Value;
  bool operator==(const TInputQueueItem&) const = default;
};

constexpr int InputQueueSize = 20;
extern TInputQueueItem InputQueue[InputQueueSize];

// Marks every event the program injects, so the mouse hook knows its own.
constexpr std::uintptr_t InjectMarker = 0x4D6F7661;  // "Mova"

inline std::int32_t NextQueueIndex(std::int32_t i) { return i == InputQueueSize - 1 ? 0 : i + 1; }

// Items dropped because the ring was full, for diagnostics.
extern std::uint32_t QueueDropped;

// Appends one item; a full ring (19 pending) drops it.
void QueueInput(std::int32_t kind, std::int32_t value);

// Appends the two items of a qkWheelPressPair, or neither when the ring has
// no room for both, so the sender never meets half a pair.
void QueueInputPair(std::int32_t otherButtonFlags);

// Runs the wheel button's cursor-window release on the main thread and waits.
// The Win32 build sets it to a synchronised call; tests set their own.
extern void (*SndInpHideCursorSync)();

// One pass of the sender: handles one item, one pair or one run of wheel
// items, and advances the read index. False when the ring was empty.
bool SenderPass();
