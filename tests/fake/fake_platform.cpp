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

namespace {

// What the private-profile reader trims around names and values (measured
// under Wine: not U+00A0, U+3000 nor the other separators).
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f' || c == 0x1A; }
bool IsBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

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

bool SameName(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return Fold(x) == Fold(y); });
}

std::uint64_t NameHash(std::wstring_view s, std::uint64_t seed) {
  std::uint64_t h = 14695981039346656037ull ^ (seed * 0x9E3779B97F4A7C15ull);
  for (wchar_t c : s) h = (h ^ static_cast<std::uint64_t>(Fold(c))) * 1099511628211ull;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 33);
}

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

}  // namespace

// Where the reader finds sections and keys in the text: offsets into it, and
// an open-addressing table of the first section of each name and the first
// key of each name in its section. Lines appended to the text are taken in
// as they come; any other edit drops the index.
struct IniIndex {
  struct Span {
    std::uint32_t off = 0, len = 0;
  };
  struct Key {
    Span name, value;
    std::uint32_t lineOff, lineEnd;  // the line, without its break
  };
  struct Section {
    Span name;
    std::uint32_t headerOff, endOff;  // its text, header to the end of its last line
    std::uint32_t firstKey, keyCount;  // its keys in `keys`, in file order
  };
  std::vector<Section> sections;
  std::vector<Key> keys;
  std::vector<std::uint32_t> table;  // 0 = free; section i+1 with the top bit set, key i+1 without
  std::size_t used = 0;
  std::size_t parsed = 0;  // the text up to here is taken in
  static constexpr std::uint32_t kSectionBit = 0x80000000u;

  static std::wstring_view View(const std::wstring& text, Span s) { return {text.data() + s.off, s.len}; }
  static Span SpanOf(const std::wstring& text, std::wstring_view v) {
    return {static_cast<std::uint32_t>(v.data() - text.data()), static_cast<std::uint32_t>(v.size())};
  }

  // Slot of the entry with this name, or the free slot where it would go.
  template <class Same>
  std::size_t Probe(std::uint64_t hash, Same same) const {
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask)
      if (table[i] == 0 || same(table[i])) return i;
  }
  std::size_t SectionSlot(const std::wstring& text, std::wstring_view name) const {
    return Probe(NameHash(name, 0), [&](std::uint32_t e) {
      return (e & kSectionBit) && SameName(View(text, sections[(e & ~kSectionBit) - 1].name), name);
    });
  }
  std::size_t KeySlot(const std::wstring& text, std::uint32_t section, std::wstring_view name) const {
    return Probe(NameHash(name, section + 1), [&](std::uint32_t e) {
      if (e & kSectionBit) return false;
      const std::uint32_t k = e - 1;
      const Section& s = sections[section];
      return k >= s.firstKey && k < s.firstKey + s.keyCount && SameName(View(text, keys[k].name), name);
    });
  }
  void Grow(const std::wstring& text) {
    table.assign(std::max<std::size_t>(64, table.size() * 2), 0);
    used = 0;
    for (std::uint32_t i = 0; i < sections.size(); ++i) {
      Claim(SectionSlot(text, View(text, sections[i].name)), kSectionBit | (i + 1));
      for (std::uint32_t k = sections[i].firstKey; k < sections[i].firstKey + sections[i].keyCount; ++k)
        Claim(KeySlot(text, i, View(text, keys[k].name)), k + 1);
    }
  }
  // The first of a name keeps the slot.
  void Claim(std::size_t slot, std::uint32_t entry) {
    if (table[slot] == 0) {
      table[slot] = entry;
      ++used;
    }
  }

  // Takes in the lines the text has beyond what is parsed.
  void Extend(const std::wstring& text) {
    if (table.empty()) Grow(text);
    std::size_t pos = parsed;
    while (pos < text.size()) {
      std::size_t br = pos;
      while (br < text.size() && !IsBreak(text[br])) ++br;
      std::size_t next = br;
      if (next < text.size()) next += (text[next] == L'\r' && next + 1 < text.size() && text[next + 1] == L'\n') ? 2 : 1;
      if ((used + 2) * 2 > table.size()) Grow(text);
      const ParsedLine p = ParseLine(std::wstring_view(text).substr(pos, br - pos));
      const auto at = static_cast<std::uint32_t>(pos), end = static_cast<std::uint32_t>(next);
      if (p.kind == LineKind::kHeader) {
        const auto i = static_cast<std::uint32_t>(sections.size());
        sections.push_back({SpanOf(text, p.name), at, end, static_cast<std::uint32_t>(keys.size()), 0});
        Claim(SectionSlot(text, p.name), kSectionBit | (i + 1));
      } else if (!sections.empty()) {  // before the first header: no section reads it
        Section& s = sections.back();
        s.endOff = end;
        if (p.kind == LineKind::kKey) {
          const auto k = static_cast<std::uint32_t>(keys.size());
          keys.push_back({SpanOf(text, p.name), SpanOf(text, p.value), at, static_cast<std::uint32_t>(br)});
          ++s.keyCount;
          Claim(KeySlot(text, static_cast<std::uint32_t>(sections.size() - 1), p.name), k + 1);
        }
      }
      pos = next;
    }
    parsed = pos;
  }

  // Reads and writes come in runs on one section: the last one found is
  // checked first, by its exact spelling.
  const Section* Find(const std::wstring& text, std::wstring_view name) {
    name = Trim(CutAtNul(name));
    if (lastFound != 0 && name == lastName) return &sections[lastFound - 1];
    const std::uint32_t e = table[SectionSlot(text, name)];
    if (!e) return nullptr;
    lastFound = e & ~kSectionBit;
    lastName.assign(name);
    return &sections[lastFound - 1];
  }
  std::uint32_t lastFound = 0;  // section + 1
  std::wstring lastName;

  // Forgets the text but keeps the storage for the next parse.
  void Clear() {
    sections.clear();
    keys.clear();
    std::fill(table.begin(), table.end(), 0u);
    used = parsed = 0;
    lastFound = 0;
  }
  const Key* FindKey(const std::wstring& text, const Section& s, std::wstring_view name) const {
    const auto i = static_cast<std::uint32_t>(&s - sections.data());
    const std::uint32_t e = table[KeySlot(text, i, Trim(CutAtNul(name)))];
    return e ? &keys[e - 1] : nullptr;
  }
};

