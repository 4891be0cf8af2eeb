// The text of an INI file, read and composed in one pass each: the settings
// file and the application-list definition files share it. Reads follow the
// rules of the Windows private-profile reader, so files written by earlier
// versions or by hand read as they always did, numbers included. Portable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/ini_bytes.h"

// The longest value a read returns, in characters.
constexpr std::size_t IniMaxValueLength = 2047;

struct TIniSectionUpdate;

// One parse of the text; every lookup after it is by index.
class TIniText {
 public:
  explicit TIniText(std::wstring text = {});
  TIniText(TIniText&&) noexcept;
  TIniText& operator=(TIniText&&) noexcept;
  ~TIniText();

  // The value of the first key of that name in the first section of that
  // name, or dflt: blanks trimmed, one pair of quotes removed, at most
  // IniMaxValueLength characters.
  std::wstring Read(std::wstring_view section, std::wstring_view key, std::wstring_view dflt) const;
  // Key names of the first section of that name, as the system lists them.
  std::vector<std::wstring> Keys(std::wstring_view section) const;
  // The values of a list section by position: every key line of every
  // section of that name, in file order, whatever the key names are.
  std::vector<std::wstring> ListValues(std::wstring_view section) const;
  bool HasSection(std::wstring_view section) const;

  const std::wstring& Text() const { return text_; }

 private:
  friend std::wstring ComposeIni(const TIniText& old, const std::vector<TIniSectionUpdate>& updates);
  struct Index;
  std::wstring text_;
  std::unique_ptr<Index> ix_;
};

// What a save writes into a file; everything else in the file that is text
// (settings/ini_bytes.h) and that a reader can see stays as it was, byte for
// byte, in its place. Lines that are no text go; so do a repeated section's
// keys that an earlier section of the name already has, and such a section
// when nothing but blank lines is left of it.
struct TIniSectionUpdate {
  std::wstring name;
  std::vector<std::pair<std::wstring, std::wstring>> keys;  // name, value as written
  // A list section: every section of the name is replaced by one holding
  // exactly `keys` (none: no section at all). Otherwise each key replaces the
  // value of its first line in the first section of the name, or is added
  // after that section's last key; a missing section is added at the end.
  bool whole = false;
};

// A decimal integer (optional sign), or hexadecimal after "0x"/"0X" when the
// text is longer than 2 characters; anything else, or a value outside 32 bits,
// gives dflt.
std::int32_t ParseIniInt(const std::wstring& text, std::int32_t dflt);

// The old text with the updates made, in one pass. New lines end in CR LF.
std::wstring ComposeIni(const TIniText& old, const std::vector<TIniSectionUpdate>& updates);
