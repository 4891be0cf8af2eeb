// Helpers of the Windows-layer tests: scratch folders with non-ASCII names
// and raw file access.
#pragma once

#include <windows.h>

#include <string>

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
