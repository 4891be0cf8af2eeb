/*
 * Feeds raw key messages to the keyboard hook engine and checks both the verdict it returns and
 * the global state it leaves behind. Settings, toggles, fake key states and fake timers are shared
 * globals, so a test sets them first, sends keys through Key(), then reads the toggles, the cursor
 * or the refresh flag. Where time has to pass, the test calls the timer handlers itself. The table
 * tests run their rows inside one fixture, so a row must first undo what the row before it
 * changed.
 */
#include <string>

#include "hook_fixture.h"
#include "hooks/engine_host.h"
#include "hooks/keyboard_engine.h"
#include "hooks/motion_control.h"
#include "platform/timers.h"

namespace {

constexpr std::uint32_t KD = 0x100, KU = 0x101, SKD = 0x104, SKU = 0x105;
constexpr std::uint32_t VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_LEFT = 0x25,
                        VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, LSHIFT = 0xA0,
                        RSHIFT = 0xA1, LCTRL = 0xA2, RCTRL = 0xA3, KEY_A = 0x41, KEY_B = 0x42, KEY_C = 0x43;

class KeyboardEngine : public HookEngineTest {
 protected:
  void SetUp() override {
    HookEngineTest::SetUp();
    Setting.CursorToggle = 300;
    // EngineHost is global: the callback set by the cross-line test below would otherwise still be
    // installed in whichever test runs next.
    EngineHost.CrossLineShown = nullptr;
  }
  static TVerdict Key(std::uint32_t msg, std::uint32_t vk) { return KeyboardHookEngine(msg, vk); }
  // Packs the three toggles into one string in a fixed order, so a failed comparison shows them
  // together: "S-C" means slow-down and cross line on, axis correction off.
  static std::string Toggles() {
    return std::string(CursorSlowToggle ? "S" : "-") + (CursorAjustToggle ? "A" : "-") + (CrossLineToggle ? "C" : "-");
  }
};

// One step of a key sequence: a message and its key, or an expired window.
struct Step {
  std::uint32_t msg, vk;
};
// No key message has the number 0, so the loop can tell this step from a real one.
constexpr Step kExpire{0, 0};

TEST_F(KeyboardEngine, DoublePressGestures) {
  struct Row {
    const char* name;
    std::vector<Step> steps;
    const char* toggles;  // after: slow-down on Shift twice, axis on Ctrl twice, cross line on Shift twice
  };
  // Letters and the other modifier close an open window, while a repeated press of the same
  // modifier does not. A completed pair also closes it: of four releases, the second flips the
  // toggles on, the third only opens a window and the fourth flips them off again, hence "---".
  const Row rows[] = {
      {"two Shift releases", {{KD, LSHIFT}, {KU, LSHIFT}, {KD, LSHIFT}, {KU, LSHIFT}}, "S-C"},
      {"left then right Shift", {{KU, LSHIFT}, {KU, RSHIFT}}, "S-C"},
      {"auto-repeat keeps the window", {{KU, LSHIFT}, {KD, LSHIFT}, {KD, LSHIFT}, {KD, LSHIFT}, {KU, LSHIFT}}, "S-C"},
      {"a letter between cancels", {{KU, LSHIFT}, {KD, KEY_A}, {KU, KEY_A}, {KU, LSHIFT}}, "---"},
      {"a letter's release alone cancels", {{KU, LSHIFT}, {KU, KEY_A}, {KU, LSHIFT}}, "---"},
      {"Ctrl between Shifts cancels", {{KU, LSHIFT}, {KD, LCTRL}, {KU, LSHIFT}}, "---"},
      {"the window expired", {{KU, LSHIFT}, kExpire, {KU, LSHIFT}}, "---"},
      {"a third release opens a new window", {{KU, LSHIFT}, {KU, LSHIFT}, {KU, LSHIFT}}, "S-C"},
      {"four releases flip twice", {{KU, LSHIFT}, {KU, LSHIFT}, {KU, LSHIFT}, {KU, RSHIFT}}, "---"},
      {"two Ctrl releases", {{KU, LCTRL}, {KD, RCTRL}, {KU, RCTRL}}, "-A-"},
      {"Shift between Ctrls cancels", {{KU, RCTRL}, {KD, RSHIFT}, {KU, LCTRL}}, "---"},
      {"system key releases take no part", {{SKU, LSHIFT}, {SKU, LSHIFT}}, "---"},
      {"system key presses change nothing", {{KU, LSHIFT}, {SKD, KEY_A}, {KU, LSHIFT}}, "S-C"},
  };
  // Two functions share the Shift gesture, so one double press has to flip both, and S and C
  // change together in the table.
  Setting.CursorSlowDown = kcShiftTwice;
  Setting.CursorAjustKey = kcCtrlTwice;
  Setting.CursorCrossLine = kcShiftTwice;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CursorSlowToggle = CursorAjustToggle = CrossLineToggle = false;
    // A row can end with its window open: in "a letter's release alone cancels" the last Shift
    // release starts a new one. Left running, it would turn the first release of the next row into
    // a second one.
    fake::Timers.clear();
    for (const Step& s : r.steps) {
      if (s.msg == 0) {
        // The step does not say which modifier's window is open, so both handlers run.
        tmShiftTimer();
        tmCtrlTimer();
      } else {
        // The gestures only watch the keys; the applications still receive each one.
        EXPECT_EQ(Key(s.msg, s.vk), TVerdict::Pass);
      }
    }
    EXPECT_EQ(Toggles(), r.toggles);
  }
  // The window is Setting.CursorToggle long.
  fake::Timers.clear();
  // One release is enough to start the timer, and the right Shift uses the same one as the left.
  // The 300 comes from SetUp().
  Key(KU, RSHIFT);
  EXPECT_EQ(fake::Timers[plat::MainTimer::Shift].interval, 300u);
  EXPECT_TRUE(fake::Timers[plat::MainTimer::Shift].running);
}

