// The environment check's version rule. Portable: the Win32 start-up reads
// the real version and asks here.
#pragma once

#include <cstdint>

// The declared minimum Windows version or a later one.
bool WindowsVersionSupported(std::uint32_t major, std::uint32_t minor);
