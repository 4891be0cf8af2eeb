// The settings window's Save and Close: a failed save and the start-up
// shortcut, the hot-key duplicate check on what is registered, a pause of
// the suspend hotkey across the window (and a remap made during it), an
// emptied hot-key field, and the pairs and the page that "閉じる" leaves.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>

#include "settings/setting.h"
#include "settings/settings_file.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"
#include "ui/startup_shortcut.h"
#include "setting_window_fixture.h"
#include "win_test_util.h"

namespace {

// The file held open by another program without sharing; a read-only file
// would do under Windows, but Wine running as root writes to it anyway.
TEST_F(SettingWindowWin, AFailedSaveSaysSoAndKeepsTheChangesAndTheButtons) {
  ASSERT_TRUE(SaveSettingTo(DefaultSetting(), IniFileName));
  HANDLE lock = CreateFileW(IniFileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  Key("barCurInterval", VK_RIGHT);
  const int wanted = Setting.CurInterval;
  w_->btnSave.Click();
  CloseHandle(lock);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Caption, L"Error");
  EXPECT_EQ(Boxes[0].Text, std::wstring(kSaveFailedText) + IniFileName);
  EXPECT_TRUE(Boxes[0].Flags & MB_ICONERROR);
  EXPECT_TRUE(Setting.Changing);
  EXPECT_EQ(Setting.CurInterval, wanted);
  EXPECT_TRUE(w_->btnSave.Enabled());
  EXPECT_TRUE(w_->btnCancel.Enabled());
}

// The start-up shortcut follows the settings file: a save the file refuses
// leaves the shortcut as it was, and the next save makes both agree.
TEST_F(SettingWindowWin, TheStartupShortcutChangesWithTheFileOrNotAtAll) {
  const std::wstring startup = SpecialFolderPath(CSIDL_STARTUP);
  ASSERT_FALSE(startup.empty());
  const auto linked = [&] { return !FindShortcutTo(ExePath(), startup).empty(); };
  for (int i = 0; i < 5 && linked(); ++i) DeleteShortcutIn(ExePath(), startup);
  ASSERT_FALSE(linked());
  ASSERT_TRUE(SaveSettingTo(Setting, IniFileName));
  const auto refusedSave = [&] {
    Boxes.clear();
    HANDLE lock = CreateFileW(IniFileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    w_->btnSave.Click();
    CloseHandle(lock);
    EXPECT_EQ(Boxes.size(), 1u);
  };
  struct Step {
    const char* what;
    bool ticked, refused, linked;
  };
  ASSERT_FALSE(Setting.WinStartup);
  const Step steps[] = {{"ticked, refused", true, true, false},
                        {"ticked, saved", true, false, true},
                        {"unticked, refused", false, true, true},
                        {"unticked, saved", false, false, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (Setting.WinStartup != step.ticked) Click("boxStartUp");
    if (step.refused) refusedSave(); else w_->btnSave.Click();
    EXPECT_EQ(linked(), step.linked);
    EXPECT_EQ(Setting.WinStartupSave, step.linked);
  }
  EXPECT_FALSE(Setting.Changing);
  for (int i = 0; i < 5 && linked(); ++i) DeleteShortcutIn(ExePath(), startup);
}

TEST_F(SettingWindowWin, EqualHotKeysStopSaveAndCloseButNotTheCloseBox) {
  struct Case {
    WORD term, hook, big;
    bool collide;
  };
  const WORD ctrlA = MAKEWORD('A', HOTKEYF_CONTROL), altB = MAKEWORD('B', HOTKEYF_ALT);
  const Case cases[] = {
      {ctrlA, 0, ctrlA, true}, {ctrlA, ctrlA, 0, true}, {0, altB, altB, true},
      {0, 0, 0, false},        {ctrlA, altB, 0, false},
  };
  for (const Case& c : cases) {
    Boxes.clear();
    DeleteFileW(IniFileName.c_str());
    w_->As<THotKeyField>("hotTermHotKey")->SetRaw(c.term);
    w_->As<THotKeyField>("hotHookHotKey")->SetRaw(c.hook);
    w_->As<THotKeyField>("hotBigCurHotkey")->SetRaw(c.big);
    w_->ComChange();
    w_->btnSave.Click();
    const bool written = GetFileAttributesW(IniFileName.c_str()) != INVALID_FILE_ATTRIBUTES;
    EXPECT_EQ(written, !c.collide) << c.term << " " << c.hook << " " << c.big;
    EXPECT_EQ(Setting.Changing, c.collide);
    ASSERT_EQ(Boxes.size(), c.collide ? 1u : 0u);
    if (c.collide) {
      EXPECT_EQ(Boxes[0].Text, kHotKeyDuplicateText);
      EXPECT_EQ(Boxes[0].Caption, L"Error");
      EXPECT_TRUE(Boxes[0].Flags & MB_ICONERROR);
    }
  }
  // Saved pairs come from the fields.
  EXPECT_EQ(Setting.TermHotKeyModi, 2u);  // MOD_CONTROL
  EXPECT_EQ(Setting.TermHotKeyCode, static_cast<std::uint32_t>('A'));
  EXPECT_EQ(Setting.HookHotKeyModi, 1u);  // MOD_ALT

  w_->As<THotKeyField>("hotBigCurHotkey")->SetRaw(ctrlA);
  w_->ComChange();
  Boxes.clear();
  w_->btnClose.Click();
  EXPECT_EQ(Boxes.size(), 1u);
  ASSERT_EQ(MV_SettingF, w_);
  SendMessageW(w_->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(MV_SettingF, nullptr);
  PumpFor(20);
  EXPECT_EQ(ClosedNotes, 1);
}

// While the hook-suspend hotkey pauses the wheel mode and the chattering
// filter, the window shows and edits what the hotkey will resume; applying,
// saving and reverting keep the pause, and the file keeps the user's values.
TEST_F(SettingWindowWin, APauseOfTheSuspendHotkeyOutlivesTheWindow) {
  FreeSettingWindow();
  PumpFor(20);
  Setting.WheelButton = 3;
  Setting.ChatChangeMode = 2;
  SuspendHooks(true);  // what the hotkey does
  Open();
  const auto paused = [](int wheel, int chat) {
    EXPECT_EQ(WheelButtonInForce(), 0);
    EXPECT_EQ(ChatModeInForce(), 0);
    EXPECT_EQ(Setting.WheelButton, wheel);
    EXPECT_EQ(Setting.ChatChangeMode, chat);
  };
  EXPECT_EQ(w_->As<TComboBox>("cmbWheelButton")->ItemIndex(), 3);
  EXPECT_EQ(w_->As<TComboBox>("cmbChatteringMode")->ItemIndex(), 2);
  EXPECT_TRUE(C("barWheelStartTime")->Enabled());

  Click("boxOrgCursorHide");
  paused(3, 2);
  w_->btnSave.Click();
  EXPECT_TRUE(Boxes.empty());
  TACFSetting onDisk = DefaultSetting();
  LoadSettingFrom(onDisk, IniFileName, CursorWidth);
  EXPECT_EQ(onDisk.WheelButton, 3);
  EXPECT_EQ(onDisk.ChatChangeMode, 2);
  paused(3, 2);

  w_->As<TComboBox>("cmbWheelButton")->SetItemIndex(4);
  w_->ComChange();
  paused(4, 2);
  w_->btnCancel.Click();
  paused(3, 2);
  EXPECT_EQ(w_->As<TComboBox>("cmbWheelButton")->ItemIndex(), 3);
  SuspendHooks(false);
}

bool RemapAsked = false;
// A question runs a modal loop of its own: answered at once, it goes back.
void CALLBACK AnswerRemapQuestion(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND q = FindWindowW(L"TMV_RemapConfirmF", nullptr)) {
    RemapAsked = true;
    PostMessageW(q, WM_CLOSE, 0, 0);
  }
}

// A remap made while the pause holds the filter off is not in force yet:
// nothing to confirm, and the change stays.
TEST_F(SettingWindowWin, ARemapMadeDuringAPauseAsksNothing) {
  Setting.WheelButton = 3;
  SuspendHooks(true);
  RemapAsked = false;
  const UINT_PTR probe = SetTimer(nullptr, 0, 20, AnswerRemapQuestion);
  w_->As<TComboBox>("cmbChatteringMode")->SetItemIndex(chRemap);
  w_->As<TComboBox>("cmbChatteringChgBtn1")->SetItemIndex(4);  // left acts as the fifth button
  w_->ComChange();
  PumpFor(300);
  KillTimer(nullptr, probe);
  EXPECT_FALSE(RemapAsked);
  EXPECT_EQ(Setting.ChatChangeMode, chRemap);
  EXPECT_EQ(Setting.ChatChangeBtn1, 4);
  EXPECT_TRUE(HookPaused);
  SuspendHooks(false);
}

// Backspace or Delete empties a hot-key field: a change like any other, so
// it can be saved, and an emptied field collides with nothing.
TEST_F(SettingWindowWin, ClearingAHotKeyFieldIsAChange) {
  const WORD ctrlA = MAKEWORD('A', HOTKEYF_CONTROL);
  for (WPARAM clearKey : {WPARAM{VK_BACK}, WPARAM{VK_DELETE}}) {
    SCOPED_TRACE(clearKey);
    w_->As<THotKeyField>("hotTermHotKey")->SetRaw(ctrlA);
    w_->As<THotKeyField>("hotBigCurHotkey")->SetRaw(ctrlA);
    w_->ComChange();
    Setting.Changing = false;
    w_->ControlStateRefresh();
    HWND field = C("hotTermHotKey")->Handle();
    SendMessageW(field, WM_KEYDOWN, clearKey, 0);
    SendMessageW(field, WM_KEYUP, clearKey, 0xC0000001);
    ASSERT_EQ(w_->As<THotKeyField>("hotTermHotKey")->Raw(), 0);
    EXPECT_EQ(Setting.TermHotKeyValue, 0);
    EXPECT_TRUE(Setting.Changing);
    EXPECT_TRUE(w_->btnSave.Enabled());
    Boxes.clear();
    w_->btnSave.Click();
    EXPECT_TRUE(Boxes.empty());
    TACFSetting onDisk = DefaultSetting();
    LoadSettingFrom(onDisk, IniFileName, CursorWidth);
    EXPECT_EQ(onDisk.TermHotKeyValue, 0);
    EXPECT_EQ(onDisk.TermHotKeyCode, 0u);
    EXPECT_EQ(onDisk.BigCurHotKeyCode, static_cast<std::uint32_t>('A'));
  }
}

// "閉じる" derives the pairs the hotkeys come back with from what the
// fields show, the ones it checked, and remembers the page; the close box
// remembers nothing.
TEST_F(SettingWindowWin, CloseRemembersThePageAndDerivesEveryPair) {
  w_->As<THotKeyField>("hotTermHotKey")->SetRaw(MAKEWORD('K', HOTKEYF_CONTROL));
  w_->As<THotKeyField>("hotHookHotKey")->SetRaw(MAKEWORD('H', HOTKEYF_ALT));
  w_->As<THotKeyField>("hotBigCurHotkey")->SetRaw(MAKEWORD('M', HOTKEYF_SHIFT));
  w_->ComChange();
  w_->Pages().SetActivePage(tsBigCur);
  w_->btnClose.Click();
  EXPECT_EQ(MV_SettingF, nullptr);
  EXPECT_EQ(LastSettingPage, tsBigCur);
  EXPECT_EQ(Setting.BigCurHotKeyModi, 4u);  // MOD_SHIFT
  EXPECT_EQ(Setting.BigCurHotKeyCode, static_cast<std::uint32_t>('M'));
  EXPECT_EQ(Setting.TermHotKeyModi, 2u);  // MOD_CONTROL
  EXPECT_EQ(Setting.TermHotKeyCode, static_cast<std::uint32_t>('K'));
  EXPECT_EQ(Setting.HookHotKeyModi, 1u);  // MOD_ALT
  EXPECT_EQ(Setting.HookHotKeyCode, static_cast<std::uint32_t>('H'));
  EXPECT_TRUE(Setting.Changing);  // live changes outlive the window
  PumpFor(20);
  EXPECT_EQ(ClosedNotes, 1);

  Open();
  EXPECT_EQ(w_->Pages().ActivePage(), tsBigCur);
  // The remembered page shows once it is made, in rounds on the window's timer.
  for (int i = 0; i < 500 && !w_->PageBuilt(tsBigCur); ++i) PumpFor(10);
  EXPECT_TRUE(IsWindowVisible(w_->Pages().Page(tsBigCur)));
  EXPECT_FALSE(IsWindowVisible(w_->Pages().Page(tsIntro)));
  EXPECT_TRUE(w_->btnSave.Enabled());
  w_->Pages().SetActivePage(tsIme);
  SendMessageW(w_->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(LastSettingPage, tsBigCur);
}

}  // namespace
