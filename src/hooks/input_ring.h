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
// always finds room: wheel steps wait in the accumulator instead. Wheel
// items take at most 13 slots, as many as one pass has ever needed.
constexpr int ButtonReserve = InputQueueSize - 1 - 13;

// Items written and not yet injected.
std::int32_t PendingQueueItems();

// Appends one item. False when it did not fit: a button item when 19 are
// pending, or when it would take the slot a waiting press keeps for its
// release (a press also needs one for its own release) (counted in
// QueueDropped; the caller lets the event through), a wheel item already
// when the reserve would be touched (counted in Ring.Deferred; the caller
// keeps it).
bool QueueInput(std::int32_t kind, std::int32_t value);
// A wheel item (qkWheel or qkHWheel) that the sender injects as one event
// carrying `delta` in its mouseData, or added to the axis's fine items that
// wait for its gap; false as for QueueInput.
bool QueueFineWheel(std::int32_t kind, std::int32_t delta);

// Holds a button event (ring value) back behind the ring's items. True: the
// hook swallows it (queued, or a press dropped because it could only have
// gone ahead of an earlier event of its own button). False: it goes through
// now, late rather than lost.
bool HoldBackButton(std::int32_t value);

// For a release (ring value): true, once, when its press was dropped.
bool TakeLostPress(std::int32_t value);

// Appends the two items of a qkWheelPressPair, or neither when the ring has
// no room for both, so the sender never meets half a pair.
bool QueueInputPair(std::int32_t otherButtonFlags);

// One pass of the sender: handles one item, one pair or one run of wheel
// items, and advances the read index. A fine wheel item goes out at once
// when its axis's last fine event is kSmoothGapUs old; otherwise the pass
// waits out the gap (EngineHost.SenderNap) and sends, one event per axis,
// the sum of the fine items that came by then. False when the ring was
// empty, or when a held item could not wait (a stop request, or a clock
// that did not move on): it stays first in the ring. A replayed wheel press is reported in
// Ring.PressesReplayed, never to the wheel machine itself.
bool SenderPass();
