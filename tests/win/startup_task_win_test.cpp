// The elevated log-on task against the system's Task Scheduler (Wine's
// here), and the hand-over of a restarted copy.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "shell/elevation.h"
#include "ui/logic/startup_plan.h"
#include "ui/startup_task.h"
#include "win_test_util.h"

namespace {

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

std::wstring ModulePath() {
  wchar_t buf[MAX_PATH * 2];
  return std::wstring(buf, GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf))));
}

// Names of their own, so that neither the program's task nor one of the
// user's is touched by a test run.
const std::wstring kOurs = L"MovalyTest (\u7BA1\u7406\u8005)";
const std::wstring kTheirs = L"MovalyTest other";

class StartupTaskWin : public ::testing::Test {
 protected:
  void TearDown() override {
    DeleteStartupTask(kOurs);
    DeleteStartupTask(kTheirs);
  }
};

TEST_F(StartupTaskWin, TheTaskIsRegisteredAsDescribedAndOnlyItIsDeleted) {
  const std::wstring sid = CurrentUserSid();
  ASSERT_EQ(sid.rfind(L"S-1-5-", 0), 0u) << "no SID: " << sid;
  const std::wstring exe = ModulePath();
  const HRESULT made = RegisterStartupTask(kOurs, StartupTaskXml(exe, sid));
  ASSERT_EQ(made, S_OK) << std::hex << made;
  ASSERT_EQ(RegisterStartupTask(kTheirs, StartupTaskXml(L"C:\\other\\other.exe", sid)), S_OK);
  const std::wstring stored = RegisteredTaskXml(kOurs);
  ASSERT_NE(stored, L"");
  // Wine 8's scheduler keeps the task under its name with its settings,
  // but drops the trigger, the principal and the command (it writes back
  // "<Triggers/>", an empty principal and "<Exec/>"): there, what is
  // registered is checked in the XML the program builds.
  EXPECT_NE(stored.find(L"<ExecutionTimeLimit>PT0S</ExecutionTimeLimit>"), std::wstring::npos) << stored;
  if (!UnderWine()) {
    EXPECT_NE(stored.find(L"<Command>" + exe + L"</Command>"), std::wstring::npos) << stored;
    EXPECT_NE(stored.find(L"HighestAvailable"), std::wstring::npos) << stored;
    EXPECT_NE(stored.find(L"LogonTrigger"), std::wstring::npos) << stored;
  }
  // Registering again replaces it.
  EXPECT_EQ(RegisterStartupTask(kOurs, StartupTaskXml(exe, sid)), S_OK);

  EXPECT_EQ(DeleteStartupTask(kOurs), S_OK);
  EXPECT_EQ(RegisteredTaskXml(kOurs), L"");
  EXPECT_NE(RegisteredTaskXml(kTheirs), L"");
  // A task that is not there counts as deleted.
  EXPECT_EQ(DeleteStartupTask(kOurs), S_OK);
}

TEST(HandOverWin, TheSwitchIsReadOnlyWhereTheProgramPutsIt) {
  struct Case {
    const wchar_t* line;
    DWORD pid;
  };
  const Case cases[] = {
      {L"\"C:\\Program Files\\Movaly\\Movaly.exe\" /handover 1234", 1234},
      {L"C:\\Movaly\\Movaly.exe /handover 42", 42},
      {L"\"C:\\a b\\Movaly.exe\"   /handover 7 ", 7},
      {L"\"C:\\a b\\Movaly.exe\"", 0},
      {L"\"C:\\a /handover 5\\Movaly.exe\"", 0},  // inside the program's own path
      {L"Movaly.exe /handover", 0},
      {L"Movaly.exe /handover 12x", 0},
      {L"Movaly.exe /handover 99999999999", 0},
      {L"Movaly.exe /other /handover 3", 0},
      {L"\"C:\\unclosed /handover 3", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HandOverFrom(c.line), c.pid) << (c.line ? c.line : L"(null)");
  EXPECT_EQ(HandOverFrom((L"x " + HandOverArguments(4321)).c_str()), 4321u);
}

// The new copy waits while the old one runs and goes on once it has ended.
TEST(HandOverWin, TheWaitEndsWithTheOldProcess) {
  wchar_t sys[MAX_PATH];
  const UINT n = GetSystemDirectoryW(sys, MAX_PATH);
  std::wstring exe = std::wstring(sys, n) + L"\\notepad.exe";
  if (GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES) exe = ModulePath();
  std::wstring cmd = L"\"" + exe + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                             &si, &pi));
  EXPECT_FALSE(WaitForHandOver(pi.dwProcessId, 50));
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  EXPECT_TRUE(WaitForHandOver(pi.dwProcessId, 5000));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace
