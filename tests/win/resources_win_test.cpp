// What the shipped exe carries: icon, version information, manifest.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "version.h"

namespace {

// Checks the resources of the Movaly.exe in the running test's own folder: C:\out\tests.exe leads
// to C:\out\Movaly.exe. Icon and manifest are read from the exe mapped as data, so none of its
// code runs; the version block is then read separately, by path.
std::wstring MovalyExe() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path = self;
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"Movaly.exe";
}

TEST(ResourcesWin, IconVersionAndManifest) {
  const std::wstring exe = MovalyExe();
  HMODULE m = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(m, nullptr) << "Movaly.exe beside the test";
  EXPECT_NE(FindResourceW(m, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);

  HRSRC res = FindResourceW(m, MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(res, nullptr);
  const char* text = static_cast<const char*>(LockResource(LoadResource(m, res)));
  // Resource bytes carry no terminating null, so the length must come from SizeofResource. The
  // copy is made while the module is still mapped, since text points into it.
  const std::string manifest(text, SizeofResource(m, res));
  EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
  FreeLibrary(m);

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  // On success fixed points into info, so that buffer must outlive the checks below.
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), MOVALY_VERSION_MAJOR);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), MOVALY_VERSION_MINOR);
  EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), MOVALY_VERSION_PATCH);
}

}  // namespace
