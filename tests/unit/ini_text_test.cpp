// The one reader and composer of the settings file and the definition files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "ini_cases.h"
#include "settings/ini_text.h"
#include "settings/settings_file.h"
#include "ui/logic/app_list.h"

namespace {

TEST(IniText, DecodesByMarkThenUtf8ThenTheAnsiCodePage) {
  struct Case {
    const char* what;
    std::string bytes;
    std::wstring text;
  };
  const Case cases[] = {
      {"UTF-16 LE", std::string("\xFF\xFE" "A\0\x42\x30", 6), L"A\u3042"},
      {"UTF-16 BE", std::string("\xFE\xFF\0A\x30\x42", 6), L"A\u3042"},
      {"UTF-16, odd last byte dropped", std::string("\xFF\xFE" "A\0B", 5), L"A"},
      {"UTF-8 with mark", "\xEF\xBB\xBF" "a\xE3\x81\x82", L"a\u3042"},
      {"UTF-8 with mark, broken bytes replaced", "\xEF\xBB\xBF" "a\xE3\x81" "b\xFF", L"a\uFFFD\uFFFD" L"b\uFFFD"},
      {"UTF-8 without mark", "k=\xE3\x81\x82\xF0\x9F\x98\x80", L"k=\u3042\xD83D\xDE00"},
      {"UTF-8 without mark, two-byte characters beside a kana", "\xC3\xA9\xE3\x81\x82", L"\u00E9\u3042"},
      {"ASCII", "[S]\r\nk=v", L"[S]\r\nk=v"},
      // Not UTF-8: the double's ANSI code page is one character per byte.
      {"Shift-JIS", "k=\x82\xA0", L"k=\u0082\u00A0"},
      // Half-width katakana pairs of the old program's code page that are
      // valid UTF-8 as well ("\uFF83\uFF7D" in code page 932): still ANSI.
      {"code page 932 half-width katakana", "k=C:\\\xC3\xBD\xCF\xB3\\", L"k=C:\\\u00C3\u00BD\u00CF\u00B3\\"},
      {"UTF-16 LE without mark", std::string("[\0S\0]\0\r\0\n\0k\0=\0\x42\x30", 16), L"[S]\r\nk=\u3042"},
      {"UTF-16 BE without mark", std::string("\0[\0S\0]\0\r\0\n\0k\0=\x30\x42", 16), L"[S]\r\nk=\u3042"},
      {"UTF-16 LE without mark, odd length", std::string("k\0=\0v\0\n", 7), L"k=v"},
      // NULs that do not stand in alternate positions are no UTF-16.
      {"NULs in no pattern", std::string("a\0\0b\0c\0\0", 8), std::wstring(L"a\0\0b\0c\0\0", 8)},
      {"overlong form", "\xC0\xAF", L"\u00C0\u00AF"},
      {"UTF-8 surrogate", "\xED\xA0\x80", L"\u00ED\u00A0\u0080"},
      {"cut inside a character", "a\xE3\x81", L"a\u00E3\u0081"},
      {"empty", "", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeIniBytes(c.bytes), c.text) << c.what;
  EXPECT_EQ(EncodeIniText(L"A\u3042"), std::string("\xFF\xFE" "A\0\x42\x30", 6));
  EXPECT_EQ(DecodeIniBytes(EncodeIniText(L"x\uFFFF\xD800")), L"x\uFFFF\xD800");
}

TEST(IniText, ListValuesByPositionAcrossRepeatedKeysAndSections) {
  const TIniText ini(L"x=before\r\n[AppList]\r\n1=a\r\n1=b\r\n;1=comment\r\nnone\r\n=empty name\r\n9=c\r\n"
                     L"[Other]\r\n1=o\r\n[applist]\r\n1=d\r\n");
  EXPECT_EQ(ini.ListValues(L"AppList"), (std::vector<std::wstring>{L"a", L"b", L"c", L"d"}));
  EXPECT_TRUE(ini.ListValues(L"Missing").empty());
  // A named read still takes the first of a name.
  EXPECT_EQ(ini.Read(L"AppList", L"1", L""), L"a");
}

struct ComposeCase {
  const char* what;
  std::wstring before;
  std::vector<TIniSectionUpdate> updates;
  std::wstring after;
};

TEST(IniText, ComposeChangesOnlyWhatItOwns) {
  const ComposeCase cases[] = {
      {"a value is replaced in its line, the key keeps its spelling and its line break",
       L"; top\n[s]\n  KEY = old \nother=1\n\n[T]\nk=2",
       {{L"S", {{L"key", L"new"}}}},
       L"; top\n[s]\nKEY=new\nother=1\n\n[T]\nk=2"},
      {"a missing key goes after the section's last key; a missing section at the end",
       L"[S]\r\na=1\r\n; trailing comment\r\n\r\n[T]\r\nt=1",
       {{L"S", {{L"b", L"2"}, {L"a", L"3"}}}, {L"U", {{L"u", L"4"}}}},
       L"[S]\r\na=3\r\nb=2\r\n; trailing comment\r\n\r\n[T]\r\nt=1\r\n[U]\r\nu=4\r\n"},
      {"only the first section and first key of a name are written; a repeated section keeps new names only",
       L"[S]\r\nk=1\r\nk=2\r\n[S]\r\nk=3\r\nnew=4\r\nK=5\r\nnew=6\r\n",
       {{L"S", {{L"k", L"9"}}}},
       L"[S]\r\nk=9\r\nk=2\r\n[S]\r\nnew=4\r\n"},
      {"a file pasted twice saves as one: repeated sections with nothing new go",
       L"[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\nt=1\r\n[S]\r\na=1\r\nb=2\r\n\r\n[t]\r\nT=1\r\n[s]\r\n; kept\r\nB=3\r\n",
       {{L"S", {{L"a", L"9"}}}},
       L"[S]\r\na=9\r\nb=2\r\n\r\n[T]\r\nt=1\r\n[s]\r\n; kept\r\n"},
      {"lines that cannot be text go: NULs, controls, broken sequences, lone surrogates, endless lines",
       ini_cases::Text(L"[S]\r\nk=1\r\nbin\0ary\r\n\x01\x02junk\r\nbad=\uFFFD\r\n") + std::wstring(5000, L'x') +
           L"\r\n; note\r\nmemo=\u30E1\u30E2\tx\r\nlone=\xD800\r\nc1=\x85\r\nlong=" + std::wstring(3000, L'y') +
           L"\r\n\x1A",
       {{L"S", {{L"k", L"9"}}}},
       L"[S]\r\nk=9\r\n; note\r\nmemo=\u30E1\u30E2\tx\r\nlong=" + std::wstring(3000, L'y') + L"\r\n"},
      {"a section whose name cannot be text goes whole; other junk after a header goes alone",
       L"[A]\r\na=1\r\n[\x01X]\r\nx=1\r\n; c\r\n[T] \x02junk\r\nt=1",
       {{L"T", {{L"t", L"2"}}}},
       L"[A]\r\na=1\r\n[T]\r\nt=2"},
      {"a list section is replaced where its first one stood, the others go",
       L"[A]\r\nx=1\r\n[AppList]\r\n7=old\r\n;c\r\n[B]\r\ny=2\r\n[APPLIST]\r\n1=more\r\n",
       {{L"AppList", {{L"1", L"n1"}, {L"2", L"n2"}}, true}},
       L"[A]\r\nx=1\r\n[AppList]\r\n1=n1\r\n2=n2\r\n[B]\r\ny=2\r\n"},
      {"an empty list leaves no section",
       L"[AppList]\r\n1=old\r\n[B]\r\ny=2",
       {{L"AppList", {}, true}},
       L"[B]\r\ny=2"},
      {"an empty list where none was adds nothing",
       L"[B]\r\ny=2\r\n",
       {{L"AppList", {}, true}},
       L"[B]\r\ny=2\r\n"},
      {"a new file gets the sections in the order given",
       L"",
       {{L"Common", {{L"a", L"1"}}}, {L"AppList", {{L"1", L"x"}}, true}, {L"Ime", {{L"m", L""}}}},
       L"[Common]\r\na=1\r\n[AppList]\r\n1=x\r\n[Ime]\r\nm=\r\n"},
      {"a header on the last line without a break",
       L"[AppList]",
       {{L"AppList", {{L"1", L"x"}}, true}, {L"S", {{L"k", L"v"}}}},
       L"[AppList]\r\n1=x\r\n[S]\r\nk=v\r\n"},
  };
  for (const ComposeCase& c : cases) EXPECT_EQ(ComposeIni(TIniText(c.before), c.updates), c.after) << c.what;
}

class DefinitionFileBytes : public testing::Test {
 protected:
  const std::wstring kFile = L"C:\\defs\\apps.ini";
  void SetUp() override { fake::Files.clear(); }
  void TearDown() override { fake::Files.clear(); }
};

// A definition file saved as UTF-8 by an editor loads as it reads.
TEST_F(DefinitionFileBytes, Utf8FileWithoutMarkLoads) {
  fake::Files[kFile] = fake::FileOfBytes("[AppList]\r\n1=\xE3\x83\xA1\xE3\x83\xA2\t0\tNotepad\t1\t2\r\n");
  std::vector<TACFAppList> list;
  ASSERT_TRUE(LoadAppListFile(kFile, list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1], (TACFAppList{L"\u30E1\u30E2", 0, L"Notepad", 1, 2}));
}

// A save is one replacement of the whole file, never key by key; a refused
// one leaves the bytes.
TEST_F(DefinitionFileBytes, SaveIsOneReplacement) {
  fake::Files[kFile] = fake::ParseIni(L"[Keep]\r\na=1\r\n[AppList]\r\n1=Old\t0\to\t0\t0\r\n");
  const std::vector<TACFAppList> list = {{}, {L"A", 0, L"a", 0, 1}, {L"B", 1, L"b", 1, 0}};
  ASSERT_TRUE(SaveAppListFile(kFile, list));
  EXPECT_EQ(fake::Files[kFile].writes, 1);
  EXPECT_EQ(fake::DumpIni(fake::Files[kFile]), L"[Keep]\r\na=1\r\n[AppList]\r\n1=A\t0\ta\t0\t1\r\n2=B\t1\tb\t1\t0\r\n");

  const std::string before = fake::Files[kFile].bytes;
  for (int refuse = 0; refuse < 2; ++refuse) {
    (refuse ? fake::Files[kFile].locked : fake::Files[kFile].readOnly) = true;
    EXPECT_FALSE(SaveAppListFile(kFile, {{}}));
    EXPECT_EQ(fake::Files[kFile].bytes, before);
    fake::Files[kFile].locked = fake::Files[kFile].readOnly = false;
  }
  EXPECT_EQ(fake::Files[kFile].writes, 1);
}

}  // namespace
