#include "fake_platform.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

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

// What the private-profile reader trims around names and values (measured
// under Wine: not U+00A0, U+3000 nor the other separators).
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f' || c == 0x1A; }

std::wstring_view Trim(std::wstring_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The system passes and compares C strings.
std::wstring_view CutAtNul(std::wstring_view s) {
  const std::size_t n = s.find(L'\0');
  return n == std::wstring_view::npos ? s : s.substr(0, n);
}

// Names compare without case for ASCII letters only, as measured under Wine.
wchar_t Fold(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c; }

struct FoldHash {
  using is_transparent = void;
  std::size_t operator()(std::wstring_view s) const {
    std::size_t h = 14695981039346656037ull;
    for (wchar_t c : s) h = (h ^ static_cast<std::size_t>(Fold(c))) * 1099511628211ull;
    return h;
  }
};
struct FoldEq {
  using is_transparent = void;
  bool operator()(std::wstring_view a, std::wstring_view b) const {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return Fold(x) == Fold(y); });
  }
};
using NameMap = std::unordered_map<std::wstring, std::size_t, FoldHash, FoldEq>;

enum class LineKind { kOther, kHeader, kKey };
struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::wstring_view name, value;
};

// One line as the reader takes it: "[name]" (text after the last "]" is
// ignored), "name=value", or nothing it uses.
ParsedLine ParseLine(std::wstring_view line) {
  const std::wstring_view t = Trim(line);
  if (t.empty()) return {};
  if (t[0] == L'[') {
    const std::size_t close = t.rfind(L']');
    if (close != std::wstring_view::npos) return {LineKind::kHeader, CutAtNul(Trim(t.substr(1, close - 1))), {}};
  }
  const std::size_t eq = t.find(L'=');
  if (eq == std::wstring_view::npos) return {};
  return {LineKind::kKey, CutAtNul(Trim(t.substr(0, eq))), CutAtNul(Trim(t.substr(eq + 1)))};
}

// A value as it lands in the caller's buffer of IniMaxValueLength + 1
// characters: one pair of surrounding quotes removed, the same way the system
// does it when the text does not fit.
std::wstring CopyEntry(std::wstring_view v) {
  constexpr std::size_t len = plat::IniMaxValueLength + 1;
  const bool quote = v.size() >= 2 && (v[0] == L'"' || v[0] == L'\'') && v.back() == v[0];
  if (quote) v.remove_prefix(1);
  std::wstring out(v.substr(0, len - 1));
  if (quote && len >= v.size() && !out.empty()) out.pop_back();
  return out;
}

std::vector<std::wstring> SplitLines(std::wstring_view text) {
  std::vector<std::wstring> lines;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t br = text.find_first_of(L"\r\n", pos);
    if (br == std::wstring_view::npos) {
      if (pos < text.size()) lines.emplace_back(text.substr(pos));
      return lines;
    }
    lines.emplace_back(text.substr(pos, br - pos));
    pos = br + (text[br] == L'\r' && br + 1 < text.size() && text[br + 1] == L'\n' ? 2 : 1);
  }
}

}  // namespace

struct IniIndex {
  struct Key {
    std::wstring name, value;
    std::size_t line;
  };
  struct Section {
    std::wstring name;
    std::size_t header, end;  // its lines: header .. end - 1
    std::vector<Key> keys;    // file order
    NameMap byName;           // first key of each name
  };
  std::vector<Section> sections;  // file order
  NameMap byName;                 // first section of each name

  // Takes in the next line of the file.
  void Add(std::wstring_view line, std::size_t no) {
    const ParsedLine p = ParseLine(line);
    if (p.kind == LineKind::kHeader) {
      byName.emplace(std::wstring(p.name), sections.size());
      sections.push_back({std::wstring(p.name), no, no + 1, {}, {}});
      return;
    }
    if (sections.empty()) return;  // before the first header: no section reads it
    Section& s = sections.back();
    s.end = no + 1;
    if (p.kind == LineKind::kKey) {
      s.byName.emplace(std::wstring(p.name), s.keys.size());
      s.keys.push_back({std::wstring(p.name), std::wstring(p.value), no});
    }
  }
  Section* Find(std::wstring_view name) {
    auto it = byName.find(Trim(CutAtNul(name)));
    return it == byName.end() ? nullptr : &sections[it->second];
  }
  static Key* FindKey(Section& s, std::wstring_view name) {
    auto it = s.byName.find(Trim(CutAtNul(name)));
    return it == s.byName.end() ? nullptr : &s.keys[it->second];
  }
};

