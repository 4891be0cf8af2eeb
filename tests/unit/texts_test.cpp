// The language tables: complete, consistent with each other, English free
// of Japanese script; which language is in force; and what the window's
// table and the application grid make of a change of language.
#include <gtest/gtest.h>

#include <map>

#include "fake_platform.h"
#include "settings/setting.h"
#include "settings/texts.h"
#include "ui/logic/app_list.h"
#include "ui/logic/setting_controls.h"

namespace {

class Texts : public testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    chosen_ = Setting.Language;
  }
  void TearDown() override {
    Setting.Language = chosen_;
    fake::Reset();
  }

 private:
  std::int32_t chosen_ = 0;
};

const TTextTable& Table(TLanguage l) {
  for (const TTextTable& t : TextTables())
    if (t.Language == l) return t;
  throw std::logic_error("no such table");
}

// Hiragana, katakana, CJK ideographs and punctuation, full-width forms.
bool IsJapaneseScript(wchar_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

std::wstring FirstJapanese(const std::wstring& text) {
  for (wchar_t c : text)
    if (IsJapaneseScript(c)) return text;
  return {};
}

std::size_t Count(std::wstring_view text, std::wstring_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::wstring_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

TEST_F(Texts, EveryKeyOnceInEveryTable) {
  ASSERT_EQ(static_cast<std::int32_t>(TextTables().size()), LanguageCount);
  for (const TTextTable& t : TextTables()) {
    std::map<int, int> seen;
    for (std::size_t i = 0; i < t.Size; ++i) ++seen[static_cast<int>(t.Entries[i].Key)];
    for (int k = 0; k < TextCount; ++k) EXPECT_EQ(seen[k], 1) << "language " << static_cast<int>(t.Language) << " key " << k;
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(TextCount)) << "a key out of range";
  }
}

// Lists have as many items, patterns as many arguments, filters as many
// parts and menu entries one access key, in every language.
TEST_F(Texts, TablesAgreeOnTheShapeOfEachText) {
  const TTextTable& first = TextTables().front();
  for (const TTextTable& t : TextTables())
    for (int k = 0; k < TextCount; ++k) {
      const auto key = static_cast<TText>(k);
      const std::wstring_view a = Tx(first.Language, key), b = Tx(t.Language, key);
      for (const wchar_t* mark : {L"\n", L"%1", L"|", L"&"})
        EXPECT_EQ(Count(a, mark), Count(b, mark)) << "key " << k << " mark " << testing::PrintToString(mark);
    }
}

// Also the texts composed from them: every control's caption and items, and
// the value labels at their extremes.
TEST_F(Texts, EnglishHasNoJapaneseCharacter) {
  const TTextTable& en = Table(TLanguage::English);
  for (std::size_t i = 0; i < en.Size; ++i)
    EXPECT_EQ(FirstJapanese(en.Entries[i].Text), L"") << "key " << static_cast<int>(en.Entries[i].Key);
  Setting.Language = static_cast<std::int32_t>(TLanguage::English);
  TACFSetting low = DefaultSetting(), high = DefaultSetting();
  low.WinStartDelay = low.WheelCancelTime = low.WheelVertical = low.WheelHorizontal = low.CursorHideTime = 0;
  high.WinStartDelay = 120, high.WheelCancelTime = 20, high.WheelVertical = -50, high.CursorHideTime = 60;
  for (const TControlDef& c : SettingControls()) {
    EXPECT_EQ(FirstJapanese(c.Caption), L"") << c.Name;
    for (const std::wstring& item : c.Items)
      if (std::string_view(c.Name) != "cmbLanguage") EXPECT_EQ(FirstJapanese(item), L"") << c.Name;
    if (c.Kind == TCtl::ValueLabel)
      for (const TACFSetting* s : {&low, &high}) EXPECT_EQ(FirstJapanese(ValueLabelText(c, *s)), L"") << c.Name;
  }
  EXPECT_EQ(FirstJapanese(CountdownText(5)), L"");
}

TEST_F(Texts, LanguageInForceFollowsTheChoiceOrWindows) {
  const struct { std::int32_t chosen; bool uiJapanese; TLanguage want; } cases[] = {
      {0, true, TLanguage::Japanese}, {0, false, TLanguage::English},   {1, false, TLanguage::Japanese},
      {2, true, TLanguage::English},  {9, false, TLanguage::English},  // out of range: as 0
  };
  for (const auto& c : cases) {
    Setting.Language = c.chosen;
    fake::UiJapanese = c.uiJapanese;
    EXPECT_EQ(LanguageInForce(), c.want) << c.chosen << " " << c.uiJapanese;
  }
}

// A change of language picks another table of the same controls: the window
// keeps its indexes, places and fields, only the words change.
TEST_F(Texts, EveryLanguageHasTheSameControls) {
  const auto& ja = SettingControlsIn(TLanguage::Japanese);
  const auto& en = SettingControlsIn(TLanguage::English);
  ASSERT_EQ(ja.size(), en.size());
  for (std::size_t i = 0; i < ja.size(); ++i) {
    EXPECT_STREQ(ja[i].Name, en[i].Name);
    EXPECT_EQ(ja[i].Kind, en[i].Kind) << ja[i].Name;
    EXPECT_EQ(ja[i].Items.size(), en[i].Items.size()) << ja[i].Name;
    EXPECT_EQ(ja[i].Caption.empty(), en[i].Caption.empty()) << ja[i].Name;
    EXPECT_EQ(ja[i].Field.Kind, en[i].Field.Kind) << ja[i].Name;
    EXPECT_EQ(std::tie(ja[i].Left, ja[i].Top, ja[i].Width, ja[i].Height),
              std::tie(en[i].Left, en[i].Top, en[i].Width, en[i].Height))
        << ja[i].Name;
  }
  Setting.Language = 2;
  EXPECT_EQ(&SettingControls(), &en);
  Setting.Language = 1;
  EXPECT_EQ(&SettingControls(), &ja);
  // Each language by its own name, so that it is found in either.
  const int lang = ControlIndex("cmbLanguage");
  ASSERT_GE(lang, 0);
  EXPECT_EQ(ja[static_cast<std::size_t>(lang)].Items, (std::vector<std::wstring>{L"Windows に合わせる", L"日本語", L"English"}));
  EXPECT_EQ(en[static_cast<std::size_t>(lang)].Items, (std::vector<std::wstring>{L"Same as Windows", L"日本語", L"English"}));
  EXPECT_EQ(ja[static_cast<std::size_t>(lang) - 1].Caption, L"Language");
  EXPECT_EQ(en[static_cast<std::size_t>(lang) - 1].Caption, L"Language");
}

// The apply that changes the language reads the grid back after the record
// speaks the new one: the grid's old words must still mean what they meant.
TEST_F(Texts, AppGridFilledInOneLanguageReadsBackInAnother) {
  std::vector<TACFAppList> list(1);
  list.push_back({L"Pad", dmFilePart, L"notepad", smScrollBar, smNone});
  list.push_back({L"Edit", dmCaptionExact, L"Edit - 1", smWheel, smScrollBar});
  for (const auto& [from, to] : {std::pair{1, 2}, std::pair{2, 1}}) {
    Setting.Language = from;
    TStringGridModel grid(2, AppGridCols, 1, 0);
    FillAppGrid(list, grid);
    Setting.Language = to;
    std::vector<TACFAppList> back;
    ReadAppGrid(grid, back);
    EXPECT_EQ(back, list) << from << " to " << to;
  }
}
