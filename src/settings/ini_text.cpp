#include "settings/ini_text.h"

#include <unordered_map>
#include <unordered_set>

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

enum class LineKind : std::uint8_t { kOther, kHeader, kKey };

}  // namespace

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
  out.append(name).append(L"=").append(CutAtNul(value)).append(L"\r\n");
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
    bool clean = false;  // a header whose name stays, but not what else is on its line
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

  // Someone else's lines stay where they are text and a reader can see them.
  // A section whose name is no text goes whole. In a repeated section a key
  // that an earlier section of the name has goes, and the section too when
  // nothing but blank lines is left of it.
  const auto lineText = [&](std::size_t l) {
    return std::wstring_view(t).substr(ix.lines[l].off, ix.lines[l].end - ix.lines[l].off);
  };
  const std::size_t firstHeader = ix.sections.empty() ? n : ix.sections[0].header;
  for (std::size_t l = 0; l < firstHeader; ++l) at[l].drop = !IsTextLine(lineText(l));
  std::unordered_map<std::wstring, std::unordered_set<std::wstring>> seen;  // section -> its key names, folded
  for (std::size_t i = 0; i < ix.sections.size(); ++i) {
    const TIniText::Index::Section& sec = ix.sections[i];
    const std::wstring_view name = ix.View(t, sec.name);
    at[sec.header].clean = !IsTextLine(lineText(sec.header));
    if (at[sec.header].drop) continue;  // a list section, replaced whole
    if (!IsTextLine(name)) {
      for (std::uint32_t l = sec.header; l < sec.endLine; ++l) at[l].drop = true;
      continue;
    }
    const std::wstring folded = Folded(name);
    const bool repeated = ix.first.at(folded) != i;
    std::unordered_set<std::wstring>& keys = seen[folded];
    bool holds = !repeated;
    for (std::uint32_t l = sec.header + 1; l < sec.endLine; ++l) {
      Change& c = at[l];
      const TIniText::Index::Line& line = ix.lines[l];
      const std::wstring_view key = ix.View(t, line.name);
      const bool named = line.kind == LineKind::kKey && !key.empty() && key[0] != L';';  // no comment
      const bool fresh = !named || keys.insert(Folded(key)).second;
      if (c.update != kNone) continue;  // rewritten
      c.drop = !IsTextLine(lineText(l)) || (repeated && !fresh);
      holds = holds || (!c.drop && !Trim(lineText(l)).empty());
    }
    if (!holds)
      for (std::uint32_t l = sec.header; l < sec.endLine; ++l) at[l].drop = true;
  }

  std::wstring out;
  out.reserve(t.size() + t.size() / 8 + 256);
  for (std::size_t l = 0; l < n; ++l) {
    const TIniText::Index::Line& line = ix.lines[l];
    const Change& c = at[l];
    if (c.block != kNone || (c.clean && !c.drop)) {
      // The header as it was written, or its name alone when the rest is no text.
      if (c.clean)
        out.append(L"[").append(ix.View(t, line.name)).append(L"]");
      else
        out.append(t, line.off, line.end - line.off);
      out.append(t, line.end, line.next - line.end);
      if (c.block != kNone) {
        if (line.next == line.end) out += L"\r\n";
        for (const auto& [k, v] : updates[c.block].keys) AppendLine(out, k, v);
      }
    } else if (c.drop) {
      // nothing of it, but what goes after it still does
    } else if (c.update != kNone) {
      out.append(ix.View(t, line.name)).append(L"=").append(CutAtNul(updates[c.update].keys[c.key].second));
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

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

std::int32_t ParseIniInt(const std::wstring& text, std::int32_t dflt) {
  const std::size_t n = text.size();
  if (n > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    // Up to 32 bits; the bits are the value, as the file's writers of colours expect.
    std::uint64_t v = 0;
    for (std::size_t i = 2; i < n; ++i) {
      const int h = HexValue(text[i]);
      if (h < 0) return dflt;
      v = v * 16 + static_cast<unsigned>(h);
      if (v > 0xFFFFFFFFull) return dflt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < n && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  if (i == n) return dflt;
  std::int64_t v = 0;
  for (; i < n; ++i) {
    if (!IsDigit(text[i])) return dflt;
    v = v * 10 + (text[i] - L'0');
    if (v > 2147483648LL) return dflt;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return dflt;
  return static_cast<std::int32_t>(v);
}
