// The button chattering filter: remapping or disabling buttons, or holding
// back a release that a bounce follows too soon. While a mode is on it owns
// every mouse event that is not the program's own. Its state is the Chat
// record of hook_state.h.
#pragma once

#include <cstdint>

#include "hooks/mouse_event.h"

// Runs the filter for an event that is not the program's own injection.
// True when the filter decided; verdict then holds its decision.
bool ChatteringFilter(const TMouseEvent& e, TVerdict& verdict);

// Remap mode: each physical button keeps its action, does nothing, or acts
// as another button. xid is the X-button id (high word of mouseData); a
// press at a point over one of the program's own windows keeps its action.
TVerdict ChatRemapEvent(std::uint32_t msg, std::int32_t xid, plat::Point at);
// Discard mode: a release followed by a press within the bounce window is
// dropped together with that press.
TVerdict ChatDiscardEvent(std::uint32_t msg, std::int32_t xid);

// The bounce window is over: the held-back release goes out.
void tmChatTimer();
