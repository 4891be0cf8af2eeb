#include <windows.h>

#include "platform/system.h"

namespace plat {

std::uint16_t NewGlobalAtom(const std::wstring& name) { return GlobalAddAtomW(name.c_str()); }

void FreeGlobalAtom(std::uint16_t atom) { ::GlobalDeleteAtom(atom); }

bool RegisterHotKey(std::uintptr_t wnd, int id, std::uint32_t modifiers, std::uint32_t vk) {
  return ::RegisterHotKey(reinterpret_cast<HWND>(wnd), id, modifiers, vk) != FALSE;
}

bool UnregisterHotKey(std::uintptr_t wnd, int id) {
  return ::UnregisterHotKey(reinterpret_cast<HWND>(wnd), id) != FALSE;
}

std::int32_t GetCaretBlinkTime() { return static_cast<std::int32_t>(::GetCaretBlinkTime()); }

bool UserInterfaceIsJapanese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE; }

}  // namespace plat
