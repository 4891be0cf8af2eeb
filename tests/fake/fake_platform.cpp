#include "fake_platform.h"

#include <algorithm>
#include <string_view>
#include <cstdint>

#include "platform/ini.h"
#include "platform/registry.h"
#include "platform/system.h"

namespace fake {

std::map<std::wstring, IniFile> Files;
std::map<std::wstring, RegValues> Registry;
std::vector<HotKeyCall> HotKeyCalls;
std::vector<std::pair<std::uint32_t, std::uint32_t>> HotKeysHeldElsewhere;
std::map<int, std::pair<std::uint32_t, std::uint32_t>> LiveHotKeys;
std::map<std::uint16_t, std::wstring> Atoms;
std::int32_t CaretBlink = 530;
bool UiJapanese = true;

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f' || c == 0x1A; }

std::wstring_view Trim(std::wstring_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

IniFile* FindFile(const std::wstring& path) {
  auto it = Files.find(path);
  return it == Files.end() || it->second.isFolder ? nullptr : &it->second;
}

}  // namespace

IniFile ParseIni(const std::wstring& text) {
  IniFile f;
  f.bytes = "\xFF\xFE";
  for (wchar_t c : text) {
    f.bytes.push_back(static_cast<char>(static_cast<std::uint16_t>(c) & 0xFF));
    f.bytes.push_back(static_cast<char>(static_cast<std::uint16_t>(c) >> 8));
  }
  return f;
}

IniFile FileOfBytes(std::string bytes) {
  IniFile f;
  f.bytes = std::move(bytes);
  return f;
}

std::wstring DumpIni(const IniFile& f) {
  const std::string& b = f.bytes;
  std::wstring text;
  if (b.size() >= 2 && b[0] == '\xFF' && b[1] == '\xFE') {
    for (std::size_t i = 2; i + 1 < b.size(); i += 2)
      text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8)));
  } else {
    for (char c : b) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  }
  return text;
}

void Empty(IniFile& f) { f.bytes.clear(); }

std::vector<IniSection> Sections(const IniFile& f) {
  const std::wstring text = DumpIni(f);
  std::vector<IniSection> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t br = text.find_first_of(L"\r\n", pos);
    if (br == std::wstring::npos) br = text.size();
    const std::wstring_view line = Trim(std::wstring_view(text).substr(pos, br - pos));
    pos = br + (br < text.size() && text[br] == L'\r' && br + 1 < text.size() && text[br + 1] == L'\n' ? 2 : 1);
    const std::size_t close = line.rfind(L']');
    const std::size_t eq = line.find(L'=');
    if (!line.empty() && line[0] == L'[' && close != std::wstring_view::npos)
      out.push_back({std::wstring(Trim(line.substr(1, close - 1))), {}});
    else if (eq != std::wstring_view::npos && !out.empty())
      out.back().keys.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
  return out;
}

void Reset() {
  Files.clear();
  Registry.clear();
  HotKeyCalls.clear();
  HotKeysHeldElsewhere.clear();
  LiveHotKeys.clear();
  Atoms.clear();
  CaretBlink = 530;
  UiJapanese = true;
}

}  // namespace fake

namespace plat {

TFileRead ReadWholeFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  const auto it = fake::Files.find(path);
  if (it == fake::Files.end()) return TFileRead::Missing;
  if (it->second.isFolder || it->second.locked) return TFileRead::Failed;
  bytes = it->second.bytes;
  return TFileRead::Ok;
}

bool ReplaceWholeFile(const std::wstring& path, const std::string& bytes) {
  auto it = fake::Files.find(path);
  if (it != fake::Files.end() && (it->second.readOnly || it->second.isFolder || it->second.locked)) return false;
  if (it == fake::Files.end()) it = fake::Files.emplace(path, fake::IniFile{}).first;
  it->second.bytes = bytes;
  ++it->second.writes;
  return true;
}

// The double's ANSI code page is Latin-1: one character per byte.
std::wstring AnsiToWide(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  for (char c : bytes) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return text;
}

bool FileExists(const std::wstring& path) { return fake::FindFile(path) != nullptr; }

RegKey RegOpenCurrentUserRead(const std::wstring& subkey) {
  auto it = fake::Registry.find(subkey);
  return it == fake::Registry.end() ? 0 : reinterpret_cast<RegKey>(&it->second);
}

bool RegReadString(RegKey key, const std::wstring& name, std::wstring& out) {
  const auto* values = reinterpret_cast<const fake::RegValues*>(key);
  auto it = values->find(name);
  if (it == values->end() || !it->second) return false;
  out = *it->second;
  return true;
}

void RegClose(RegKey) {}

std::uint16_t NewGlobalAtom(const std::wstring& name) {
  for (const auto& [a, n] : fake::Atoms)
    if (n == name) return a;
  static std::uint16_t next = 0xC000;
  const std::uint16_t atom = next++;
  fake::Atoms[atom] = name;
  return atom;
}

void FreeGlobalAtom(std::uint16_t atom) { fake::Atoms.erase(atom); }

bool RegisterHotKey(std::uintptr_t wnd, int id, std::uint32_t modifiers, std::uint32_t vk) {
  const std::pair<std::uint32_t, std::uint32_t> combo{modifiers, vk};
  bool ok = std::find(fake::HotKeysHeldElsewhere.begin(), fake::HotKeysHeldElsewhere.end(), combo) ==
            fake::HotKeysHeldElsewhere.end();
  for (const auto& [liveId, liveCombo] : fake::LiveHotKeys)
    if (liveId != id && liveCombo == combo) ok = false;
  if (ok) fake::LiveHotKeys[id] = combo;
  fake::HotKeyCalls.push_back({true, wnd, id, modifiers, vk, ok});
  return ok;
}

bool UnregisterHotKey(std::uintptr_t wnd, int id) {
  const bool ok = fake::LiveHotKeys.erase(id) == 1;
  fake::HotKeyCalls.push_back({false, wnd, id, 0, 0, ok});
  return ok;
}

std::int32_t GetCaretBlinkTime() { return fake::CaretBlink; }
bool UserInterfaceIsJapanese() { return fake::UiJapanese; }

}  // namespace plat
