// Looking texts up in the language tables; which language is in force.
// Portable.
#include "settings/texts.h"

#include <array>

#include "platform/system.h"
#include "settings/setting.h"

// For TextsJa this declares TextsJa[] and TextsJaSize, so each table file has to define both names
// with external linkage.
#define MOVALY_LANGUAGE_TABLE_DECL(name, value, table) \
  extern const TTextEntry table[];                     \
  extern const std::size_t table##Size;
MOVALY_LANGUAGES(MOVALY_LANGUAGE_TABLE_DECL)
#undef MOVALY_LANGUAGE_TABLE_DECL

const std::vector<TTextTable>& TextTables() {
  static const std::vector<TTextTable> tables = {
#define MOVALY_LANGUAGE_TABLE(name, value, table) {TLanguage::name, table, table##Size},
      MOVALY_LANGUAGES(MOVALY_LANGUAGE_TABLE)
#undef MOVALY_LANGUAGE_TABLE
  };
  return tables;
}

namespace {

using TIndex = std::array<const wchar_t*, TextCount>;

// One array per language, by key; what a table lacks comes from the first.
const std::vector<TIndex>& Indexes() {
  // Built once, on the first lookup. It keeps only pointers, so the tables' texts must stay in
  // place while the program runs.
  static const std::vector<TIndex> indexes = [] {
    std::vector<TIndex> out;
    for (const TTextTable& t : TextTables()) {
      TIndex& index = out.emplace_back();
      index.fill(nullptr);
      for (std::size_t i = 0; i < t.Size; ++i) {
        const int k = static_cast<int>(t.Entries[i].Key);
        // A key outside the enum is skipped; if a table lists a key twice, the later entry wins.
        if (k >= 0 && k < TextCount) index[static_cast<std::size_t>(k)] = t.Entries[i].Text;
      }
    }
    // The first table goes first: its own gaps become empty texts, so the later tables always find
    // a non-null fallback in out[0].
    for (std::size_t l = 0; l < out.size(); ++l)
      for (std::size_t k = 0; k < out[l].size(); ++k)
        if (!out[l][k]) out[l][k] = out[0][k] ? out[0][k] : L"";
    return out;
  }();
  return indexes;
}

std::size_t IndexOf(TLanguage language) {
  const auto& tables = TextTables();
  for (std::size_t i = 0; i < tables.size(); ++i)
    if (tables[i].Language == language) return i;
  return 0;
}

}  // namespace

TLanguage LanguageInForce() {
  const std::int32_t chosen = Setting.Language;
  // Any value out of range, not just 0, follows Windows.
  if (chosen >= 1 && chosen <= LanguageCount) return static_cast<TLanguage>(chosen);
  return plat::UserInterfaceIsJapanese() ? TLanguage::Japanese : TLanguage::English;
}

const wchar_t* Tx(TLanguage language, TText key) {
  const int k = static_cast<int>(key);
  if (k < 0 || k >= TextCount) return L"";
  return Indexes()[IndexOf(language)][static_cast<std::size_t>(k)];
}

const wchar_t* Tx(TText key) { return Tx(LanguageInForce(), key); }

std::vector<std::wstring> TxItems(TLanguage language, TText key) {
  std::vector<std::wstring> items;
  std::wstring_view rest = Tx(language, key);
  // "a\n\nb" gives "a", "" and "b", but a final line feed adds no empty item: "a\n" gives just
  // "a".
  while (!rest.empty()) {
    const std::size_t nl = rest.find(L'\n');
    items.emplace_back(rest.substr(0, nl));
    if (nl == std::wstring_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  return items;
}

std::vector<std::wstring> TxItems(TText key) { return TxItems(LanguageInForce(), key); }

std::wstring TxFill(TText key, std::wstring_view arg) {
  std::wstring text = Tx(key);
  const std::size_t at = text.find(L"%1");
  // Only the first %1 is replaced, and a %1 inside the argument stays as it is.
  if (at != std::wstring::npos) text.replace(at, 2, arg);
  return text;
}

std::wstring TxFilter(TText key) {
  std::wstring filter = Tx(key);
  for (wchar_t& c : filter)
    if (c == L'|') c = L'\0';
  filter += L'\0';  // c_str() adds the second
  return filter;
}

bool AnyLanguageSays(TText key, std::wstring_view text) {
  // Tx brings in the fallback, so a language lacking the key is compared by the first table's
  // text.
  for (const TTextTable& t : TextTables())
    if (text == Tx(t.Language, key)) return true;
  return false;
}