namespace {

IniIndex& IndexOf(IniFile& f) {
  if (!f.index || f.index.use_count() > 1) f.index = std::make_shared<IniIndex>();  // a copy may share it
  f.index->Extend(f.text);
  return *f.index;
}

// The text changed other than at its end: parse it again from the start.
void Reparse(IniFile& f) {
  if (f.index && f.index.use_count() == 1)
    f.index->Clear();
  else
    f.index.reset();
}

IniFile* FindFile(const std::wstring& path) {
  auto it = Files.find(path);
  return it == Files.end() || it->second.isFolder ? nullptr : &it->second;
}

}  // namespace

IniFile ParseIni(const std::wstring& text) {
  IniFile f;
  f.text = text;
  return f;
}

std::wstring DumpIni(const IniFile& f) { return f.text; }

void Empty(IniFile& f) {
  f.text.clear();
  Reparse(f);
}

std::vector<IniSection> Sections(const IniFile& f) {
  IniIndex ix;
  ix.Extend(f.text);
  std::vector<IniSection> out;
  for (const auto& s : ix.sections) {
    out.push_back({std::wstring(IniIndex::View(f.text, s.name)), {}});
    for (std::uint32_t k = s.firstKey; k < s.firstKey + s.keyCount; ++k)
      out.back().keys.emplace_back(IniIndex::View(f.text, ix.keys[k].name), IniIndex::View(f.text, ix.keys[k].value));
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
}

}  // namespace fake

namespace plat {

std::wstring IniReadString(const std::wstring& file, const std::wstring& section,
                           const std::wstring& key, const std::wstring& dflt) {
  if (fake::IniFile* f = fake::FindFile(file)) {
    fake::IniIndex& ix = fake::IndexOf(*f);
    if (const fake::IniIndex::Section* s = ix.Find(f->text, section))
      if (const fake::IniIndex::Key* k = ix.FindKey(f->text, *s, key))
        return fake::CopyEntry(fake::IniIndex::View(f->text, k->value));
  }
  // The default loses its trailing blanks (spaces only) and then reads like a value.
  std::wstring_view d = fake::CutAtNul(dflt);
  while (!d.empty() && d.back() == L' ') d.remove_suffix(1);
  return fake::CopyEntry(d);
}

std::vector<std::wstring> IniReadSectionKeys(const std::wstring& file, const std::wstring& section) {
  std::vector<std::wstring> out;
  fake::IniFile* f = fake::FindFile(file);
  if (!f) return out;
  fake::IniIndex& ix = fake::IndexOf(*f);
  const fake::IniIndex::Section* s = ix.Find(f->text, section);
  if (!s) return out;
  // The system lists empty names too, which the caller cannot tell from the
  // list's end; an empty first name reads as no list at all.
  bool first = true;
  for (std::uint32_t i = s->firstKey; i < s->firstKey + s->keyCount; ++i) {
    const std::wstring_view name = fake::IniIndex::View(f->text, ix.keys[i].name);
    if (!name.empty() && name[0] == L';') continue;  // a comment
    if (name.empty() && first) return out;
    first = false;
    if (!name.empty()) out.emplace_back(name);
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
  const fake::IniIndex::Section* s = ix.Find(f.text, sec);
  const fake::IniIndex::Key* k = s ? ix.FindKey(f.text, *s, name) : nullptr;

  // The line goes into the text as it is: a CR or LF in the value ends it. A
  // key that is there keeps the spelling of its name.
  const std::wstring_view v = fake::CutAtNul(value);
  if (k) {
    std::wstring line(fake::IniIndex::View(f.text, k->name));
    line += L'=';
    line += v;
    f.text.replace(k->lineOff, k->lineEnd - k->lineOff, line);
    fake::Reparse(f);
    return true;
  }
  const std::size_t at = s ? s->endOff : f.text.size();
  if (at == f.text.size()) {  // appended: the index takes the new lines in as they come
    if (!f.text.empty() && !fake::IsBreak(f.text.back())) f.text += L"\r\n";
    if (!s) f.text.append(L"[").append(sec).append(L"]\r\n");
    f.text.append(name).append(L"=").append(v).append(L"\r\n");
  } else {
    std::wstring line(name);
    line.append(L"=").append(v).append(L"\r\n");
    f.text.insert(at, line);
    fake::Reparse(f);
  }
  return true;
}

bool IniEraseSection(const std::wstring& file, const std::wstring& section) {
  auto it = fake::Files.find(file);
  if (it == fake::Files.end()) return true;
  fake::IniFile& f = it->second;
  if (f.readOnly || f.isFolder) return false;
  // Only the first section of that name goes, as measured under Wine.
  if (const fake::IniIndex::Section* s = fake::IndexOf(f).Find(f.text, section)) {
    f.text.erase(s->headerOff, s->endOff - s->headerOff);
    fake::Reparse(f);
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

}  // namespace plat
