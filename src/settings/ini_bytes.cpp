#include "settings/ini_bytes.h"

#include <algorithm>
#include <cstdint>

#include "platform/ini.h"

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// Appends to out when given; false at the first invalid sequence, or with
// lenient set a U+FFFD for each byte that starts none.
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

std::wstring Utf16ToWide(std::string_view b, bool little) {
  std::wstring text;
  text.reserve(b.size() / 2);
  const auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(b[k])); };
  for (std::size_t i = 0; i + 1 < b.size(); i += 2)
    text.push_back(static_cast<wchar_t>(little ? at(i) | (at(i + 1) << 8) : (at(i) << 8) | at(i + 1)));
  return text;
}

// UTF-16 without a mark: the high bytes of ASCII are NULs, so NULs stand at
// odd offsets (little-endian) or even ones (big-endian), and at least one
// pair in four has one. Text in any 8-bit encoding holds no NUL at all.
// 0 for neither, 1 little-endian, 2 big-endian.
int Utf16Order(std::string_view b) {
  const std::size_t pairs = std::min<std::size_t>(b.size(), 8192) / 2;
  std::size_t odd = 0, even = 0;
  for (std::size_t i = 0; i < pairs * 2; ++i)
    if (b[i] == '\0') ++(i % 2 ? odd : even);
  const std::size_t enough = pairs / 4 > 0 ? pairs / 4 : 1;
  if (odd >= enough && even * 8 <= odd) return 1;
  if (even >= enough && odd * 8 <= even) return 2;
  return 0;
}

// Valid UTF-8 with a three- or four-byte character. Code page 932 text is
// valid UTF-8 only while its non-ASCII bytes are pairs of half-width katakana
// (two-byte sequences): a kana or kanji of two bytes starts with a byte that
// UTF-8 only has inside a sequence.
bool IsPlainlyUtf8(std::string_view b) {
  bool wide = false;
  for (const char c : b) wide = wide || static_cast<unsigned char>(c) >= 0xE0;
  return wide && Utf8ToWide(b, nullptr, false);
}

}  // namespace

std::wstring DecodeIniBytes(std::string_view b) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(b[k]); };
  if (b.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF)))
    return Utf16ToWide(b.substr(2), at(0) == 0xFF);
  std::wstring text;
  if (b.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
    text.reserve(b.size());
    Utf8ToWide(b.substr(3), &text, true);
    return text;
  }
  if (const int order = Utf16Order(b)) return Utf16ToWide(b, order == 1);
  if (IsPlainlyUtf8(b)) {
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

bool IsTextLine(std::wstring_view line) {
  if (line.size() > IniLongestKeptLine) return false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<std::uint32_t>(line[i]);
    if ((c < 0x20 && c != L'\t') || (c >= 0x7F && c <= 0x9F)) return false;  // NUL, controls, DEL, C1
    if (c == 0xFFFD || c == 0xFFFE || c == 0xFFFF) return false;
    if (c >= 0xDC00 && c <= 0xDFFF) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 == line.size() || line[i + 1] < 0xDC00 || line[i + 1] > 0xDFFF) return false;
      ++i;
    }
  }
  return true;
}
