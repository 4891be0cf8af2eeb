// The big cursor's picture sets with real GDI and GDI+: what each load costs
// the main thread (the request and the install step) against the worker's
// build, the longest run of main-thread work during a Control Panel refresh
// (cursor set and pictures rebuilt) with the magnified set and with fourteen
// 512x512 pictures, a GIF set's change of status, drawing one turned
// picture, and how much memory a set holds. Prints the figures; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "overlays/big_cursor_form.h"
#include "overlays/cursor_form.h"
#include "overlays/logic/cursor_state.h"
#include "picture_files.h"
#include "platform/overlay.h"
#include "settings/settings_file.h"
#include "settings/system_params.h"
#include "bench_timing.h"

namespace {

// Address space in use: what runs out first in the 32-bit program. (Wine
// reports no private bytes, so this is the figure both systems give.)
double AddressSpaceMb() {
  MEMORYSTATUSEX ms{};
  ms.dwLength = sizeof ms;
  GlobalMemoryStatusEx(&ms);
  return static_cast<double>(ms.ullTotalVirtual - ms.ullAvailVirtual) / (1024.0 * 1024.0);
}

struct TFigures {
  std::vector<double> v;
  void Print(const char* name) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double m : v) sum += m;
    std::printf("%-60s runs %3zu  min %8.3f ms  median %8.3f ms  max %8.3f ms\n", name, v.size(), v.front(),
                v[v.size() / 2], v.back());
    (void)sum;
  }
};

// Serves the main thread's messages until both builds are installed; the
// longest single message is the longest run of main-thread work.
double PumpTimed() {
  double longest = 0;
  auto pending = [] {
    return MV_CursorF->BuildPending() || MV_BigCurF->Builder->Pending();
  };
  while (pending()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      const double t0 = BenchNowMs();
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      longest = std::max(longest, BenchNowMs() - t0);
    }
  }
  return longest;
}

void Load(const std::wstring& file, const char* what) {
  Setting.BigCurFile = file;
  LoadBigCursorImages();  // warm
  WaitOverlayBuilds();
  const double before = AddressSpaceMb();
  TFigures request, install, build;
  for (int i = 0; i < 20; ++i) {
    const double t0 = BenchNowMs();
    LoadBigCursorImages();
    request.v.push_back(BenchNowMs() - t0);
    WaitOverlayBuilds();
    install.v.push_back(static_cast<double>(MV_BigCurF->Builder->LastInstallMicros()) / 1000.0);
    build.v.push_back(static_cast<double>(MV_BigCurF->Builder->LastBuildMicros()) / 1000.0);
  }
  std::printf("LoadBigCursorImages, %s\n", what);
  request.Print("  main thread: request step");
  install.Print("  main thread: install step");
  build.Print("  worker: build");
  std::printf("  address space in use after the loads %.1f MB (%+.1f MB)\n", AddressSpaceMb(), AddressSpaceMb() - before);
}

// What the refresh timer does, then the installs as the main thread serves them.
void Refresh(const std::wstring& file, const char* what) {
  Setting.BigCurFile = file;
  LoadBigCursorImages();
  WaitOverlayBuilds();
  TFigures timer, longest;
  for (int i = 0; i < 10; ++i) {
    const double t0 = BenchNowMs();
    ReadSystemMouseParams();
    MV_CursorF->CursorInitialization();
    LoadBigCursorImages();
    CursorRefresh = true;
    const double handler = BenchNowMs() - t0;
    timer.v.push_back(handler);
    longest.v.push_back(std::max(handler, PumpTimed()));
  }
  std::printf("Control Panel refresh, %s\n", what);
  timer.Print("  main thread: the refresh timer's handler");
  longest.Print("  main thread: longest run until both sets are installed");
}

std::vector<std::wstring> WriteSet(const std::wstring& dir, const wchar_t* base, int size) {
  std::vector<std::wstring> files;
  TGdiPlusSession gdiPlus;
  for (int n = 1; n <= 14; ++n) {
    const std::wstring name = dir + L"\\" + base + L"." + (n < 10 ? L"0" : L"") + std::to_wstring(n) + L".1.1.png";
    const std::string png = EncodePicture(size, size, [n](int x, int y) { return RGB(x, y, (x ^ y) + n); }, L"image/png");
    HANDLE f = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
    CloseHandle(f);
    files.push_back(name);
  }
  return files;
}

}  // namespace

int main() {
  Application.Initialize(GetModuleHandleW(nullptr));
  Setting = DefaultSetting();
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring dir = std::wstring(temp) + L"movaly-bigcur-bench";
  CreateDirectoryW(dir.c_str(), nullptr);

  Setting.BigCurFile.clear();
  const double empty = AddressSpaceMb();
  CreateCursorForm();
  CreateBigCurWindow();
  WaitOverlayBuilds();
  std::printf("address space in use: %.1f MB before the windows, %.1f MB with the x2 magnified set\n", empty,
              AddressSpaceMb());
  for (int ratio : {0, 7}) {
    Setting.BigCurExpRatio = ratio;
    Load(L"", ratio == 0 ? "magnified x2" : "magnified x9");
  }
  Setting.BigCurExpRatio = 0;

  const std::vector<std::wstring> small = WriteSet(dir, L"bench", 256);
  const std::vector<std::wstring> large = WriteSet(dir, L"large", 512);
  Load(small[0], "14 PNG files of 256x256");
  Load(large[0], "14 PNG files of 512x512");

  Refresh(L"", "magnified x2 set");
  Refresh(large[0], "14 PNG files of 512x512");

  // A GIF set of four 512x512 files: a change of status shows a picture drawn at load.
  std::vector<std::wstring> gifs;
  {
    TGdiPlusSession gdiPlus;
    const COLORREF palette[4] = {RGB(255, 255, 255), RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    for (int n = 1; n <= 4; ++n) {
      std::vector<TGifFrame> frames;
      for (std::uint8_t k = 1; k <= 3; ++k) frames.push_back(TGifFrame{std::vector<std::uint8_t>(512 * 512, k)});
      const std::wstring name = dir + L"\\g." + std::to_wstring(n) + L".0.0.gif";
      const std::string bytes = EncodeGif(512, 512, palette, frames);
      HANDLE f = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD written = 0;
      WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      CloseHandle(f);
      gifs.push_back(name);
    }
  }
  Load(gifs[0], "GIF set of four 512x512 files, 3 frames each");
  int status = 0;
  BenchMeasure("ShowBigCursorGif, 512x512 set, status changes", 100, [&] {
    status = (status + 1) & 3;
    plat::ShowBigCursorGif(status);
  });

  Setting.BigCurFile = small[0];
  LoadBigCursorImages();
  WaitOverlayBuilds();
  const plat::BigCursorMark mark{L"\u3042", 4, 4, 12};
  for (int s = 0; s < 4; ++s) {
    char name[80];
    std::snprintf(name, sizeof name, "DrawBigCursorPicture 256x256, status %d, rotating, mark", s);
    BenchMeasure(name, 100, [&] { plat::DrawBigCursorPicture(0, s, true, &mark); });
  }
  BenchMeasure("DrawBigCursorPicture 256x256, status 0, no mark", 100,
               [&] { plat::DrawBigCursorPicture(0, 0, false, nullptr); });

  FreeBigCurForm();
  FreeCursorForm();
  for (const std::wstring& f : small) DeleteFileW(f.c_str());
  for (const std::wstring& f : large) DeleteFileW(f.c_str());
  for (const std::wstring& f : gifs) DeleteFileW(f.c_str());
  RemoveDirectoryW(dir.c_str());
  return 0;
}
