// In-memory stand-ins for the platform calls, for the native tests. Each
// fake keeps a plain state the tests set up and inspect.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fake {

struct IniSection {
  std::wstring name;
  std::vector<std::pair<std::wstring, std::wstring>> keys;  // file order
};

struct IniFile {
  std::vector<IniSection> sections;  // file order
  bool readOnly = false;
  bool isFolder = false;
  int writes = 0;  // successful writes, to see where a refused save stopped
};

// path -> file; a missing entry is a missing file.
extern std::map<std::wstring, IniFile> Files;

// Parses INI text the way the private-profile reader sees it: [section]
// headers, key=value lines with blanks trimmed, anything else ignored.
IniFile ParseIni(const std::wstring& text);
// The file back as text, for failure messages.
std::wstring DumpIni(const IniFile& f);

// Registry: "subkey" -> value name -> text (std::nullopt = stored as a number).
using RegValues = std::map<std::wstring, std::optional<std::wstring>>;
extern std::map<std::wstring, RegValues> Registry;

struct HotKeyCall {
  bool registered;  // false = unregister
  std::uintptr_t wnd;
  int id;
  std::uint32_t modifiers, vk;
};
extern std::vector<HotKeyCall> HotKeyCalls;
extern std::map<std::uint16_t, std::wstring> Atoms;  // live atoms
extern std::int32_t CaretBlink;

void Reset();

}  // namespace fake
