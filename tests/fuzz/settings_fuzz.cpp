// Fuzz target of the settings loader: any file content must load without a
// crash, leave every checked field in range, survive a save and a load
// unchanged, and save without a NUL, the same bytes each time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fake_platform.h"
#include "settings/ini_text.h"
#include "setting_checks.h"
#include "settings/settings_file.h"

namespace {

bool AnyValueOverLimit(const fake::IniFile& f) {
  for (const auto& section : fake::Sections(f))
    for (const auto& kv : section.keys)
      if (kv.second.size() > IniMaxValueLength) return true;
  return false;
}

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "settings fuzz: %s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

// A smaller quarantine of freed memory than the default 256 MB: each input
// frees well under 1 MB, so use after free is still caught across dozens of
// inputs, and the fuzzer does not walk through fresh pages all the time.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr int kCursorWidth = 32;
  static const std::wstring input = L"C:\\fuzz\\Movaly.ini";
  static const std::wstring saved = L"C:\\fuzz\\saved\\Movaly.ini";
  // Both files keep their storage from input to input: fresh memory for every
  // input costs more under the address sanitizer than the loader itself.
  fake::IniFile& in = fake::Files[input];
  // Raw bytes: the loader decodes them as it decodes any file (byte-order
  // marks, UTF-8, the ANSI code page).
  in.bytes.assign(reinterpret_cast<const char*>(data), size);

  TACFSetting loaded{};
  LoadSettingFrom(loaded, input, kCursorWidth);
  if (const std::string bad = FirstOutOfRange(loaded, kCursorWidth); !bad.empty()) Fail("out of range:", bad);

  fake::IniFile& out = fake::Files[saved];
  fake::Empty(out);
  if (!SaveSettingTo(loaded, saved)) Fail("save failed", "");
  if (fake::DumpIni(out).find(L'\0') != std::wstring::npos) Fail("the save wrote a NUL", "");
  TACFSetting again{};
  LoadSettingFrom(again, saved, kCursorWidth);
  if (again == loaded) {
    // What a save kept of the old file, it keeps again, byte for byte.
    const std::string first = out.bytes;
    if (!SaveSettingTo(again, saved)) Fail("second save failed", "");
    if (out.bytes != first) Fail("a second save of the same record changed the file", "");
    return 0;
  }
  // A value longer than the reader's buffer cannot come back whole; the record
  // must still settle after that one save.
  if (!AnyValueOverLimit(out)) Fail("save and load changed the record", "");
  fake::Empty(out);
  if (!SaveSettingTo(again, saved)) Fail("second save failed", "");
  TACFSetting third{};
  LoadSettingFrom(third, saved, kCursorWidth);
  if (!(third == again)) Fail("a second save and load changed the record", "");
  return 0;
}
