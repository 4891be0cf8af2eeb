// Global atoms, hotkeys and small system queries.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

std::uint16_t NewGlobalAtom(const std::wstring& name);
void FreeGlobalAtom(std::uint16_t atom);
bool RegisterHotKey(std::uintptr_t wnd, int id, std::uint32_t modifiers, std::uint32_t vk);
bool UnregisterHotKey(std::uintptr_t wnd, int id);

std::int32_t GetCaretBlinkTime();
// Whether Windows shows its own interface in Japanese (the user's UI language).
bool UserInterfaceIsJapanese();

}  // namespace plat
