// The system's mouse settings, the button values the hooks compare with, and
// the three global hotkeys.
#pragma once

// Wheel scroll amounts, swapped buttons and caret blink time from the
// current user's Control Panel; then UpdateButtonMessages.
void ReadSystemMouseParams();

// Derives the wheel-mode and chattering button messages and input flags from
// Setting.WheelButton, Setting.ChatteringBtn and MouseSwapped.
void UpdateButtonMessages();

// Removes all three hotkeys; with aRegister true registers those that are set.
void RegisterHotKeys(bool aRegister);
