// An INI file's bytes as text and back: which encoding a file holds, and
// which of its lines are text at all. Portable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A file's bytes as text: UTF-16 after a byte-order mark (either order), or
// without one when NUL bytes stand in alternate positions; UTF-8 after its
// mark; otherwise the system's ANSI code page, which is what the earlier
// versions wrote, unless the bytes are UTF-8 beyond doubt (valid, and holding
// a character of three or four bytes, as every kana and kanji is).
std::wstring DecodeIniBytes(std::string_view bytes);

// Text as the program stores it: UTF-16 LE with a byte-order mark.
std::string EncodeIniText(std::wstring_view text);

// The longest line of someone else's that a save keeps, in characters:
// twice what a reader takes of a value.
constexpr std::size_t IniLongestKeptLine = 4096;

// False for a line that no text file holds: NUL and the other control
// characters (TAB aside), what a broken sequence decodes to, a lone
// surrogate, or more than IniLongestKeptLine characters.
bool IsTextLine(std::wstring_view line);
