#include "settings/ini_text.h"

#include <unordered_map>

#include "platform/ini.h"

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

// Names compare without case for ASCII letters only, as the system does.
std::wstring Folded(std::wstring_view s) {
  std::wstring out(s);
  for (wchar_t& c : out)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
  return out;
}

// A value as it lands in a reader's buffer of IniMaxValueLength + 1
// characters: one pair of surrounding quotes removed, the same way the system
// does it when the text does not fit.
std::wstring CopyEntry(std::wstring_view v) {
  constexpr std::size_t len = IniMaxValueLength + 1;
  const bool quote = v.size() >= 2 && (v[0] == L'"' || v[0] == L'\'') && v.back() == v[0];
  if (quote) v.remove_prefix(1);
  std::wstring out(v.substr(0, len - 1));
  if (quote && len >= v.size() && !out.empty()) out.pop_back();
  return out;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// Appends to out when given; false at the first invalid sequence.
bool Utf8ToWide(std::string_view b, std::wstring* out, bool lenient) {
  std::size_t i = 0;
  const std::size_t n = b.size();
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(b[k]); };
  while (i < n) {
    const unsigned c = byte(i);
    unsigned cp = 0;
    std::size_t len = 0;
    if (c < 0x80) cp = c, len = 1;
    else if (c >= 0xC2 && c <= 0xDF) cp = c & 0x1F, len = 2;
    else if (c >= 0xE0 && c <= 0xEF) cp = c & 0x0F, len = 3;
    else if (c >= 0xF0 && c <= 0xF4) cp = c & 0x07, len = 4;
    bool ok = len != 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      const unsigned t = byte(i + k);
      ok = (t & 0xC0) == 0x80;
      cp = (cp << 6) | (t & 0x3F);
    }
    if (ok && len == 3) ok = cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF);
    if (ok && len == 4) ok = cp >= 0x10000 && cp <= 0x10FFFF;
    if (!ok) {
      if (!lenient) return false;
      cp = 0xFFFD;
      len = 1;
    }
    i += len;
    if (!out) continue;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out->push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
      out->push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out->push_back(static_cast<wchar_t>(cp));
    }
  }
  return true;
}

enum class LineKind : std::uint8_t { kOther, kHeader, kKey };

}  // namespace

std::wstring DecodeIniBytes(std::string_view b) {
  std::wstring text;
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(b[k]); };
  if (b.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF))) {
    const bool little = at(0) == 0xFF;
    text.reserve(b.size() / 2);
    for (std::size_t i = 2; i + 1 < b.size(); i += 2)
      text.push_back(static_cast<wchar_t>(little ? at(i) | (at(i + 1) << 8) : (at(i) << 8) | at(i + 1)));
    return text;
  }
  if (b.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
    text.reserve(b.size());
    Utf8ToWide(b.substr(3), &text, true);
    return text;
  }
  if (Utf8ToWide(b, nullptr, false)) {
    text.reserve(b.size());
    Utf8ToWide(b, &text, false);
    return text;
  }
  return plat::AnsiToWide(b);
}

