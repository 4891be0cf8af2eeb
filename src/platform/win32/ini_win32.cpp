#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/ini.h"

namespace plat {

namespace {

bool WriteAll(HANDLE h, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
    DWORD put = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &put, nullptr) || put == 0) return false;
    done += put;
  }
  return true;
}

bool SetSize(HANDLE h, std::int64_t size) {
  LARGE_INTEGER at{};
  at.QuadPart = size;
  return SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

// For a folder that takes no new file while the file itself is writable. Its
// room is reserved before a byte changes, so a full disk fails with the old
// content whole; only a crash during the one write can leave a mix.
bool WriteInPlace(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER old{};
  const auto want = static_cast<std::int64_t>(bytes.size());
  bool ok = GetFileSizeEx(h, &old) != FALSE;
  if (ok && want > old.QuadPart && !SetSize(h, want)) {
    SetSize(h, old.QuadPart);
    ok = false;
  }
  LARGE_INTEGER zero{};
  ok = ok && SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) && WriteAll(h, bytes) && SetSize(h, want) &&
       FlushFileBuffers(h);
  const DWORD err = GetLastError();
  CloseHandle(h);
  SetLastError(err);
  return ok;
}

}  // namespace

TFileRead ReadWholeFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  const DWORD attr = GetFileAttributesW(path.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) {
    const DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? TFileRead::Missing : TFileRead::Failed;
  }
  if (attr & FILE_ATTRIBUTE_DIRECTORY) return TFileRead::Failed;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return TFileRead::Failed;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(h, &size) && size.QuadPart < (1LL << 30);
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
      DWORD got = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
      ok = ReadFile(h, bytes.data() + done, chunk, &got, nullptr) && got > 0;
      done += got;
    }
  }
  CloseHandle(h);
  if (!ok) bytes.clear();
  return ok ? TFileRead::Ok : TFileRead::Failed;
}

bool ReplaceWholeFile(const std::wstring& path, const std::string& bytes) {
  const DWORD attr = GetFileAttributesW(path.c_str());
  const bool exists = attr != INVALID_FILE_ATTRIBUTES;
  // Windows refuses to replace a read-only file; Wine would do it, so ask first.
  if (exists && (attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const std::wstring temp = path + L".tmp";
  DeleteFileW(temp.c_str());  // left by a save that was cut off
  HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return exists && WriteInPlace(path, bytes);
  bool ok = WriteAll(h, bytes) && FlushFileBuffers(h);
  CloseHandle(h);
  if (ok && exists)
    SetFileAttributesW(temp.c_str(), attr & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                             FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
  ok = ok && MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) {
    const DWORD err = GetLastError();
    DeleteFileW(temp.c_str());
    SetLastError(err);
  }
  return ok;
}

std::wstring AnsiToWide(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n = static_cast<int>(std::min<std::size_t>(bytes.size(), 0x7FFFFFFF));
  const int len = MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(len > 0 ? len : 0), L'\0');
  if (len > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, text.data(), len);
  return text;
}

bool FileExists(const std::wstring& path) {
  const DWORD attr = GetFileAttributesW(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace plat
