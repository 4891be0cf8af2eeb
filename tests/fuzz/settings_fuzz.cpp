// Fuzz target of the settings loader: any file content must load without a
// crash, leave every checked field in range, and survive a save and a load
// unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fake_platform.h"
#include "setting_checks.h"
#include "settings/settings_file.h"

namespace {

// The file as the private-profile reader decodes it: UTF-16 LE after its
// byte-order mark, otherwise one character per byte.
std::wstring Decode(const std::uint8_t* data, std::size_t size) {
  std::wstring text;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    for (std::size_t i = 2; i + 1 < size; i += 2) text += wchar_t(data[i] | (data[i + 1] << 8));
  } else {
    for (std::size_t i = 0; i < size; ++i) text += wchar_t(data[i]);
  }
  return text;
}

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "settings fuzz: %s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr int kCursorWidth = 32;
  const std::wstring file = L"C:\\fuzz\\Movaly.ini";
  fake::Reset();
  fake::Files[file] = fake::ParseIni(Decode(data, size));

  TACFSetting loaded{};
  LoadSettingFrom(loaded, file, kCursorWidth);
  if (const std::string bad = FirstOutOfRange(loaded, kCursorWidth); !bad.empty()) Fail("out of range:", bad);

  fake::Files.clear();
  if (!SaveSettingTo(loaded, file)) Fail("save failed", "");
  TACFSetting again{};
  LoadSettingFrom(again, file, kCursorWidth);
  if (!(again == loaded)) Fail("save and load changed the record", "");
  return 0;
}
