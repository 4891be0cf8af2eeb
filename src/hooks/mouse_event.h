// The event record the hook adapters hand to the engine, and its verdict.
// A leaf header: the filters include this, not the whole engine.
#pragma once

#include <cstdint>

#include "platform/window.h"

struct TMouseEvent {
  std::uint32_t Message;
  plat::Point Pt;
  std::uint32_t MouseData;  // X-button id in the high word
  std::uint32_t Flags;
  std::uintptr_t ExtraInfo;
};

enum class TVerdict { Pass, Swallow };

inline std::int32_t XButtonId(const TMouseEvent& e) { return static_cast<std::int32_t>(e.MouseData >> 16); }