TEST_F(KeyboardEngine, PauseFlipsOnlyWithoutModifiers) {
  Setting.CursorSlowDown = kcPause;
  Setting.CursorAjustKey = kcPause;
  // Acts as the control: Pause is not assigned to the cross line, so the third character must stay
  // "-" in each row.
  Setting.CursorCrossLine = kcShiftTwice;
  struct Row {
    const char* name;
    std::map<std::uint32_t, std::int16_t> keys;
    bool flips;
  };
  // Shift and Ctrl block the flip only while held, so a leftover toggle state of Shift is ignored.
  // For the Windows keys the toggle state alone is enough to block it.
  const Row rows[] = {
      {"alone", {}, true},
      {"lamps do not matter", {{VK_SCROLL, fake::kLamp}, {VK_CAPITAL, fake::kLamp}}, true},
      {"Shift held", {{VK_SHIFT, fake::kHeld}}, false},
      {"Ctrl held", {{VK_CONTROL, fake::kHeld}}, false},
      {"Shift toggled only", {{VK_SHIFT, fake::kLamp}}, true},
      {"left Windows key held", {{VK_LWIN, fake::kHeld}}, false},
      {"right Windows key toggled", {{VK_RWIN, fake::kLamp}}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CursorSlowToggle = CursorAjustToggle = CrossLineToggle = false;
    fake::KeyStates = r.keys;
    EXPECT_EQ(Key(KD, VK_PAUSE), TVerdict::Pass);
    EXPECT_EQ(Toggles(), "---");  // the press does nothing
    EXPECT_EQ(Key(KU, VK_PAUSE), TVerdict::Pass);
    EXPECT_EQ(Toggles(), r.flips ? "SA-" : "---");
    // A second flip here would turn "SA-" back into "---", so the unchanged string proves that the
    // system release is ignored.
    EXPECT_EQ(Key(SKU, VK_PAUSE), TVerdict::Pass);
    EXPECT_EQ(Toggles(), r.flips ? "SA-" : "---");
  }
}

TEST_F(KeyboardEngine, Cleaning) {
  // Static, so that the lambda without captures can reach it. It outlives the test body, which is
  // why it is set to 0 separately.
  static int ended;
  ended = 0;
  EngineHost.EndCleaning = [] { ++ended; };
  // Gives the Shift releases below something to trigger: if they got past the cleaning check, the
  // Shift timer would be running afterwards.
  Setting.CursorSlowDown = kcShiftTwice;
  CleaningMode = 1;
  for (std::uint32_t msg : {KD, KU, SKD, SKU})
    for (std::uint32_t vk : {KEY_A, LSHIFT, VK_PAUSE, VK_LEFT}) EXPECT_EQ(Key(msg, vk), TVerdict::Swallow);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(Toggles(), "---");
  EXPECT_FALSE(fake::Timers[plat::MainTimer::Shift].running);

  // Mouse cleaning chosen from the menu with the keyboard: that key's
  // release passes and does not end it; the next key does.
  CleaningMode = 2;
  EXPECT_EQ(Key(KU, KEY_A), TVerdict::Pass);
  EXPECT_EQ(Key(SKU, KEY_A), TVerdict::Pass);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(Key(KD, KEY_A), TVerdict::Pass);
  EXPECT_EQ(ended, 1);
  // The stub only counts and leaves CleaningMode at 2, so this second press, a system one, is
  // reported as well.
  EXPECT_EQ(Key(SKD, KEY_A), TVerdict::Pass);
  EXPECT_EQ(ended, 2);
}

TEST_F(KeyboardEngine, ArrowKeysMoveTheCursorDuringSlowDown) {
  Setting.CursorKeyMove = true;
  Setting.CursorSlowDown = kcScrollLock;
  fake::KeyStates[VK_SCROLL] = fake::kLamp;
  fake::Cursor = {50, 50};
  // Each press moves the cursor one pixel and is withheld from the application, so two presses
  // take x from 50 to 48.
  EXPECT_EQ(Key(KD, VK_LEFT), TVerdict::Swallow);
  EXPECT_EQ(Key(KD, VK_LEFT), TVerdict::Swallow);  // auto-repeat
  EXPECT_EQ(fake::Cursor, (plat::Point{48, 50}));
  // Only the plain press steers. The release and the system press go through even though the
  // slow-down is still active.
  EXPECT_EQ(Key(KU, VK_LEFT), TVerdict::Pass);
  EXPECT_EQ(Key(SKD, VK_LEFT), TVerdict::Pass);
  EXPECT_EQ(fake::Cursor, (plat::Point{48, 50}));

  // The two conditions are taken away in turn: first the lamp is off with the setting on, then the
  // lamp is on with the setting off. Either one missing lets the arrow key through.
  fake::KeyStates.clear();
  EXPECT_EQ(Key(KD, VK_LEFT), TVerdict::Pass);
  fake::KeyStates[VK_SCROLL] = fake::kLamp;
  Setting.CursorKeyMove = false;
  EXPECT_EQ(Key(KD, VK_LEFT), TVerdict::Pass);
  EXPECT_EQ(fake::Cursor, (plat::Point{48, 50}));
}

TEST_F(KeyboardEngine, KeysHideAndShowTheCursor) {
  Setting.CursorKeyHide = true;
  Setting.CursorHideTime = 9;
  Setting.WheelCursorMode = 1;
  Setting.CursorKeyHideFlag[KEY_A] = 0;  // hides
  Setting.CursorKeyHideFlag[KEY_B] = 1;  // shows
  Setting.CursorKeyHideFlag[KEY_C] = 2;  // neither
  // Set beforehand so that the hiding below can be seen to clear it.
  WheelCursorMark = true;

  EXPECT_EQ(Key(KD, KEY_B), TVerdict::Pass);  // shown already: nothing to do
  EXPECT_EQ(Key(KD, KEY_C), TVerdict::Pass);
  // KEY_A is a hiding key, but a system press of it does not count.
  EXPECT_EQ(Key(SKD, KEY_A), TVerdict::Pass);
  EXPECT_FALSE(CursorKeyHidden);
  EXPECT_FALSE(CursorRefresh);
  EXPECT_TRUE(fake::CursorMoves.empty());

  EXPECT_EQ(Key(KD, KEY_A), TVerdict::Pass);
  EXPECT_TRUE(CursorKeyHidden);
  EXPECT_FALSE(WheelCursorMark);
  EXPECT_TRUE(CursorRefresh);

  // The flag stays set until someone clears it, so it is lowered here to reveal a second request.
  // Hiding an already hidden cursor must not raise it again.
  CursorRefresh = false;
  Key(KD, KEY_A);
  Key(KD, KEY_C);
  EXPECT_TRUE(CursorKeyHidden);
  EXPECT_FALSE(CursorRefresh);

  // The idle hiding counts as hidden too; a show key reveals both.
  CursorAutoHidden = true;
  fake::CursorAlpha = 2;
  // On the top row there is no pixel above, so the nudge that makes the cursor reappear goes down
  // to y 1 and back to 0.
  fake::Cursor = {30, 0};
  EXPECT_EQ(Key(KD, KEY_B), TVerdict::Pass);
  EXPECT_FALSE(CursorKeyHidden);
  EXPECT_FALSE(CursorAutoHidden);
  EXPECT_TRUE(CursorRefresh);
  EXPECT_EQ(fake::CursorAlpha, 0);
  // Showing the cursor also reloads the idle countdown from CursorHideTime.
  EXPECT_EQ(fake::Timers[plat::MainTimer::CursorHide].tag, 9);
  EXPECT_EQ(fake::CursorMoves, (std::vector<plat::Point>{{30, 1}, {30, 0}}));

  // Switched off, no key hides.
  Setting.CursorKeyHide = false;
  Key(KD, KEY_A);
  EXPECT_FALSE(CursorKeyHidden);

  // A mouse event shows the cursor a key hid.
  Setting.CursorKeyHide = true;
  Key(KD, KEY_A);
  ASSERT_TRUE(CursorKeyHidden);
  MoveTo({31, 0});
  EXPECT_FALSE(CursorKeyHidden);
}

TEST_F(KeyboardEngine, LampAndModifierKeysRefreshTheCrossLine) {
  static bool shown;
  EngineHost.CrossLineShown = [] { return shown; };
  struct Row {
    std::int32_t crossLine;
    std::uint32_t msg, vk;
    bool lineShown, refresh;
  };
  // A lamp key asks for a refresh on its release, whether or not the line is shown. A held
  // modifier asks only when the line disagrees with the key: on a press while the line is hidden,
  // on a release while it is shown. The auto-repeat of a held Shift therefore causes no stream of
  // refreshes.
  const Row rows[] = {
      {kcScrollLock, KU, VK_SCROLL, false, true},   {kcScrollLock, KU, VK_CAPITAL, false, false},
      {kcCapsLock, KU, VK_CAPITAL, false, true},    {kcNumLock, KU, VK_NUMLOCK, true, true},
      {kcNumLock, KD, VK_NUMLOCK, false, false},    {kcScrollLock, SKU, VK_SCROLL, false, false},
      {kcShiftHeld, KU, LSHIFT, true, true},        {kcShiftHeld, KD, RSHIFT, false, true},
      {kcShiftHeld, KD, RSHIFT, true, false},       {kcShiftHeld, KU, LCTRL, false, false},
      {kcCtrlHeld, KU, RCTRL, true, true},          {kcCtrlHeld, KD, LCTRL, false, true},
      {kcCtrlHeld, KD, LCTRL, true, false},         {kcShiftTwice, KU, LSHIFT, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "cross line " << r.crossLine << " msg " << r.msg << " vk " << r.vk
                                      << " shown " << r.lineShown);
    Setting.CursorCrossLine = r.crossLine;
    shown = r.lineShown;
    CursorRefresh = false;
    EXPECT_EQ(Key(r.msg, r.vk), TVerdict::Pass);
    EXPECT_EQ(CursorRefresh.load(), r.refresh);
  }
}

}  // namespace
