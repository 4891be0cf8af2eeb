// The environment check's version rule against the declared minimum.
#include <gtest/gtest.h>

#include "min_windows.h"
#include "shell/logic/environment.h"

namespace {

TEST(Environment, WindowsOlderThanTheDeclaredMinimumIsRefused) {
  constexpr std::uint32_t major = MOVALY_MIN_WINDOWS_MAJOR, minor = MOVALY_MIN_WINDOWS_MINOR;
  struct Case {
    std::uint32_t major, minor;
    bool supported;
  };
  const Case cases[] = {
      {major, minor, true},       {major, minor + 1, true},   {major + 1, 0, true},  {10, 0, true},
      {major - 1, 99, false},     {5, 1, false},              {5, 0, false},         {4, 10, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowsVersionSupported(c.major, c.minor), c.supported) << c.major << "." << c.minor;
  if (minor > 0) EXPECT_FALSE(WindowsVersionSupported(major, minor - 1));
  // XP (5.1) cannot load what the toolchain's runtime links; Vista is the floor.
  EXPECT_GE(major * 100 + minor, 600u);
}

}  // namespace
