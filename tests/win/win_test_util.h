// Helpers of the Windows-layer tests: scratch folders with non-ASCII names
// and raw file access.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under %TEMP% whose name is not ASCII, removed with its files.
class ScratchDir {
 public:
  explicit ScratchDir(const std::wstring& name);
  ~ScratchDir();
  const std::wstring& Path() const { return path_; }
  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

std::string ReadBytes(const std::wstring& file);
void WriteBytes(const std::wstring& file, const std::string& bytes);

// Pumps messages for about ms milliseconds.
void PumpFor(DWORD ms);
// Pumps messages until done() holds or about ms milliseconds have passed;
// answers done() at the end.
template <class Done>
bool PumpUntil(DWORD ms, Done done) {
  for (const DWORD start = GetTickCount(); GetTickCount() - start < ms;) {
    if (done()) return true;
    PumpFor(10);
  }
  return done();
}

// A bitmap's pixels, top row first, as 0xRRGGBB (0xAARRGGBB with keepAlpha).
std::vector<std::uint32_t> PixelsOf(HBITMAP bmp, bool keepAlpha = false);
// A cursor's colour picture (its mask where it has none).
std::vector<std::uint32_t> ColourOf(std::uintptr_t cursor);
