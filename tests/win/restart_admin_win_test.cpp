// The tray menu's restart with administrator rights, on a real main window,
// with the elevation call recorded instead of made.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "hooks/hook_state.h"
#include "settings/settings_file.h"
#include "shell/elevation.h"
#include "ui/setting_form.h"
#include "main_form_run.h"

namespace {

struct TCall {
  std::wstring verb, file, params;
  ULONG mask;
};
std::vector<TCall> Calls;
std::vector<std::wstring> Boxes;
DWORD Answer = 0;  // 0: started, else the error the call fails with

BOOL WINAPI RecordShellExecute(SHELLEXECUTEINFOW* sei) {
  Calls.push_back({sei->lpVerb ? sei->lpVerb : L"", sei->lpFile ? sei->lpFile : L"",
                   sei->lpParameters ? sei->lpParameters : L"", sei->fMask});
  if (Answer) {
    SetLastError(Answer);
    return FALSE;
  }
  // A process that runs: this one.
  sei->hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentProcessId());
  return TRUE;
}

std::wstring ModulePath() {
  wchar_t buf[MAX_PATH * 2];
  return std::wstring(buf, GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf))));
}

std::wstring MenuText(HMENU menu, UINT id) {
  wchar_t buf[128] = {};
  GetMenuStringW(menu, id, buf, static_cast<int>(std::size(buf)), MF_BYCOMMAND);
  return buf;
}

// "No" in the elevation prompt changes nothing and says nothing; a restart
// that cannot start says so and the program goes on; only a started copy
// ends this one, which asked for its full path with "runas".
TEST(RestartAdminWin, TheMenuItemAsksForElevationAndEndsOnlyWhenTheNewCopyRuns) {
  MainFormRun run(L"\u7BA1\u7406\u8005", DefaultSetting());
  ASSERT_TRUE(run.Saved());
  const auto savedExec = ElevationShellExecute;
  const auto savedBox = SettingMessageBox;
  ElevationShellExecute = RecordShellExecute;
  SettingMessageBox = [](HWND, const wchar_t* text, const wchar_t*, UINT) {
    Boxes.push_back(text);
    return IDOK;
  };
  Calls.clear();
  Boxes.clear();
  {
    TMV_MainF& form = run.Form();
    form.Create();
    ASSERT_FALSE(Application.Terminated());
    EXPECT_EQ(MenuText(form.PopupMenu1(), popRestartAdmin), L"管理者として再起動(&A)");
    const UINT state = GetMenuState(form.PopupMenu1(), popRestartAdmin, MF_BYCOMMAND);
    EXPECT_EQ((state & MF_GRAYED) != 0, ProcessElevated());
    RecordProperty("elevated", ProcessElevated() ? 1 : 0);

    Answer = ERROR_CANCELLED;
    form.RunMenuItem(popRestartAdmin);
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].verb, L"runas");
    EXPECT_EQ(Calls[0].file, ModulePath());
    EXPECT_EQ(Calls[0].params, L"/handover " + std::to_wstring(GetCurrentProcessId()));
    EXPECT_TRUE(Calls[0].mask & SEE_MASK_NOCLOSEPROCESS);
    EXPECT_FALSE(Application.Terminated());
    EXPECT_TRUE(Boxes.empty());
    EXPECT_NE(MouseHookHandle, 0u);

    Answer = ERROR_FILE_NOT_FOUND;
    form.RunMenuItem(popRestartAdmin);
    EXPECT_FALSE(Application.Terminated());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], std::wstring(kRestartAdminFailedText) + L"エラー 2");

    Answer = 0;
    form.RunMenuItem(popRestartAdmin);
    EXPECT_EQ(Calls.size(), 3u);
    EXPECT_TRUE(Application.Terminated());
    form.Destroy();
    EXPECT_EQ(MouseHookHandle, 0u);
  }
  ElevationShellExecute = savedExec;
  SettingMessageBox = savedBox;
}

// A copy running with administrator rights made the single-instance name
// with a security this copy may not open: that is a copy running too.
TEST(RestartAdminWin, ANameThisCopyMayNotOpenIsAnotherCopy) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, FALSE};
  // Everyone denied everything, as a medium copy meets an elevated one's name.
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(D;;GA;;;WD)", SDDL_REVISION_1,
                                                                   &sa.lpSecurityDescriptor, nullptr));
  HANDLE held = CreateMutexW(&sa, FALSE, L"MovalyTestInstance");
  ASSERT_NE(held, nullptr);
  SetLastError(0);
  HANDLE again = CreateMutexW(nullptr, FALSE, L"MovalyTestInstance");
  const DWORD error = GetLastError();
  if (again) CloseHandle(again);
  ASSERT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));  // Wine checks the name's security too
  MainFormRun run(L"\u540D\u524D", DefaultSetting());
  ASSERT_TRUE(run.Saved());
  run.Form().Create();
  EXPECT_TRUE(Application.Terminated());
  EXPECT_EQ(MouseHookHandle, 0u);
  run.Form().Destroy();
  CloseHandle(held);
  LocalFree(sa.lpSecurityDescriptor);
}

}  // namespace