std::string EncodeIniText(std::wstring_view text) {
  std::string out;
  out.reserve(2 + text.size() * 2);
  out += "\xFF\xFE";
  for (wchar_t c : text) {
    const auto u = static_cast<std::uint16_t>(c);
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

// Where the lines, sections and keys stand in the text.
struct TIniText::Index {
  struct Span {
    std::uint32_t off = 0, len = 0;
  };
  struct Line {
    std::uint32_t off, end, next;  // start, end without its break, start of the next line
    LineKind kind;
    Span name, value;
  };
  struct Section {
    Span name;
    std::uint32_t header, endLine;    // its header line; the first line after it
    std::uint32_t firstKey, keyCount;  // its key lines in `keys`, in file order
  };
  std::vector<Line> lines;
  std::vector<Section> sections;
  std::vector<std::uint32_t> keys;                       // line numbers of key lines
  std::unordered_map<std::wstring, std::uint32_t> first;  // folded name -> first section of it
  // Folded key name -> its first key line, built for a section when first asked.
  mutable std::vector<std::unique_ptr<std::unordered_map<std::wstring, std::uint32_t>>> keyMaps;

  std::wstring_view View(const std::wstring& t, Span s) const { return {t.data() + s.off, s.len}; }
  Span SpanOf(const std::wstring& t, std::wstring_view v) const {
    return {static_cast<std::uint32_t>(v.data() - t.data()), static_cast<std::uint32_t>(v.size())};
  }

  void Parse(const std::wstring& t) {
    std::size_t pos = 0;
    while (pos < t.size()) {
      std::size_t br = pos;
      while (br < t.size() && !IsBreak(t[br])) ++br;
      std::size_t next = br;
      if (next < t.size()) next += (t[next] == L'\r' && next + 1 < t.size() && t[next + 1] == L'\n') ? 2 : 1;
      Line line{static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(br), static_cast<std::uint32_t>(next),
                LineKind::kOther, {}, {}};
      // "[name]" (text after the last "]" is ignored), "name=value", or nothing a reader uses.
      const std::wstring_view s = Trim(std::wstring_view(t).substr(pos, br - pos));
      const std::size_t close = s.rfind(L']');
      const std::size_t eq = s.find(L'=');
      const auto n = static_cast<std::uint32_t>(lines.size());
      if (!s.empty() && s[0] == L'[' && close != std::wstring_view::npos) {
        line.kind = LineKind::kHeader;
        line.name = SpanOf(t, CutAtNul(Trim(s.substr(1, close - 1))));
        if (!sections.empty()) sections.back().endLine = n;
        sections.push_back({line.name, n, n + 1, static_cast<std::uint32_t>(keys.size()), 0});
        first.emplace(Folded(View(t, line.name)), static_cast<std::uint32_t>(sections.size() - 1));
      } else if (eq != std::wstring_view::npos) {
        line.kind = LineKind::kKey;
        line.name = SpanOf(t, CutAtNul(Trim(s.substr(0, eq))));
        line.value = SpanOf(t, CutAtNul(Trim(s.substr(eq + 1))));
        if (!sections.empty()) {  // before the first header no section reads it
          keys.push_back(n);
          ++sections.back().keyCount;
        }
      }
      if (!sections.empty()) sections.back().endLine = n + 1;
      lines.push_back(line);
      pos = next;
    }
    keyMaps.resize(sections.size());
  }

  const Section* Find(std::wstring_view name) const {
    const auto it = first.find(Folded(Trim(CutAtNul(name))));
    return it == first.end() ? nullptr : &sections[it->second];
  }
  const Line* FindKey(const std::wstring& t, const Section& s, std::wstring_view name) const {
    auto& map = keyMaps[static_cast<std::size_t>(&s - sections.data())];
    if (!map) {
      map = std::make_unique<std::unordered_map<std::wstring, std::uint32_t>>();
      for (std::uint32_t k = s.firstKey; k < s.firstKey + s.keyCount; ++k)
        map->emplace(Folded(View(t, lines[keys[k]].name)), keys[k]);
    }
    const auto it = map->find(Folded(Trim(CutAtNul(name))));
    return it == map->end() ? nullptr : &lines[it->second];
  }
};

TIniText::TIniText(std::wstring text) : text_(std::move(text)), ix_(std::make_unique<Index>()) { ix_->Parse(text_); }
TIniText::TIniText(TIniText&&) noexcept = default;
TIniText& TIniText::operator=(TIniText&&) noexcept = default;
TIniText::~TIniText() = default;

std::wstring TIniText::Read(std::wstring_view section, std::wstring_view key, std::wstring_view dflt) const {
  if (const Index::Section* s = ix_->Find(section))
    if (const Index::Line* k = ix_->FindKey(text_, *s, key)) return CopyEntry(ix_->View(text_, k->value));
  // The default loses its trailing blanks (spaces only) and then reads like a value.
  std::wstring_view d = CutAtNul(dflt);
  while (!d.empty() && d.back() == L' ') d.remove_suffix(1);
  return CopyEntry(d);
}

std::vector<std::wstring> TIniText::Keys(std::wstring_view section) const {
  std::vector<std::wstring> out;
  const Index::Section* s = ix_->Find(section);
  if (!s) return out;
  // The system lists empty names too, which a caller cannot tell from the
  // list's end; an empty first name reads as no list at all.
  bool firstName = true;
  for (std::uint32_t k = s->firstKey; k < s->firstKey + s->keyCount; ++k) {
    const std::wstring_view name = ix_->View(text_, ix_->lines[ix_->keys[k]].name);
    if (!name.empty() && name[0] == L';') continue;  // a comment
    if (name.empty() && firstName) return out;
    firstName = false;
    if (!name.empty()) out.emplace_back(name);
  }
  return out;
}

std::vector<std::wstring> TIniText::ListValues(std::wstring_view section) const {
  std::vector<std::wstring> out;
  const std::wstring want = Folded(Trim(CutAtNul(section)));
  for (const Index::Section& s : ix_->sections) {
    if (Folded(ix_->View(text_, s.name)) != want) continue;
    for (std::uint32_t k = s.firstKey; k < s.firstKey + s.keyCount; ++k) {
      const Index::Line& line = ix_->lines[ix_->keys[k]];
      const std::wstring_view name = ix_->View(text_, line.name);
      if (name.empty() || name[0] == L';') continue;  // no key, or a comment
      out.push_back(CopyEntry(ix_->View(text_, line.value)));
    }
  }
  return out;
}

bool TIniText::HasSection(std::wstring_view section) const { return ix_->Find(section) != nullptr; }

namespace {

void AppendLine(std::wstring& out, std::wstring_view name, std::wstring_view value) {
  if (!out.empty() && !IsBreak(out.back())) out += L"\r\n";
  out.append(name).append(L"=").append(value).append(L"\r\n");
}

void AppendHeader(std::wstring& out, std::wstring_view name) {
  if (!out.empty() && !IsBreak(out.back())) out += L"\r\n";
  out.append(L"[").append(name).append(L"]\r\n");
}

}  // namespace

std::wstring ComposeIni(const TIniText& old, const std::vector<TIniSectionUpdate>& updates) {
  const std::wstring& t = old.text_;
  const TIniText::Index& ix = *old.ix_;
  const std::size_t n = ix.lines.size();
  constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  struct Change {
    std::uint32_t update = kNone, key = kNone;  // a new value for this key line
    std::uint32_t block = kNone;               // a whole section goes here instead of this line
    std::vector<std::uint32_t> after;           // update index, key index pairs added after this line
    bool drop = false;
  };
  std::vector<Change> at(n);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> appended;  // section appended at the end: update, 0

  for (std::uint32_t u = 0; u < updates.size(); ++u) {
    const TIniSectionUpdate& up = updates[u];
    const TIniText::Index::Section* s = ix.Find(up.name);
    if (!s) {
      if (!up.whole || !up.keys.empty()) appended.emplace_back(u, 0);
      continue;
    }
    if (up.whole) {
      const std::wstring want = Folded(up.name);
      bool firstOne = true;
      for (const auto& sec : ix.sections) {
        if (Folded(ix.View(t, sec.name)) != want) continue;
        for (std::uint32_t l = sec.header; l < sec.endLine; ++l) at[l].drop = true;
        if (firstOne && !up.keys.empty()) at[sec.header].block = u;
        firstOne = false;
      }
      continue;
    }
    std::uint32_t last = s->keyCount ? ix.keys[s->firstKey + s->keyCount - 1] : s->header;
    for (std::uint32_t k = 0; k < up.keys.size(); ++k) {
      const TIniText::Index::Line* line = ix.FindKey(t, *s, up.keys[k].first);
      if (line) {
        Change& c = at[static_cast<std::size_t>(line - ix.lines.data())];
        c.update = u;
        c.key = k;
      } else {
        at[last].after.push_back(u);
        at[last].after.push_back(k);
      }
    }
  }

  std::wstring out;
  out.reserve(t.size() + t.size() / 8 + 256);
  for (std::size_t l = 0; l < n; ++l) {
    const TIniText::Index::Line& line = ix.lines[l];
    const Change& c = at[l];
    if (c.block != kNone) {
      const TIniSectionUpdate& up = updates[c.block];
      out.append(t, line.off, line.next - line.off);  // the header as it was written
      if (line.next == line.end) out += L"\r\n";
      for (const auto& [k, v] : up.keys) AppendLine(out, k, v);
    } else if (c.drop) {
      continue;
    } else if (c.update != kNone) {
      out.append(ix.View(t, line.name)).append(L"=").append(updates[c.update].keys[c.key].second);
      out.append(t, line.end, line.next - line.end);
    } else {
      out.append(t, line.off, line.next - line.off);
    }
    for (std::size_t i = 0; i + 1 < c.after.size(); i += 2) {
      const auto& kv = updates[c.after[i]].keys[c.after[i + 1]];
      AppendLine(out, kv.first, kv.second);
    }
  }
  for (const auto& a : appended) {
    const TIniSectionUpdate& up = updates[a.first];
    AppendHeader(out, up.name);
    for (const auto& [k, v] : up.keys) AppendLine(out, k, v);
  }
  return out;
}
