// How the private-profile functions treat text, as one table of cases that
// the Windows-layer tests run against the real API and both tiers run
// against the program's own reader and composer (settings/ini_text.h), so
// files read and written by earlier versions, which used the API, read the
// same. Every case starts from a file's text, makes its writes, has the file
// read afresh from its text, then checks the reads.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "settings/ini_text.h"

namespace ini_cases {

struct Write {
  std::wstring section, key;
  std::optional<std::wstring> value;  // none: erase the section
};

struct Read {
  std::wstring section;
  std::optional<std::wstring> key;  // none: the section's key names, joined by "|"
  std::wstring expected;
  std::wstring dflt = L"-";
};

struct Case {
  const char* what;
  std::optional<std::wstring> text;  // none: no file
  std::vector<Write> writes;
  std::vector<Read> reads;
  // The program replaces a list section whole (every section of its name)
  // and never erases one through the system: such cases hold for the API only.
  bool apiOnly = false;
};

// A literal with NULs inside.
template <std::size_t N>
std::wstring Text(const wchar_t (&s)[N]) {
  return std::wstring(s, N - 1);
}

inline std::wstring Quoted(std::size_t n) { return L"\"" + std::wstring(n, L'y') + L"\""; }

inline const std::vector<Case>& All() {
  static const std::vector<Case> cases = {
      {"blanks around names and values are trimmed",
       L"[S]\r\na=  x  \r\nb=\t\v\f\x1A y \t\r\n c \t= z\r\n[ T ]\r\nk=1\r\n",
       {},
       {{L"S", L"a", L"x"},
        {L"S", L"b", L"y"},
        {L"S", L" c\t", L"z"},
        {L" T ", L"k", L"1"},
        {L"t", L"K", L"1"},
        {L"S", std::nullopt, L"a|b|c"}}},
      {"other separators stay, and only ASCII letters ignore case",
       L"[S]\r\na=\u3000x\u00A0\r\nb=\x1C" L"x\x1F\r\n\u00C9=e\r\n",
       {},
       {{L"S", L"a", L"\u3000x\u00A0"}, {L"S", L"b", L"\x1C" L"x\x1F"}, {L"S", L"\u00E9", L"-"}}},
      {"one pair of surrounding quotes is removed",
       L"[S]\r\nq1=\"x\"\r\nq2='x'\r\nq3=\"a\" b \"c\"\r\nq4=\"\r\nq5=\"\"\r\nq6='x\"\r\nq7=\"x\r\n"
       L"q8=\"\"\"\"\r\nq9= \" x \" \r\nq10=''\r\nq11=\"\t\"\r\n",
       {},
       {{L"S", L"q1", L"x"},
        {L"S", L"q2", L"x"},
        {L"S", L"q3", L"a\" b \"c"},
        {L"S", L"q4", L"\""},
        {L"S", L"q5", L""},
        {L"S", L"q6", L"'x\""},
        {L"S", L"q7", L"\"x"},
        {L"S", L"q8", L"\"\""},
        {L"S", L"q9", L" x "},
        {L"S", L"q10", L""},
        {L"S", L"q11", L"\t"}}},
      {"a NUL ends a name or a value after the trimming",
       Text(L"[S]\r\na=x \0y\r\nb\0c=2\r\nq=\"x\0\"\r\n"),
       {},
       {{L"S", L"a", L"x "}, {L"S", L"b", L"2"}, {L"S", L"q", L"\"x"}, {L"S", std::nullopt, L"a|b|q"}}},
      {"section headers",
       L"[S]x=1\r\nk=1\r\n[T]]\r\nk=2\r\n[U\r\nk=3\r\n  [V] junk\r\nk=4\r\n",
       {},
       {{L"S", L"k", L"1"},
        {L"S", std::nullopt, L"k"},
        {L"T]", L"k", L"2"},
        {L"T", L"k", L"-"},
        {L"U", L"k", L"-"},
        {L"T]", std::nullopt, L"k|k"},
        {L"V", L"k", L"4"}}},
      {"the first section and the first key of a name count",
       L"[S]\r\nk=1\r\nK=2\r\n[T]\r\n[s]\r\nk=3\r\nm=4\r\n",
       {},
       {{L"S", L"k", L"1"}, {L"S", L"m", L"-"}, {L"S", std::nullopt, L"k|K"}}},
      {"key names: comments, lines without '=' and empty names are left out, an empty first name hides all",
       L"[S]\r\nnoeq\r\n;c=1\r\n#h=2\r\no=\r\np=3\r\n=e\r\nq=4\r\n[E]\r\n;c=1\r\n=e\r\nq=4\r\n",
       {},
       {{L"S", std::nullopt, L"#h|o|p|q"},
        {L"E", std::nullopt, L""},
        {L"E", L"q", L"4"}, {L"S", L";c", L"1"}, {L"S", L"noeq", L"-"}, {L"S", L"o", L""},
        {L"S", L"q", L"4"}}},
      {"values are cut to the length limit, quoted ones one shorter",
       L"[S]\r\na=" + std::wstring(3000, L'x') + L"\r\nb=" + Quoted(2047) + L"\r\nc=" + Quoted(2046) +
           L"\r\nd=" + Quoted(2045) + L"\r\ne=" + Quoted(2998) + L"\r\n",
       {},
       {{L"S", L"a", std::wstring(IniMaxValueLength, L'x')},
        {L"S", L"b", std::wstring(2046, L'y')},
        {L"S", L"c", std::wstring(2046, L'y')},
        {L"S", L"d", std::wstring(2045, L'y')},
        {L"S", L"e", std::wstring(2047, L'y')}}},
      {"defaults lose trailing spaces and a pair of quotes",
       std::nullopt,
       {},
       {{L"S", L"k", L"  x", L"  x  "},
        {L"S", L"k", L"x", L"\"x\""},
        {L"S", L"k", L"\tx\t", L"\tx\t"},
        {L"S", std::nullopt, L""}}},
      {"written values read back trimmed and unquoted",
       L"",
       {{L"S", L"a", L" lead"}, {L"S", L"b", L"trail\t"}, {L"S", L"c", L"\"q\""}, {L"S", L"d", L"'q'"},
        {L"S", L"e", L"\" x \""}, {L"S", L"f", L"\"\tx\""}},
       {{L"S", L"a", L"lead"},
        {L"S", L"b", L"trail"},
        {L"S", L"c", L"q"},
        {L"S", L"d", L"q"},
        {L"S", L"e", L" x "},
        {L"S", L"f", L"\tx"}}},
      {"a CR or LF in a written value ends its line",
       L"",
       {{L"S", L"a", L"x\r\nk2=inj"}, {L"S", L"b", L"y\nz"}, {L"S", L"c", L"1\r[T]\r\nt=2"}, {L"S", L"d", L"4"}},
       {{L"S", L"a", L"x"},
        {L"S", L"k2", L"inj"},
        {L"S", L"b", L"y"},
        {L"S", L"z", L"-"},
        {L"S", L"c", L"1"},
        {L"T", L"t", L"2"},
        {L"S", L"d", L"4"},
        {L"S", std::nullopt, L"a|k2|b|c|d"}}},
      {"a write replaces the first key of its name, or adds one to the first section",
       L"[S]\r\nKey=1\r\n[T]\r\nx=1\r\n[s]\r\ny=2\r\n",
       {{L"s", L"KEY", L"2"}, {L"S", L"new", L"3"}},
       {{L"S", L"key", L"2"}, {L"S", L"new", L"3"}, {L"S", L"y", L"-"}, {L"S", std::nullopt, L"Key|new"},
        {L"T", L"x", L"1"}}},
      {"erasing removes the first section of the name",
       L"[S]\r\nk=1\r\n[T]\r\nx=1\r\n[s]\r\ny=2\r\n",
       {{L"S", L"", std::nullopt}},
       {{L"S", std::nullopt, L"y"}, {L"S", L"k", L"-"}, {L"T", L"x", L"1"}},
       true},
  };
  return cases;
}

inline std::wstring Joined(const std::vector<std::wstring>& names) {
  std::wstring out;
  for (const auto& n : names) out += (out.empty() ? L"" : L"|") + n;
  return out;
}

// ops.Put(text) makes the file hold the text (none: no file); ops.Write and
// ops.Erase change it; ops.Reread makes the next reads parse it again;
// ops.Read and ops.Keys read as the system's value and key-name queries do.
template <class Ops>
void RunAll(Ops& ops, bool api) {
  for (const Case& c : All()) {
    if (c.apiOnly && !api) continue;
    SCOPED_TRACE(c.what);
    ops.Put(c.text);
    for (const Write& w : c.writes) {
      if (w.value)
        EXPECT_TRUE(ops.Write(w.section, w.key, *w.value));
      else
        EXPECT_TRUE(ops.Erase(w.section));
    }
    ops.Reread();
    for (const Read& r : c.reads) {
      const std::wstring got = r.key ? ops.Read(r.section, *r.key, r.dflt) : Joined(ops.Keys(r.section));
      EXPECT_EQ(got, r.expected) << "section " << testing::PrintToString(r.section) << " key "
                                 << testing::PrintToString(r.key.value_or(L"(list)"));
    }
  }
}

// The program's reader and composer over a text in memory.
struct TextOps {
  std::wstring text;
  TIniText ini;
  void Put(const std::optional<std::wstring>& t) { ini = TIniText(text = t.value_or(L"")); }
  bool Write(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    text = ComposeIni(TIniText(text), {{section, {{key, value}}, false}});
    return true;
  }
  bool Erase(const std::wstring& section) {
    text = ComposeIni(TIniText(text), {{section, {}, true}});
    return true;
  }
  void Reread() { ini = TIniText(text); }
  std::wstring Read(const std::wstring& s, const std::wstring& k, const std::wstring& d) { return ini.Read(s, k, d); }
  std::vector<std::wstring> Keys(const std::wstring& s) { return ini.Keys(s); }
};

}  // namespace ini_cases
