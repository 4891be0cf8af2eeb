// Whole files as bytes, for the settings file and the definition files, which
// are read and composed in memory (settings/ini_text.h). Portable
// declarations; the Win32 build implements them with the file API, the
// native tests with an in-memory double.
#pragma once

#include <string>
#include <string_view>

namespace plat {

enum class TFileRead { Ok, Missing, Failed };

// The whole file. Missing: no such file (nor folder); Failed: it is there but
// cannot be read (a folder, a lock, no rights).
TFileRead ReadWholeFile(const std::wstring& path, std::string& bytes);

// Makes the file hold exactly these bytes, in one step: written beside it,
// flushed, then put in its place, so the old file stays whole until the new
// one is complete. False (the old file untouched) when the system refuses,
// and for a read-only file.
bool ReplaceWholeFile(const std::wstring& path, const std::string& bytes);

// 8-bit text in the system's ANSI code page.
std::wstring AnsiToWide(std::string_view bytes);

// True for an existing file, false for a folder or nothing.
bool FileExists(const std::wstring& path);

}  // namespace plat
