// In-memory stand-ins for the platform calls, for the native tests. Each
// fake keeps a plain state the tests set up and inspect.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fake {

// A private-profile file as its text, read the way the system reads one. An
// index of where sections and keys stand is kept beside the text, so reading
// stays cheap.
struct IniIndex;

struct IniFile {
  std::wstring text;  // lines end at CR, LF or CR LF
  bool readOnly = false;
  bool isFolder = false;
  int writes = 0;  // successful writes, to see where a refused save stopped
  std::shared_ptr<IniIndex> index;  // null = parse the text again
};

// path -> file; a missing entry is a missing file.
extern std::map<std::wstring, IniFile> Files;

// The file with this text.
IniFile ParseIni(const std::wstring& text);
// The file's text.
std::wstring DumpIni(const IniFile& f);
// Makes the file empty, keeping its storage for what is written next.
void Empty(IniFile& f);

// What the reader sees: every section header in file order with its key lines
// (names and values trimmed, quotes still on).
struct IniSection {
  std::wstring name;
  std::vector<std::pair<std::wstring, std::wstring>> keys;  // file order
};
std::vector<IniSection> Sections(const IniFile& f);

// Registry: "subkey" -> value name -> text (std::nullopt = stored as a number).
using RegValues = std::map<std::wstring, std::optional<std::wstring>>;
extern std::map<std::wstring, RegValues> Registry;

struct HotKeyCall {
  bool registered;  // false = unregister
  std::uintptr_t wnd;
  int id;
  std::uint32_t modifiers, vk;
  bool ok = true;  // what the system answered
};
extern std::vector<HotKeyCall> HotKeyCalls;
// Combinations (modifiers, key) other programs hold: registering one fails,
// as does one this program already holds under another id.
extern std::vector<std::pair<std::uint32_t, std::uint32_t>> HotKeysHeldElsewhere;
extern std::map<int, std::pair<std::uint32_t, std::uint32_t>> LiveHotKeys;  // id -> combination
extern std::map<std::uint16_t, std::wstring> Atoms;  // live atoms
extern std::int32_t CaretBlink;

void Reset();

}  // namespace fake
