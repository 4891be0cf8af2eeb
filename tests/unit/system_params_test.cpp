#include <gtest/gtest.h>

#include "fake_platform.h"
#include "setting_checks.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "settings/system_params.h"

namespace {

class SystemParams : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    Setting = DefaultSetting();
    HookPaused = false;
    MouseSwapped = false;
    WheelScrollLines = WheelScrollChars = CaretBlinkTime = CaretBlinkNow = 0;
    TermHotKeyAtom = HookHotKeyAtom = BigCurHotKeyAtom = 0;
    MainWndHandle = 0x1234;
  }
  // Ctrl+Alt+K ends the program, Ctrl+H suspends the hooks (with a wheel
  // button only), Shift+B switches the big cursor.
  // What the suspend hotkey does to the record.
  static void ToggleHookSuspendFields() { SuspendHooks(true); }
  static void SetHotKeys(int wheelButton) {
    Setting.TermHotKeyCode = 'K';
    Setting.TermHotKeyModi = 3;
    Setting.HookHotKeyCode = 'H';
    Setting.HookHotKeyModi = 2;
    Setting.BigCurHotKeyCode = 'B';
    Setting.BigCurHotKeyModi = 4;
    Setting.WheelButton = wheelButton;
  }
};

TEST_F(SystemParams, WheelButtonValues) {
  struct Case { int button; bool swapped; int down, up, x, downFlag, upFlag; };
  const Case cases[] = {
      {0, false, 0, 0, 0, 0, 0},           {1, false, 513, 514, 0, 2, 4},
      {1, true, 513, 514, 0, 8, 16},       {2, false, 516, 517, 0, 8, 16},
      {2, true, 516, 517, 0, 2, 4},        {3, true, 519, 520, 0, 32, 64},
      {4, false, 523, 524, 1, 128, 256},   {5, true, 523, 524, 2, 128, 256},
      {6, false, 0, 0, 0, 0, 0},           {-1, false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Setting.WheelButton = c.button;
    MouseSwapped = c.swapped;
    UpdateButtonMessages();
    EXPECT_EQ((std::vector<int>{WheelBtnDownMsg, WheelBtnUpMsg, WheelBtnXButton, WheelBtnDownFlag, WheelBtnUpFlag}),
              (std::vector<int>{c.down, c.up, c.x, c.downFlag, c.upFlag}))
        << "button " << c.button << " swapped " << c.swapped;
  }
}

// The messages are the logical button; the flags that release it again
// follow a swap like every replayed event.
TEST_F(SystemParams, ChatteringButtonValues) {
  struct Case { int button; bool swapped; int down, up, upFlag, x; };
  const Case cases[] = {
      {0, false, 513, 514, 4, 0},         {1, false, 516, 517, 16, 0},        {2, false, 519, 520, 64, 0},
      {3, false, 523, 524, 0x10100, 1},   {4, false, 523, 524, 0x20100, 2},   {5, false, 0, 0, 0, 0},
      {0, true, 513, 514, 16, 0},         {1, true, 516, 517, 4, 0},          {2, true, 519, 520, 64, 0},
      {4, true, 523, 524, 0x20100, 2},
  };
  for (const Case& c : cases) {
      Setting.ChatteringBtn = c.button;
      MouseSwapped = c.swapped;
      UpdateButtonMessages();
      EXPECT_EQ((std::vector<int>{ChatBtnDownMsg, ChatBtnUpMsg, ChatBtnUpFlag, ChatBtnXButton}),
                (std::vector<int>{c.down, c.up, c.upFlag, c.x}))
          << "button " << c.button;
    }
}

TEST_F(SystemParams, ControlPanelValuesAreReadAsStrings) {
  fake::Registry[L"Control Panel\\Desktop"] = {{L"WheelScrollLines", L"-1"}, {L"WheelScrollChars", L"7"}};
  fake::Registry[L"Control Panel\\Mouse"] = {{L"SwapMouseButtons", L"1"}};
  fake::CaretBlink = 600;
  Setting.WheelButton = 1;
  ReadSystemMouseParams();
  EXPECT_EQ(WheelScrollLines, -1);
  EXPECT_EQ(WheelScrollChars, 7);
  EXPECT_EQ(CaretBlinkTime, 600);
  EXPECT_EQ(CaretBlinkNow, 600);
  EXPECT_TRUE(MouseSwapped);
  EXPECT_EQ(WheelBtnDownMsg, 513);
  EXPECT_EQ(WheelBtnDownFlag, 8);

  // Stored as a number, empty, or not a number: the default. Only "1" swaps.
  fake::Registry[L"Control Panel\\Desktop"] = {{L"WheelScrollLines", std::nullopt}, {L"WheelScrollChars", L""}};
  for (const wchar_t* swap : {L"0", L"01", L" 1", L"true"}) {
    fake::Registry[L"Control Panel\\Mouse"] = {{L"SwapMouseButtons", swap}};
    ReadSystemMouseParams();
    EXPECT_FALSE(MouseSwapped) << swap;
  }
  EXPECT_EQ(WheelScrollLines, 3);
  EXPECT_EQ(WheelScrollChars, 3);
  EXPECT_EQ(WheelBtnDownFlag, 2);
  fake::Registry[L"Control Panel\\Mouse"] = {{L"SwapMouseButtons", std::nullopt}};
  MouseSwapped = true;
  ReadSystemMouseParams();
  EXPECT_FALSE(MouseSwapped);
}

TEST_F(SystemParams, KeysThatDoNotOpenKeepThePreviousValues) {
  WheelScrollLines = 5;
  WheelScrollChars = 6;
  CaretBlinkTime = CaretBlinkNow = 400;
  MouseSwapped = true;
  Setting.WheelButton = 2;
  ReadSystemMouseParams();
  EXPECT_EQ(WheelScrollLines, 5);
  EXPECT_EQ(WheelScrollChars, 6);
  EXPECT_EQ(CaretBlinkTime, 400);
  EXPECT_TRUE(MouseSwapped);
  EXPECT_EQ(WheelBtnDownFlag, 2);  // still derived
}

TEST_F(SystemParams, HotKeysFollowTheirConditions) {
  SetHotKeys(0);  // the suspend hotkey needs the wheel mode
  RegisterHotKeys(true);
  ASSERT_EQ(fake::HotKeyCalls.size(), 2u);
  EXPECT_EQ(fake::Atoms[TermHotKeyAtom], L"MovalyTerminate");
  EXPECT_EQ(fake::Atoms[BigCurHotKeyAtom], L"MovalyBigCurSW");
  EXPECT_EQ(HookHotKeyAtom, 0);
  EXPECT_EQ(fake::HotKeyCalls[0].id, TermHotKeyAtom);
  EXPECT_EQ(fake::HotKeyCalls[0].wnd, 0x1234u);
  EXPECT_EQ(fake::HotKeyCalls[0].modifiers, 3u);
  EXPECT_EQ(fake::HotKeyCalls[0].vk, std::uint32_t('K'));
  EXPECT_EQ(fake::HotKeyCalls[1].modifiers, 4u);

  // Re-registering removes the old ones first, in table order.
  fake::HotKeyCalls.clear();
  const std::uint16_t oldTerm = TermHotKeyAtom;
  Setting.WheelButton = 3;
  RegisterHotKeys(true);
  ASSERT_EQ(fake::HotKeyCalls.size(), 5u);
  EXPECT_FALSE(fake::HotKeyCalls[0].registered);
  EXPECT_EQ(fake::HotKeyCalls[0].id, oldTerm);
  EXPECT_FALSE(fake::HotKeyCalls[1].registered);
  EXPECT_EQ(fake::Atoms[HookHotKeyAtom], L"MovalyHookSW");
  EXPECT_EQ(fake::Atoms.size(), 3u);

  // Paused by the hotkey itself, the wheel button is 0 but the hotkey is
  // the one way back: it stays.
  ToggleHookSuspendFields();
  ASSERT_EQ(WheelButtonInForce(), 0);
  RegisterHotKeys(true);
  EXPECT_EQ(fake::Atoms[HookHotKeyAtom], L"MovalyHookSW");

  RegisterHotKeys(false);
  EXPECT_EQ(TermHotKeyAtom | HookHotKeyAtom | BigCurHotKeyAtom, 0);
  EXPECT_TRUE(fake::Atoms.empty());
  const std::size_t calls = fake::HotKeyCalls.size();
  RegisterHotKeys(false);
  EXPECT_EQ(fake::HotKeyCalls.size(), calls);
}

// Windows refuses a combination another program holds: the others still
// register, and the next registration (the settings window closing) takes
// it once it is free, with no atom left behind.
TEST_F(SystemParams, AHotKeyAnotherProgramHoldsIsTakenWhenItIsFree) {
  SetHotKeys(3);
  fake::HotKeysHeldElsewhere = {{2, 'H'}};
  EXPECT_EQ(RegisterHotKeys(true), hkHook);  // told, so the user can be
  ASSERT_EQ(fake::HotKeyCalls.size(), 3u);
  EXPECT_TRUE(fake::HotKeyCalls[0].ok);
  EXPECT_FALSE(fake::HotKeyCalls[1].ok);
  EXPECT_TRUE(fake::HotKeyCalls[2].ok);
  EXPECT_EQ(fake::LiveHotKeys.size(), 2u);
  EXPECT_EQ(fake::LiveHotKeys.count(TermHotKeyAtom), 1u);
  EXPECT_EQ(fake::LiveHotKeys.count(BigCurHotKeyAtom), 1u);

  fake::HotKeysHeldElsewhere.clear();
  EXPECT_EQ(RegisterHotKeys(true), 0u);
  EXPECT_EQ(fake::LiveHotKeys.size(), 3u);
  EXPECT_EQ(fake::LiveHotKeys.at(HookHotKeyAtom), (std::pair<std::uint32_t, std::uint32_t>{2, 'H'}));
  EXPECT_EQ(fake::Atoms.size(), 3u);

  // Taken by another program while ours was let go (the settings window
  // open): refused again, and after the last unregistration nothing is left.
  fake::HotKeysHeldElsewhere = {{4, 'B'}, {3, 'K'}};
  EXPECT_EQ(RegisterHotKeys(true), hkTerm | hkBigCur);
  EXPECT_EQ(fake::LiveHotKeys.count(BigCurHotKeyAtom), 0u);
  RegisterHotKeys(false);
  EXPECT_TRUE(fake::LiveHotKeys.empty());
  EXPECT_TRUE(fake::Atoms.empty());
  EXPECT_EQ(TermHotKeyAtom | HookHotKeyAtom | BigCurHotKeyAtom, 0);
}

}  // namespace
