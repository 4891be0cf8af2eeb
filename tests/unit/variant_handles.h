// How many cursor handles a set's variants hold: variants that draw the
// same picture share one.
#pragma once

#include <cstddef>
#include <set>

#include "overlays/logic/cursor_set.h"

inline std::size_t DistinctVariantHandles(const TCursorSet& set) {
  std::set<plat::CursorHandle> handles;
  for (int s = 0; s < TCursorSet::StatusCount; ++s)
    for (int v = 0; v < TCursorSet::VariantCount; ++v)
      for (int i = 0; i < CursorKindCount; ++i)
        if (set.VariantHandle(s, v, i)) handles.insert(set.VariantHandle(s, v, i));
  return handles.size();
}
