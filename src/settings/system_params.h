// The system's mouse settings, the button values the hooks compare with, and
// the three global hotkeys.
#pragma once

#include <cstdint>

// Wheel scroll amounts, swapped buttons and caret blink time from the
// current user's Control Panel; then UpdateButtonMessages.
void ReadSystemMouseParams();

// Sets the system caret's blink time and CaretBlinkNow as one change that
// ReadSystemMouseParams never sees half made. One writer at a time.
void ChangeCaretBlinkTime(std::int32_t ms);

// Derives the wheel-mode and chattering button messages and input flags from
// the wheel button in force (none while paused), Setting.ChatteringBtn and
// MouseSwapped.
void UpdateButtonMessages();

// The three hotkeys, as bits of what a registration could not take.
enum THotKeyRow : unsigned { hkTerm = 1, hkHook = 2, hkBigCur = 4 };
// Removes all three hotkeys; with aRegister true registers those that are
// set and returns those the system refused (held by another program), 0
// when it took them all.
unsigned RegisterHotKeys(bool aRegister);

// A virtual-key code a hotkey can be made of: a key, not 0, a mouse button
// or a code the system leaves undefined or reserved.
bool IsHotKeyCode(std::uint32_t vk);
