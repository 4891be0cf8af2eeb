#include <windows.h>

#include <vector>

#include "platform/registry.h"

namespace plat {

RegKey RegOpenCurrentUserRead(const std::wstring& subkey) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &h) != ERROR_SUCCESS)
    return 0;
  return reinterpret_cast<RegKey>(h);
}

bool RegReadString(RegKey key, const std::wstring& name, std::wstring& out) {
  HKEY h = reinterpret_cast<HKEY>(key);
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(h, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  std::vector<wchar_t> buf(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
  if (RegQueryValueExW(h, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) != ERROR_SUCCESS)
    return false;
  buf.back() = L'\0';  // stored strings need not be terminated
  out.assign(buf.data());
  return true;
}

void RegClose(RegKey key) {
  if (key) RegCloseKey(reinterpret_cast<HKEY>(key));
}

}  // namespace plat
