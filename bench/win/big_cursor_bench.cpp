// How long building the big cursor's picture sets and drawing one turned
// picture take with real GDI and GDI+, and how much memory a set holds.
// Prints the figures; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "overlays/big_cursor_form.h"
#include "picture_files.h"
#include "platform/overlay.h"
#include "settings/settings_file.h"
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

void Load(const std::wstring& file, const char* what) {
  Setting.BigCurFile = file;
  LoadBigCursorImages();  // warm
  const double before = AddressSpaceMb();
  BenchMeasure(what, 20, [] { LoadBigCursorImages(); });
  std::printf("%-52s address space in use after the loads %.1f MB (%+.1f MB)\n", "", AddressSpaceMb(), AddressSpaceMb() - before);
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
  CreateBigCurWindow();
  std::printf("address space in use: %.1f MB before the window, %.1f MB with the x2 magnified set\n", empty, AddressSpaceMb());
  for (int ratio : {0, 7}) {
    Setting.BigCurExpRatio = ratio;
    Load(L"", ratio == 0 ? "LoadBigCursorImages, magnified x2" : "LoadBigCursorImages, magnified x9");
  }

  // Fourteen 256 x 256 PNG pictures of a numbered set.
  std::vector<std::wstring> files;
  {
    TGdiPlusSession gdiPlus;
    for (int n = 1; n <= 14; ++n) {
      const std::wstring name = dir + L"\\bench." + (n < 10 ? L"0" : L"") + std::to_wstring(n) + L".1.1.png";
      const std::string png = EncodePicture(256, 256, [](int x, int y) { return RGB(x, y, x ^ y); }, L"image/png");
      HANDLE f = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD written = 0;
      WriteFile(f, png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
      CloseHandle(f);
      files.push_back(name);
    }
  }
  Load(files[0], "LoadBigCursorImages, 14 PNG files of 256x256");

  const plat::BigCursorMark mark{L"\u3042", 4, 4, 12};
  for (int status = 0; status < 4; ++status) {
    char name[80];
    std::snprintf(name, sizeof name, "DrawBigCursorPicture 256x256, status %d, rotating, mark", status);
    BenchMeasure(name, 100, [&] { plat::DrawBigCursorPicture(0, status, true, &mark); });
  }
  BenchMeasure("DrawBigCursorPicture 256x256, status 0, no mark", 100,
          [&] { plat::DrawBigCursorPicture(0, 0, false, nullptr); });

  FreeBigCurForm();
  for (const std::wstring& f : files) DeleteFileW(f.c_str());
  RemoveDirectoryW(dir.c_str());
  return 0;
}
