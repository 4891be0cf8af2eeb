#include "shell/logic/environment.h"

#include "min_windows.h"

bool WindowsVersionSupported(std::uint32_t major, std::uint32_t minor) {
  if (major != MOVALY_MIN_WINDOWS_MAJOR) return major > MOVALY_MIN_WINDOWS_MAJOR;
  return minor >= MOVALY_MIN_WINDOWS_MINOR;
}
