// Reading the current user's registry (read only).
#pragma once

#include <cstdint>
#include <string>

namespace plat {

using RegKey = std::uintptr_t;  // 0 = not open

// Opens HKEY_CURRENT_USER\subkey read-only in the 64-bit view; 0 when it does not open.
RegKey RegOpenCurrentUserRead(const std::wstring& subkey);

// True and the text when the value exists and is stored as a string.
bool RegReadString(RegKey key, const std::wstring& name, std::wstring& out);

void RegClose(RegKey key);

}  // namespace plat