namespace {

IniIndex& IndexOf(IniFile& f) {
  if (!f.index || f.index.use_count() > 1) {  // a copy of the file may share it
    f.index = std::make_shared<IniIndex>();
    for (std::size_t i = 0; i < f.lines.size(); ++i) f.index->Add(f.lines[i], i);
  }
  return *f.index;
}

IniFile* FindFile(const std::wstring& path) {
  auto it = Files.find(path);
  return it == Files.end() || it->second.isFolder ? nullptr : &it->second;
}

}  // namespace

IniFile ParseIni(const std::wstring& text) {
  IniFile f;
  f.lines = SplitLines(text);
  return f;
}

std::wstring DumpIni(const IniFile& f) {
  std::wstring out;
  for (const auto& l : f.lines) out += l + L"\r\n";
  return out;
}

std::vector<IniSection> Sections(const IniFile& f) {
  IniFile copy;
  copy.lines = f.lines;
  std::vector<IniSection> out;
  for (const auto& s : IndexOf(copy).sections) {
    out.push_back({s.name, {}});
    for (const auto& k : s.keys) out.back().keys.emplace_back(k.name, k.value);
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
  if (fake::IniFile* f = fake::FindFile(file))
    if (fake::IniIndex::Section* s = fake::IndexOf(*f).Find(section))
      if (const fake::IniIndex::Key* k = fake::IniIndex::FindKey(*s, key)) return fake::CopyEntry(k->value);
  // The default loses its trailing blanks (spaces only) and then reads like a value.
  std::wstring_view d = fake::CutAtNul(dflt);
  while (!d.empty() && d.back() == L' ') d.remove_suffix(1);
  return fake::CopyEntry(d);
}

std::vector<std::wstring> IniReadSectionKeys(const std::wstring& file, const std::wstring& section) {
  std::vector<std::wstring> out;
  fake::IniFile* f = fake::FindFile(file);
  fake::IniIndex::Section* s = f ? fake::IndexOf(*f).Find(section) : nullptr;
  if (!s) return out;
  for (const auto& k : s->keys) {
    if (k.name.empty()) break;          // ends the system's list
    if (k.name[0] == L';') continue;    // a comment
    out.push_back(k.name);
  }
  return out;
}

bool IniWriteString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                    const std::wstring& value) {
  auto it = fake::Files.find(file);
  if (it == fake::Files.end()) it = fake::Files.emplace(file, fake::IniFile{}).first;
  fake::IniFile& f = it->second;
  if (f.readOnly || f.isFolder) return false;
  ++f.writes;
  const std::wstring_view sec = fake::Trim(fake::CutAtNul(section));
  const std::wstring_view name = fake::Trim(fake::CutAtNul(key));
  fake::IniIndex& ix = fake::IndexOf(f);
  fake::IniIndex::Section* s = ix.Find(sec);
  fake::IniIndex::Key* k = s ? fake::IniIndex::FindKey(*s, name) : nullptr;
  // The line goes into the text as it is: a CR or LF in the value ends it. A
  // key that is there keeps the spelling of its name.
  std::wstring text = k ? k->name : std::wstring(name);
  text += L'=';
  text += fake::CutAtNul(value);
  std::vector<std::wstring> pieces = fake::SplitLines(text);

  std::size_t at = f.lines.size();
  if (s) {
    if (k) {
      if (pieces.size() == 1) {  // same line, same name: only the value changes
        f.lines[k->line] = pieces[0];
        k->value = std::wstring(fake::ParseLine(f.lines[k->line]).value);
        return true;
      }
      const auto line = f.lines.begin() + static_cast<std::ptrdiff_t>(k->line);
      f.lines.insert(f.lines.erase(line), pieces.begin(), pieces.end());
      f.index.reset();
      return true;
    } else {
      at = s->end;
    }
  } else {
    pieces.insert(pieces.begin(), L"[" + std::wstring(sec) + L"]");
  }
  if (at == f.lines.size()) {  // appended: the index takes in the new lines
    for (auto& p : pieces) {
      ix.Add(p, f.lines.size());
      f.lines.push_back(std::move(p));
    }
  } else {
    f.lines.insert(f.lines.begin() + static_cast<std::ptrdiff_t>(at), pieces.begin(), pieces.end());
    f.index.reset();
  }
  return true;
}

bool IniEraseSection(const std::wstring& file, const std::wstring& section) {
  auto it = fake::Files.find(file);
  if (it == fake::Files.end()) return true;
  fake::IniFile& f = it->second;
  if (f.readOnly || f.isFolder) return false;
  // Only the first section of that name goes, as measured under Wine.
  if (const fake::IniIndex::Section* s = fake::IndexOf(f).Find(section)) {
    f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(s->header),
                  f.lines.begin() + static_cast<std::ptrdiff_t>(s->end));
    f.index.reset();
  }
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
