// The keyboard hook's decisions: cleaning, the key gestures that flip the
// condition toggles, the arrow-key cursor step and the key-hide rules.
// Portable: the Win32 hook procedure only converts the event and asks.
#pragma once

#include <cstdint>

#include "hooks/mouse_event.h"

constexpr std::uint32_t WM_KEYDOWN_ = 0x0100, WM_KEYUP_ = 0x0101, WM_SYSKEYDOWN_ = 0x0104;

// Message is the hook's wParam, Vk the event's virtual-key code.
TVerdict KeyboardHookEngine(std::uint32_t message, std::uint32_t vk);

// The double-press windows of Shift and Ctrl have expired.
void tmShiftTimer();
void tmCtrlTimer();
