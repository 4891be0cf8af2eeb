// The main window's messages of the wheel-mode protocol: the hook and the
// deferred scroll work post them, the window procedure hands them to the
// wheel machine. A leaf, so the scroll delivery need not include the machine.
// Portable.
#pragma once

#include <cstdint>

constexpr std::uint32_t WM_APP_ = 0x8000;
constexpr std::uintptr_t APP_WHEEL = 5;
constexpr std::intptr_t WHEEL_START = 1;
constexpr std::intptr_t WHEEL_STOP = 2;
constexpr std::intptr_t WHEEL_ENTER = 3;
constexpr std::uintptr_t APP_WHEEL_RESET = 9;
constexpr std::uintptr_t APP_WHEEL_STEPS = 10;  // run the scroll steps of the moves swallowed
// A notice for the user from the tray icon (lParam: which one); posted by
// the hook, shown by the main window.
constexpr std::uintptr_t APP_NOTICE = 11;
constexpr std::intptr_t NOTICE_UNREACHABLE = 1;  // a window of higher rights ignores wheel mode
