#include <windows.h>

#include <string>
#include <vector>

#include "platform/ini.h"

namespace plat {

namespace {

bool IsFolder(DWORD attr) { return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY); }

bool ReadAll(const std::wstring& file, std::string& out) {
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(h, &size) && size.QuadPart < (1LL << 30);
  if (ok) {
    out.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    ok = out.empty() || (ReadFile(h, out.data(), static_cast<DWORD>(out.size()), &got, nullptr) && got == out.size());
  }
  CloseHandle(h);
  return ok;
}

bool WriteNew(const std::wstring& file, const void* data, DWORD size) {
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  const bool ok = WriteFile(h, data, size, &put, nullptr) && put == size;
  CloseHandle(h);
  if (!ok) DeleteFileW(file.c_str());
  return ok;
}

// 8-bit text as the user most likely wrote it: UTF-8 when it decodes as
// such, otherwise the ANSI code page the private-profile reader assumed.
std::wstring DecodeEightBit(std::string bytes) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (bytes.empty()) return {};
  const int n = static_cast<int>(bytes.size());
  int len = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), n, nullptr, 0);
  UINT cp = CP_UTF8;
  DWORD flags = MB_ERR_INVALID_CHARS;
  if (len == 0) {
    cp = CP_ACP;
    flags = 0;
    len = MultiByteToWideChar(cp, flags, bytes.data(), n, nullptr, 0);
  }
  std::wstring text(static_cast<std::size_t>(len), L'\0');
  MultiByteToWideChar(cp, flags, bytes.data(), n, text.data(), len);
  return text;
}

}  // namespace

std::wstring IniReadString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                           const std::wstring& dflt) {
  wchar_t buf[IniMaxValueLength + 1];
  const DWORD n = GetPrivateProfileStringW(section.c_str(), key.c_str(), dflt.c_str(), buf,
                                           static_cast<DWORD>(std::size(buf)), file.c_str());
  return std::wstring(buf, n);
}

std::vector<std::wstring> IniReadSectionKeys(const std::wstring& file, const std::wstring& section) {
  // The names come back NUL-separated; a result of size - 2 means it was cut.
  std::vector<wchar_t> buf(4096);
  DWORD n = 0;
  for (;;) {
    n = GetPrivateProfileStringW(section.c_str(), nullptr, L"", buf.data(), static_cast<DWORD>(buf.size()),
                                 file.c_str());
    if (n + 2 < buf.size() || buf.size() >= (1u << 26)) break;
    buf.resize(buf.size() * 4);
  }
  std::vector<std::wstring> keys;
  for (DWORD i = 0; i < n;) {
    std::wstring name(buf.data() + i);
    i += static_cast<DWORD>(name.size()) + 1;
    if (!name.empty()) keys.push_back(std::move(name));
  }
  return keys;
}

bool IniWriteString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                    const std::wstring& value) {
  return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != FALSE;
}

bool IniEraseSection(const std::wstring& file, const std::wstring& section) {
  return WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, file.c_str()) != FALSE;
}

bool IniPrepareForWrite(const std::wstring& file) {
  static const unsigned char kBom[2] = {0xFF, 0xFE};
  const DWORD attr = GetFileAttributesW(file.c_str());
  if (IsFolder(attr)) return false;
  // A new file created by the private-profile writer would be in the ANSI code page.
  if (attr == INVALID_FILE_ATTRIBUTES) return WriteNew(file, kBom, sizeof kBom);

  std::string bytes;
  if (!ReadAll(file, bytes)) return false;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
    return true;
  if (attr & FILE_ATTRIBUTE_READONLY) return false;

  // Convert in place through a temporary file, so a failure leaves the original.
  const std::wstring text = DecodeEightBit(std::move(bytes));
  std::vector<unsigned char> out(kBom, kBom + 2);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  out.insert(out.end(), p, p + text.size() * sizeof(wchar_t));
  const std::wstring temp = file + L".tmp" + std::to_wstring(GetCurrentProcessId());
  DeleteFileW(temp.c_str());
  if (!WriteNew(temp, out.data(), static_cast<DWORD>(out.size()))) return false;
  if (!MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temp.c_str());
    return false;
  }
  return true;
}

bool FileExists(const std::wstring& path) {
  const DWORD attr = GetFileAttributesW(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace plat
