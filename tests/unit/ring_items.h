// The items waiting in the synthetic-input ring, oldest first.
#pragma once

#include <vector>

#include "hooks/hook_state.h"
#include "hooks/input_ring.h"

inline std::vector<TInputQueueItem> PendingRingItems() {
  std::vector<TInputQueueItem> items;
  for (std::int32_t i = QueueReadIndex; i != QueueWriteIndex;) {
    i = NextQueueIndex(i);
    items.push_back(InputQueue[i]);
  }
  return items;
}
