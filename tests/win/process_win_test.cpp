// What the system says about a window's process: this program's own and a
// child's (Wine's Notepad), read through the platform calls the hook uses.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "hooks/process_facts.h"
#include "platform/process.h"

namespace {

std::wstring FileOf(const plat::ProcessFacts& f) { return std::wstring(f.File, static_cast<std::size_t>(f.FileLength)); }

std::wstring OwnFile() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p(path, n);
  return p.substr(p.find_last_of(L"\\/") + 1);
}

struct EnumFind {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindVisible(HWND w, LPARAM l) {
  auto* f = reinterpret_cast<EnumFind*>(l);
  DWORD p = 0;
  GetWindowThreadProcessId(w, &p);
  if (p != f->pid || !IsWindowVisible(w)) return TRUE;
  f->found = w;
  return FALSE;
}

HWND TopWindowOf(DWORD pid) {
  EnumFind f{pid, nullptr};
  EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&f));
  return f.found;
}

TEST(ProcessFactsWin, OwnProcessIsReachableWithItsFileName) {
  HWND w = CreateWindowExW(0, L"STATIC", L"facts", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  const auto wnd = reinterpret_cast<plat::Wnd>(w);
  EXPECT_EQ(plat::ProcessOfWindow(wnd), GetCurrentProcessId());
  EXPECT_EQ(plat::ProcessOfWindow(0), 0u);
  plat::ProcessFacts f;
  plat::QueryProcess(GetCurrentProcessId(), f);
  EXPECT_FALSE(f.Unreachable);  // our own level is never above ours
  EXPECT_NE(f.StartTime, 0u);
  EXPECT_TRUE(_wcsicmp(FileOf(f).c_str(), OwnFile().c_str()) == 0) << testing::PrintToString(FileOf(f));
  EXPECT_EQ(f.File[f.FileLength], L'\0');
  plat::ForgetProcess(GetCurrentProcessId());
  ResetProcessFacts();
  EXPECT_EQ(ProgramFileOf(wnd), FileOf(f));
  ResetProcessFacts();
  DestroyWindow(w);

  // A process that is gone reads as reachable and nameless.
  plat::ProcessFacts gone;
  plat::QueryProcess(0xFFFFFFF0u, gone);
  EXPECT_FALSE(gone.Unreachable);
  EXPECT_EQ(gone.FileLength, 0);
}

TEST(ProcessFactsWin, ChildWindowsProgramAndRights) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::wstring cmd = L"notepad.exe";
  ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  WaitForInputIdle(pi.hProcess, 10000);
  HWND w = nullptr;
  for (int i = 0; i < 100 && !w; ++i) {
    w = TopWindowOf(pi.dwProcessId);
    if (!w) Sleep(100);
  }
  ASSERT_NE(w, nullptr) << "Notepad showed no window";
  const auto wnd = reinterpret_cast<plat::Wnd>(w);
  EXPECT_EQ(plat::ProcessOfWindow(wnd), pi.dwProcessId);
  plat::ProcessFacts f;
  plat::QueryProcess(pi.dwProcessId, f);
  EXPECT_TRUE(_wcsicmp(FileOf(f).c_str(), L"notepad.exe") == 0) << testing::PrintToString(FileOf(f));
  EXPECT_NE(f.StartTime, 0u);
  // Whatever level the system reports for a child of ours, asking must
  // work; a child started by us without elevation shares our rights.
  std::printf("child's rights above ours: %s\n", f.Unreachable ? "yes" : "no");
  EXPECT_FALSE(f.Unreachable);
  plat::ForgetProcess(pi.dwProcessId);
  ResetProcessFacts();
  EXPECT_EQ(ProgramFileOf(wnd), FileOf(f));
  ResetProcessFacts();
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace
