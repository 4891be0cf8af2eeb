#include "win_test_util.h"

#include <filesystem>
#include <fstream>
#include <iterator>

ScratchDir::ScratchDir(const std::wstring& name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + L"movaly-" + name + L"-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(path_.c_str(), nullptr);
}

ScratchDir::~ScratchDir() {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((path_ + L"\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring full = path_ + L"\\" + name;
      SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(full.c_str());
      else
        DeleteFileW(full.c_str());
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  RemoveDirectoryW(path_.c_str());
}

std::string ReadBytes(const std::wstring& file) {
  std::ifstream in(std::filesystem::path(file), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::wstring& file, const std::string& bytes) {
  std::ofstream out(std::filesystem::path(file), std::ios::binary | std::ios::trunc);
  out << bytes;
}

void PumpFor(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  MSG msg;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

std::vector<std::uint32_t> PixelsOf(HBITMAP bmp, bool keepAlpha) {
  BITMAP bm{};
  if (!bmp || !GetObjectW(bmp, sizeof bm, &bm)) return {};
  std::vector<std::uint32_t> px(static_cast<std::size_t>(bm.bmWidth * bm.bmHeight));
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = bm.bmWidth;
  bi.bmiHeader.biHeight = -bm.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, bmp, 0, static_cast<UINT>(bm.bmHeight), px.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  if (!keepAlpha)
    for (auto& p : px) p &= 0xFFFFFF;
  return px;
}

std::vector<std::uint32_t> ColourOf(std::uintptr_t cursor) {
  ICONINFO ii{};
  if (!GetIconInfo(reinterpret_cast<HCURSOR>(cursor), &ii)) return {};
  auto px = PixelsOf(ii.hbmColor ? ii.hbmColor : ii.hbmMask);
  DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  return px;
}

UnansweredMeter::UnansweredMeter(HWND target)
    : thread_([this, target] {
        while (!done_) {
          const ULONGLONG t0 = GetTickCount64();
          DWORD_PTR r = 0;
          SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &r);
          const auto waited = static_cast<unsigned>(GetTickCount64() - t0);
          if (waited > longest_) longest_ = waited;
          Sleep(2);
        }
        stopped_ = true;
      }) {}

unsigned UnansweredMeter::Stop() {
  if (thread_.joinable()) {
    done_ = true;
    while (!stopped_) PumpFor(2);
    thread_.join();
  }
  return longest_;
}
