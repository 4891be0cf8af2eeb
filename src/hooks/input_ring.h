// The synthetic-input ring: the main thread appends items, the sender thread
// injects them. One writer per index, no locks: a slot is filled before the
// write index moves to it. The item kinds and the ring's storage are in
// hook_state.h.
#pragma once

#include <cstdint>

#include "hooks/hook_state.h"

// Marks every event the program injects, so the mouse hook knows its own.
constexpr std::uintptr_t InjectMarker = 0x4D6F7661;  // "Mova"

inline std::int32_t NextQueueIndex(std::int32_t i) { return i == InputQueueSize - 1 ? 0 : i + 1; }

// Slots that wheel items leave free, so a click made while scrolling fast
// always finds room: wheel steps wait in the accumulator instead.
constexpr int ButtonReserve = 6;

// Items written and not yet injected.
std::int32_t PendingQueueItems();

// Appends one item. False when it did not fit: a button item only when 19
// are pending (counted in QueueDropped), a wheel item already when the
// reserve would be touched (counted in Ring.Deferred; the caller keeps it).
bool QueueInput(std::int32_t kind, std::int32_t value);

// Appends the two items of a qkWheelPressPair, or neither when the ring has
// no room for both, so the sender never meets half a pair.
bool QueueInputPair(std::int32_t otherButtonFlags);

// One pass of the sender: handles one item, one pair or one run of wheel
// items, and advances the read index. False when the ring was empty.
bool SenderPass();
