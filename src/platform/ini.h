// Private-profile (INI) files, one key per call. Portable declarations; the
// Win32 build implements them with the private-profile API, the native tests
// with an in-memory double.
#pragma once

#include <string>
#include <vector>

namespace plat {

// The longest value a read returns, in characters.
constexpr std::size_t IniMaxValueLength = 2047;

// The key's value, or dflt when the file, the section or the key is missing.
std::wstring IniReadString(const std::wstring& file, const std::wstring& section,
                           const std::wstring& key, const std::wstring& dflt);

// Key names of a section in file order; empty when the section is missing.
std::vector<std::wstring> IniReadSectionKeys(const std::wstring& file,
                                             const std::wstring& section);

// False when the system refuses the write.
bool IniWriteString(const std::wstring& file, const std::wstring& section,
                    const std::wstring& key, const std::wstring& value);

// Removes a section with all its keys. False when the system refuses.
bool IniEraseSection(const std::wstring& file, const std::wstring& section);

// Makes sure the file keeps text outside the ANSI code page: a missing file is
// created empty in UTF-16, an existing 8-bit one is converted in place.
// False when that was needed and failed (the writes will then fail as well).
bool IniPrepareForWrite(const std::wstring& file);

// True for an existing file, false for a folder or nothing.
bool FileExists(const std::wstring& path);

}  // namespace plat
