// hold-file: keeps a file open the way another program that uses it does
// (reading, sharing only reading), so nobody can write, replace or delete it.
#include "probe.h"

#include <cwchar>

namespace probe {

int HoldFile(int argc, wchar_t** argv) {
  if (argc != 2) return kUsage;
  const std::wstring path = NativePath(argv[0]);
  const unsigned long seconds = std::wcstoul(argv[1], nullptr, 10);
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Err("hold-file: cannot open " + Utf8(path) + "\n");
    return kFailed;
  }
  Out("held\n");
  Sleep(seconds * 1000);
  CloseHandle(h);
  return kOk;
}

}  // namespace probe
