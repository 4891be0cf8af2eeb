// Helpers of the Windows-layer tests: scratch folders with non-ASCII names
// and raw file access.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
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

// From another thread, asks `target` (a window of the calling thread) for an
// answer every few milliseconds and keeps the longest wait: how long the
// thread left its messages, and so its hooks, unanswered. A figure for a
// report, never a limit. Stop() pumps until the last question is answered.
class UnansweredMeter {
 public:
  explicit UnansweredMeter(HWND target);
  ~UnansweredMeter() { Stop(); }
  // The longest wait in ms.
  unsigned Stop();

 private:
  std::atomic<bool> done_{false}, stopped_{false};
  std::atomic<unsigned> longest_{0};
  std::thread thread_;
};

// A bitmap's pixels, top row first, as 0xRRGGBB (0xAARRGGBB with keepAlpha).
std::vector<std::uint32_t> PixelsOf(HBITMAP bmp, bool keepAlpha = false);
// A cursor's colour picture (its mask where it has none).
std::vector<std::uint32_t> ColourOf(std::uintptr_t cursor);
