// Save's start-up arrangement on the real settings window: the Startup
// shortcut for real, the scheduler's side through its seam, so that a
// refusal can be given and the calls read back.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "settings/settings_file.h"
#include "ui/logic/startup_plan.h"
#include "ui/startup_shortcut.h"
#include "ui/startup_task.h"
#include "setting_window_fixture.h"

namespace {

// The scheduler's side of Save, recorded: the calls and the answer given.
struct TTaskCall {
  std::string op;
  std::wstring name, xml;
};
std::vector<TTaskCall> TaskCalls;
HRESULT TaskAnswer = S_OK;

class SettingWindowStartupWin : public SettingWindowWin {
 protected:
  void SetUp() override {
    TaskCalls.clear();
    TaskAnswer = S_OK;
    savedTasks_ = StartupTaskApi;
    StartupTaskApi.Register = [](const std::wstring& name, const std::wstring& xml) {
      TaskCalls.push_back({"register", name, xml});
      return TaskAnswer;
    };
    StartupTaskApi.Delete = [](const std::wstring& name) {
      TaskCalls.push_back({"delete", name, L""});
      return TaskAnswer;
    };
    SettingWindowWin::SetUp();
  }
  void TearDown() override {
    SettingWindowWin::TearDown();
    StartupTaskApi = savedTasks_;
    DeleteStartupShortcut(ExePath(), CSIDL_STARTUP);
  }
  // Start-up through the Startup folder, as a saved file and a shortcut.
  void StartWithShortcut() {
    Setting.WinStartup = Setting.WinStartupSave = true;
    Setting.WinStartupAdmin = Setting.WinStartupAdminSave = false;
    CreateStartupShortcut(ExePath(), L"Movaly", CSIDL_STARTUP);
    ASSERT_NE(Shortcut(), L"");
    w_->SettingRefresh();
  }
  std::wstring Shortcut() { return FindShortcutTo(ExePath(), SpecialFolderPath(CSIDL_STARTUP)); }
  TACFSetting OnDisk() {
    TACFSetting s = DefaultSetting();
    LoadSettingFrom(s, IniFileName, CursorWidth);
    return s;
  }

  TStartupTaskApi savedTasks_;
};

TEST_F(SettingWindowStartupWin, TheAdministratorStartReplacesTheShortcutWithOurTaskAndBack) {
  StartWithShortcut();
  EXPECT_TRUE(w_->Control("boxStartUpAdmin")->Enabled());
  Click("boxStartUpAdmin");
  ASSERT_TRUE(Setting.WinStartupAdmin);
  w_->btnSave.Click();
  EXPECT_TRUE(Boxes.empty());
  ASSERT_EQ(TaskCalls.size(), 1u);
  EXPECT_EQ(TaskCalls[0].op, "register");
  EXPECT_EQ(TaskCalls[0].name, kStartupTaskName);
  EXPECT_EQ(TaskCalls[0].xml, StartupTaskXml(ExePath(), CurrentUserSid()));
  EXPECT_EQ(Shortcut(), L"");
  EXPECT_TRUE(OnDisk().WinStartupAdmin);
  EXPECT_FALSE(Setting.Changing);

  // Back to the Startup folder: our task goes before the shortcut comes.
  Click("boxStartUpAdmin");
  w_->btnSave.Click();
  ASSERT_EQ(TaskCalls.size(), 2u);
  EXPECT_EQ(TaskCalls[1].op, "delete");
  EXPECT_EQ(TaskCalls[1].name, kStartupTaskName);
  EXPECT_NE(Shortcut(), L"");

  // Start-up off: the option is kept, greyed, and our task goes.
  Click("boxStartUpAdmin");
  w_->btnSave.Click();
  Click("boxStartUp");
  EXPECT_FALSE(w_->Control("boxStartUpAdmin")->Enabled());
  w_->btnSave.Click();
  ASSERT_EQ(TaskCalls.size(), 4u);
  EXPECT_EQ(TaskCalls[3].op, "delete");
  EXPECT_EQ(TaskCalls[3].name, kStartupTaskName);
  EXPECT_EQ(Shortcut(), L"");
  EXPECT_TRUE(OnDisk().WinStartupAdmin);
  EXPECT_FALSE(OnDisk().WinStartup);
}

// Windows refuses: the user is told in plain words, the shortcut stays, and
// the file says what is in force; the other changes are saved.
TEST_F(SettingWindowStartupWin, ARefusedTaskIsToldAndLeavesTheStartUpAsItWas) {
  struct Case {
    HRESULT answer;
    std::wstring text;
  };
  const Case cases[] = {{E_ACCESSDENIED, std::wstring(kStartupTaskRefusedText)},
                        {static_cast<HRESULT>(0x80041318), std::wstring(kStartupTaskFailedText) + L"エラー 0x80041318"}};
  for (const Case& c : cases) {
    Boxes.clear();
    StartWithShortcut();
    TaskAnswer = c.answer;
    Key("barCurInterval", VK_RIGHT);
    const int interval = Setting.CurInterval;
    Click("boxStartUpAdmin");
    w_->btnSave.Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, c.text);
    EXPECT_EQ(Boxes[0].Caption, L"Error");
    EXPECT_NE(Shortcut(), L"");
    EXPECT_FALSE(Setting.WinStartupAdmin);
    EXPECT_FALSE(w_->As<TCheckBox>("boxStartUpAdmin")->Checked());
    const TACFSetting disk = OnDisk();
    EXPECT_FALSE(disk.WinStartupAdmin);
    EXPECT_TRUE(disk.WinStartup);
    EXPECT_EQ(disk.CurInterval, interval);
    EXPECT_FALSE(Setting.Changing);
  }
}

// Nothing is registered ahead of a file that could not be written.
TEST_F(SettingWindowStartupWin, AFailedSaveLeavesTheTaskAlone) {
  ASSERT_TRUE(SaveSettingTo(DefaultSetting(), IniFileName));
  StartWithShortcut();
  Click("boxStartUpAdmin");
  HANDLE lock = CreateFileW(IniFileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  w_->btnSave.Click();
  CloseHandle(lock);
  EXPECT_TRUE(TaskCalls.empty());
  EXPECT_NE(Shortcut(), L"");
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, std::wstring(kSaveFailedText) + IniFileName);
}

}  // namespace
