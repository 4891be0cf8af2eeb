#include "fake_platform.h"

#include <algorithm>

#include "platform/ini.h"
#include "platform/registry.h"
#include "platform/system.h"

namespace fake {

std::map<std::wstring, IniFile> Files;
std::map<std::wstring, RegValues> Registry;
std::vector<HotKeyCall> HotKeyCalls;
std::map<std::uint16_t, std::wstring> Atoms;
std::int32_t CaretBlink = 530;

namespace {

bool SameName(const std::wstring& a, const std::wstring& b) {
  auto fold = [](wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](wchar_t x, wchar_t y) { return fold(x) == fold(y); });
}

std::wstring Trim(const std::wstring& s) {
  const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; };
  std::size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

IniSection* FindSection(IniFile& f, const std::wstring& name) {
  for (auto& s : f.sections)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

IniFile* FindFile(const std::wstring& path) {
  auto it = Files.find(path);
  return it == Files.end() || it->second.isFolder ? nullptr : &it->second;
}

}  // namespace

IniFile ParseIni(const std::wstring& text) {
  IniFile f;
  IniSection* cur = nullptr;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t nl = text.find(L'\n', pos);
    if (nl == std::wstring::npos) nl = text.size();
    const std::wstring line = Trim(text.substr(pos, nl - pos));
    pos = nl + 1;
    if (!line.empty() && line[0] == L'[') {
      const std::size_t close = line.find(L']');
      const std::wstring name = Trim(line.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
      cur = FindSection(f, name);
      if (!cur) {
        f.sections.push_back({name, {}});
        cur = &f.sections.back();
      }
      continue;
    }
    const std::size_t eq = line.find(L'=');
    if (!cur || eq == std::wstring::npos) continue;
    const std::wstring key = Trim(line.substr(0, eq));
    cur->keys.emplace_back(key, Trim(line.substr(eq + 1)));
  }
  return f;
}

std::wstring DumpIni(const IniFile& f) {
  std::wstring out;
  for (const auto& s : f.sections) {
    out += L"[" + s.name + L"]\n";
    for (const auto& [k, v] : s.keys) out += k + L"=" + v + L"\n";
  }
  return out;
}

void Reset() {
  Files.clear();
  Registry.clear();
  HotKeyCalls.clear();
  Atoms.clear();
  CaretBlink = 530;
}

}  // namespace fake

namespace plat {

std::wstring IniReadString(const std::wstring& file, const std::wstring& section,
                           const std::wstring& key, const std::wstring& dflt) {
  fake::IniFile* f = fake::FindFile(file);
  fake::IniSection* s = f ? fake::FindSection(*f, section) : nullptr;
  if (s)
    for (const auto& [k, v] : s->keys)
      if (fake::SameName(k, key)) return v.substr(0, IniMaxValueLength);
  return dflt.substr(0, IniMaxValueLength);
}

std::vector<std::wstring> IniReadSectionKeys(const std::wstring& file, const std::wstring& section) {
  std::vector<std::wstring> out;
  fake::IniFile* f = fake::FindFile(file);
  if (fake::IniSection* s = f ? fake::FindSection(*f, section) : nullptr)
    for (const auto& kv : s->keys) out.push_back(kv.first);
  return out;
}

bool IniWriteString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                    const std::wstring& value) {
  auto it = fake::Files.find(file);
  if (it == fake::Files.end()) it = fake::Files.emplace(file, fake::IniFile{}).first;
  fake::IniFile& f = it->second;
  if (f.readOnly || f.isFolder) return false;
  fake::IniSection* s = fake::FindSection(f, section);
  if (!s) {
    f.sections.push_back({section, {}});
    s = &f.sections.back();
  }
  ++f.writes;
  for (auto& kv : s->keys)
    if (fake::SameName(kv.first, key)) {
      kv.second = value;
      return true;
    }
  s->keys.emplace_back(key, value);
  return true;
}

bool IniEraseSection(const std::wstring& file, const std::wstring& section) {
  auto it = fake::Files.find(file);
  if (it == fake::Files.end()) return true;
  if (it->second.readOnly || it->second.isFolder) return false;
  auto& secs = it->second.sections;
  secs.erase(std::remove_if(secs.begin(), secs.end(),
                            [&](const fake::IniSection& s) { return fake::SameName(s.name, section); }),
             secs.end());
  return true;
}

bool IniPrepareForWrite(const std::wstring&) { return true; }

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
  fake::HotKeyCalls.push_back({true, wnd, id, modifiers, vk});
  return true;
}

bool UnregisterHotKey(std::uintptr_t wnd, int id) {
  fake::HotKeyCalls.push_back({false, wnd, id, 0, 0});
  return true;
}

std::int32_t GetCaretBlinkTime() { return fake::CaretBlink; }

}  // namespace plat
