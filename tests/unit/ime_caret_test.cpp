// The IME caret tracker against the in-memory platform: where the rectangle
// goes and how big it is, how it blinks, which windows get it with the input
// method off, when the system caret's blinking is switched off and back, and
// the ImeOpen the cursor marks follow.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "fake_ime.h"
#include "fake_platform.h"
#include "fake_window.h"
#include "overlays/logic/cursor_set.h"
#include "overlays/logic/cursor_state.h"
#include "overlays/logic/ime_caret.h"
#include "settings/settings_file.h"
#include "settings/system_params.h"

namespace {

constexpr TColor kImeColor = 0x0000FF, kNonColor = 0x00FF00;
constexpr std::int32_t kBlink = 530;

std::vector<TImeCaretWindow> Updates;
bool InUpdate = false;

class ImeCaretTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    fake::ResetWindows();
    fake::ResetIme();
    Setting = DefaultSetting();
    Setting.ImeCaret = true;
    Setting.ImeColor = kImeColor;
    Setting.ImeColorNon = kNonColor;
    Setting.ImeCaretMaxLen = 20;
    ResetCursorState();
    ImeCaretPaused = false;
    fake::CaretBlink = kBlink;
    CaretBlinkTime = kBlink;
    CaretBlinkNow = kBlink;
    Updates.clear();
    t_ = {};
  }
  void TearDown() override { Setting = TACFSetting{}; }

  // The user's side: a text field with the focus and Japanese input on or off.
  plat::Wnd FocusField(const std::wstring& cls = L"Edit", std::uint32_t style = 0) {
    field_ = fake::AddImeTarget(cls, 100, 200, 300, 120, style);
    fake::SetCaret(field_, 10, 20, 11, 36);
    return field_;
  }
  void JapaneseInput(bool on) { fake::SetIme(field_, on ? 0x19 : 0x10, on ? 1 : 0); }
  void LeaveField() { fake::Ime.gui = {}; }

  // The update as the main thread runs it; meanwhile nothing else runs there.
  // Unless told otherwise, the settings as the last change published them.
  bool Tick(bool publish = true) {
    if (publish) PublishTrackerSetting();
    return ImeCaretTick(t_, [](TImeCaretThread& t) {
      InUpdate = true;
      Updates.push_back(ImeCaretWindowFor(t));
      InUpdate = false;
    });
  }
  // The window as the last update left it; nothing before the first.
  std::optional<TImeCaretWindow> Shown() const {
    if (Updates.empty() || Updates.back().Alpha == 0) return std::nullopt;
    return Updates.back();
  }
  void ExpectBlinkRestored() {
    EXPECT_EQ(CaretBlinkNow, kBlink);
    EXPECT_EQ(fake::CaretBlink, kBlink);
  }

  TImeCaretThread t_;
  plat::Wnd field_ = 0;
};

TEST_F(ImeCaretTest, RectangleSizeAndClipping) {
  struct Case {
    const char* name;
    plat::ScreenRect caret;  // client coordinates; the client area is 300 x 120 at (100, 200)
    int dpiPercent;
    std::optional<TImeCaretWindow> want;  // screen rectangle; none = hidden
  };
  auto at = [](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return std::optional<TImeCaretWindow>({x, y, w, h, 255, kImeColor});
  };
  const Case cases[] = {
      {"a one-pixel caret becomes 4 wide", {10, 20, 11, 36}, 0, at(110, 220, 4, 16)},
      {"two pixels stay", {10, 20, 12, 36}, 0, at(110, 220, 2, 16)},
      {"as wide as the limit stays", {10, 20, 30, 36}, 0, at(110, 220, 20, 16)},
      {"a block caret wider than the limit becomes 4 wide", {10, 20, 31, 36}, 0, at(110, 220, 4, 16)},
      {"a one-pixel-high caret becomes 4 high", {10, 20, 12, 21}, 0, at(110, 220, 2, 4)},
      {"3 px above the client area: cut at its top", {10, -3, 11, 13}, 0, at(110, 200, 4, 13)},
      {"wholly above the client area", {10, -30, 11, -14}, 0, std::nullopt},
      {"past the client bottom: cut at it", {10, 110, 11, 130}, 0, at(110, 310, 4, 10)},
      {"below the client area", {10, 125, 11, 141}, 0, std::nullopt},
      {"zero size", {0, 0, 0, 0}, 0, std::nullopt},
      {"zero width", {10, 20, 10, 36}, 0, std::nullopt},
      {"turned inside out", {11, 36, 10, 20}, 0, std::nullopt},
      {"absurdly far away", {INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX}, 0, std::nullopt},
      {"absurdly far the other way", {INT_MIN, 20, INT_MIN + 1, 36}, 0, std::nullopt},
      {"absurdly high", {10, INT_MIN, 11, INT_MAX}, 0, std::nullopt},
      {"physical corners at 150 % become logical", {15, 30, 17, 54}, 150, at(110, 220, 4, 16)},
  };
  for (const Case& c : cases) {
    SetUp();
    FocusField();
    JapaneseInput(true);
    fake::SetCaret(field_, c.caret.Left, c.caret.Top, c.caret.Right, c.caret.Bottom);
    fake::Ime.dpiPercent = c.dpiPercent;
    Tick();
    EXPECT_EQ(Shown(), c.want) << c.name;
    EXPECT_EQ(CaretBlinkNow, c.want ? -1 : kBlink) << c.name;
    EXPECT_EQ(fake::Ime.blinkCalls, c.want ? std::vector<std::int32_t>{-1} : std::vector<std::int32_t>{}) << c.name;
  }
}

TEST_F(ImeCaretTest, BlinksInWholeTicksOfTheCaretBlinkTime) {
  struct Case {
    std::int32_t blinkTime;
    int ticksPerPhase;
  };
  // Rounded up to whole 100-ms ticks; no usable blink time counts as 500.
  for (const Case& c : {Case{530, 6}, Case{500, 5}, Case{100, 1}, Case{1, 1}, Case{0, 5}, Case{-1, 5}}) {
    SetUp();
    CaretBlinkTime = CaretBlinkNow = c.blinkTime;
    FocusField();
    JapaneseInput(true);
    std::string phases;
    for (int i = 0; i < 4 * c.ticksPerPhase; ++i) {
      Tick();
      phases += Shown() ? '#' : '.';
    }
    const std::string on(static_cast<std::size_t>(c.ticksPerPhase), '#'), off(on.size(), '.');
    EXPECT_EQ(phases, on + off + on + off) << "blink time " << c.blinkTime;
    // A still caret touches the window only when the phase turns.
    EXPECT_EQ(Updates.size(), 4u) << "blink time " << c.blinkTime;
  }
}

TEST_F(ImeCaretTest, MovingCaretFollowsWithinThePhase) {
  FocusField();
  JapaneseInput(true);
  Tick();
  fake::SetCaret(field_, 40, 20, 41, 36);
  Tick();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Shown()->Left, 140);
  EXPECT_EQ(Updates.size(), 2u);
}

TEST_F(ImeCaretTest, TargetKindsInTableOrder) {
  struct Case {
    const wchar_t* cls;
    std::uint32_t style;
    TImeCaretKind kind;
  };
  const Case cases[] = {
      {L"Edit", 0, ikOther},
      {L"Edit", 0x800, ikReadOnlyEdit},
      {L"EDIT", 0x50010880, ikReadOnlyEdit},
      {L"EditX", 0x800, ikOther},
      {L"Chrome_WidgetWin_1", 0, ikChrome},
      {L"Chrome_RenderWidgetHostHWND", 0, ikOther},
      {L"MozillaWindowClass", 0, ikMozilla},
      {L"Internet Explorer_Server", 0x800, ikExplorer},
      {L"MozillaWindowClass Chrome_WidgetWin_0", 0, ikChrome},
      {L"RichEdit20W", 0x800, ikOther},
      {L"", 0, ikOther},
      {nullptr, 0, ikOther},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ImeCaretTargetKind(c.cls, c.style).Kind, c.kind) << "case " << (&c - cases);
}

TEST_F(ImeCaretTest, ColouredWithInputMethodOffByKindAndMode) {
  struct Case {
    const wchar_t* cls;
    std::uint32_t style;
    bool modeAnswers;  // the conversion mode reads non-zero with Japanese input off
    bool shown;
  };
  const Case cases[] = {
      {L"Edit", 0, false, true},
      {L"Edit", 0, true, true},
      {L"Edit", 0x800, false, false},
      {L"Edit", 0x800, true, false},
      {L"Chrome_WidgetWin_1", 0, false, false},
      {L"Chrome_WidgetWin_1", 0, true, true},
      {L"MozillaWindowClass", 0, true, false},
      {L"Internet Explorer_Server", 0, true, false},
  };
  for (const Case& c : cases) {
    for (bool non : {false, true}) {
      SetUp();
      Setting.ImeCaretNon = non;
      FocusField(c.cls, c.style);
      if (c.modeAnswers) fake::SetIme(field_, 0x10, 0);
      Tick();
      const std::string name = std::to_string(&c - cases) + (non ? " non on" : " non off");
      EXPECT_FALSE(ImeOpen) << name;
      ASSERT_EQ(Shown().has_value(), non && c.shown) << name;
      if (Shown()) EXPECT_EQ(Shown()->Color, kNonColor) << name;
    }
  }
}

TEST_F(ImeCaretTest, ImeOpenFollowsTheInputMethod) {
  struct Case {
    const char* name;
    bool caret, mark;
    std::intptr_t mode, open;
    bool answers;
    bool imeOpen, shown;
  };
  const Case cases[] = {
      {"on", true, false, 0x19, 1, true, true, true},
      {"open but mode 0 reads as off", true, false, 0, 1, true, false, false},
      {"mode set, closed", true, false, 0x19, 0, true, false, false},
      {"the IME window does not answer", true, false, 0x19, 1, false, false, false},
      {"only the mark: published, never drawn", false, true, 0x19, 1, true, true, false},
      {"both off: nothing asked", false, false, 0x19, 1, true, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    Setting.ImeCaret = c.caret;
    Setting.ImeMark = c.mark;
    FocusField();
    fake::SetIme(field_, c.mode, c.open, c.answers);
    PublishTrackerSetting();
    TrackerWake.Pending = false;  // the publication's own wake
    Tick(false);
    EXPECT_EQ(ImeOpen, c.imeOpen) << c.name;
    // The sleeping cursor tracker is woken exactly when the state it marks changed.
    EXPECT_EQ(TrackerWake.Pending.load(), c.imeOpen) << c.name;
    TrackerWake.Pending = false;
    Tick(false);
    EXPECT_FALSE(TrackerWake.Pending.load()) << c.name << ": woken again with nothing changed";
    EXPECT_EQ(Shown().has_value(), c.shown) << c.name;
    if (Shown()) EXPECT_EQ(Shown()->Color, kImeColor) << c.name;
    // The cursor marks (or the replacement files) follow the published state.
    EXPECT_EQ(ImeMarkApplies(), c.mark && c.imeOpen) << c.name;
    EXPECT_EQ(DecideHideCursor(false).ImeMark, c.mark && c.imeOpen) << c.name;
    if (!c.caret && !c.mark) EXPECT_EQ(fake::Ime.queries, 0) << c.name;
  }
}

// The settings window writes the record field by field on the main thread
// (and its revert replaces it whole); the tracker goes on with the copy
// published at the last change, so it never acts on half an edit.
TEST_F(ImeCaretTest, TheTrackerReadsThePublishedSettingsNotTheRecordMidEdit) {
  FocusField();
  JapaneseInput(true);
  Tick();
  ASSERT_TRUE(Shown());
  Setting.ImeColor = kNonColor;
  Setting.ImeCaret = false;
  Tick(false);
  ASSERT_TRUE(Shown()) << "the tracker read the record in the middle of its change";
  EXPECT_EQ(Shown()->Color, kImeColor);
  Tick();
  EXPECT_FALSE(Shown());
}

TEST_F(ImeCaretTest, InputMethodSwitchedOffChangesColourOrHides) {
  FocusField();
  JapaneseInput(true);
  Tick();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Shown()->Color, kImeColor);
  JapaneseInput(false);
  Tick();
  EXPECT_FALSE(ImeOpen);
  EXPECT_FALSE(Shown());

  SetUp();
  Setting.ImeCaretNon = true;
  FocusField();
  JapaneseInput(true);
  Tick();
  JapaneseInput(false);
  Tick();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Shown()->Color, kNonColor);
}

TEST_F(ImeCaretTest, BlinkTimeSwitchedOffOnceAndRestoredOnce) {
  FocusField();
  JapaneseInput(true);
  for (int i = 0; i < 15; ++i) Tick();
  EXPECT_EQ(fake::Ime.blinkCalls, std::vector<std::int32_t>{-1});
  LeaveField();
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(fake::Ime.blinkCalls, (std::vector<std::int32_t>{-1, kBlink}));
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(ImeOpen);
  ExpectBlinkRestored();
  // Back in the field the phase starts visible again.
  fake::SetCaret(field_, 10, 20, 11, 36);
  Tick();
  EXPECT_TRUE(Shown());
}

TEST_F(ImeCaretTest, FailingQueriesHideAndRestore) {
  struct Case {
    const char* name;
    void (*fail)();
  };
  const Case cases[] = {
      {"no thread information", [] { fake::Ime.infoReadable = false; }},
      {"focus without a window", [] { fake::Ime.gui = {}; }},
      {"the window is gone", [] { fake::Windows.clear(); }},
      {"session locked", [] { ImeCaretPaused = true; }},
  };
  for (const Case& c : cases) {
    SetUp();
    FocusField();
    JapaneseInput(true);
    Tick();
    ASSERT_TRUE(Shown()) << c.name;
    c.fail();
    Tick();
    EXPECT_FALSE(Shown()) << c.name;
    EXPECT_FALSE(ImeOpen) << c.name;
    ExpectBlinkRestored();
  }
}

TEST_F(ImeCaretTest, WindowVanishingAtAnyQuery) {
  FocusField();
  JapaneseInput(true);
  Tick();
  const int perTick = fake::Ime.queries - 1;  // the first tick also set the blink time
  ASSERT_GT(perTick, 3);
  for (int n = 1; n <= perTick; ++n) {
    SetUp();
    FocusField();
    JapaneseInput(true);
    Tick();
    fake::Ime.vanishAt = fake::Ime.queries + n;
    Tick();
    Tick();  // at the latest the tick after notices
    EXPECT_FALSE(Shown()) << "gone at query " << n;
    EXPECT_FALSE(ImeOpen) << "gone at query " << n;
    ExpectBlinkRestored();
  }
}

TEST_F(ImeCaretTest, RestoreOnlyUndoesTheTracker) {
  RestoreCaretBlinkTime();
  EXPECT_TRUE(fake::Ime.blinkCalls.empty());
  FocusField();
  JapaneseInput(true);
  Tick();
  RestoreCaretBlinkTime();
  RestoreCaretBlinkTime();
  EXPECT_EQ(fake::Ime.blinkCalls, (std::vector<std::int32_t>{-1, kBlink}));
  ExpectBlinkRestored();
}

// A Control Panel refresh while the caret is held still reads back our
// "never blink"; the user's time must survive it, or exit would restore -1.
TEST_F(ImeCaretTest, ControlPanelReadWhileHeldKeepsTheUsersTime) {
  fake::Registry[L"Control Panel\\Desktop"] = {};
  FocusField();
  JapaneseInput(true);
  Tick();
  ASSERT_EQ(fake::CaretBlink, -1);
  ReadSystemMouseParams();
  EXPECT_EQ(CaretBlinkTime, kBlink);
  LeaveField();
  Tick();
  ExpectBlinkRestored();

  // A new time chosen meanwhile is taken, and held off again.
  Tick();
  fake::SetCaret(field_, 10, 20, 11, 36);
  Tick();
  fake::CaretBlink = 700;
  ReadSystemMouseParams();
  EXPECT_EQ(CaretBlinkTime, 700);
  Tick();
  EXPECT_EQ(fake::CaretBlink, -1);
  LeaveField();
  Tick();
  EXPECT_EQ(fake::CaretBlink, 700);
}

// The tracker's thread and the Control Panel refresh (main thread) both
// touch the blink time: here the refresh runs at every query the tracker
// makes outside the main thread's update, setting the blink time included
// (just before and just after it takes effect), the worst moments it could
// choose. The user's time must survive each of them.
TEST_F(ImeCaretTest, ControlPanelRefreshAtAnyMomentOfTheTickKeepsTheUsersTime) {
  fake::Registry[L"Control Panel\\Desktop"] = {};  // no stored rate to fall back on
  bool refreshing = false;
  int refreshes = 0;
  fake::Ime.onQuery = [&] {
    if (InUpdate || refreshing) return;
    refreshing = true;
    ReadSystemMouseParams();
    ++refreshes;
    refreshing = false;
  };
  FocusField();
  for (int round = 0; round < 3; ++round) {
    JapaneseInput(true);
    fake::SetCaret(field_, 10, 20, 11, 36);
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(fake::CaretBlink, -1) << "round " << round;
    LeaveField();
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(CaretBlinkTime, kBlink) << "round " << round;
    EXPECT_EQ(fake::CaretBlink, kBlink) << "round " << round;
  }
  EXPECT_GT(refreshes, 10);
  fake::Ime.onQuery = nullptr;
  RestoreCaretBlinkTime();
  ExpectBlinkRestored();
}

// A run that died holding the caret still (killed, or crashed where nothing
// could put it back) leaves "never blink" in force. The next start takes
// the user's time from the Control Panel's record and gives it back to the
// caret on the tracker's first tick.
TEST_F(ImeCaretTest, StartAfterARunDiedHoldingTheCaretGivesItsBlinkBack) {
  struct Case {
    const char* name;
    std::int32_t live;
    std::optional<std::wstring> stored;  // CursorBlinkRate; none = absent
    std::int32_t user;
  };
  const Case cases[] = {
      {"left at never, the user's 700 stored", -1, L"700", 700},
      {"the user chose never", -1, L"-1", -1},
      {"never and no record: nothing better known", -1, std::nullopt, -1},
      {"a live time is the user's", 450, L"700", 450},
  };
  for (const Case& c : cases) {
    SetUp();
    CaretBlinkTime = CaretBlinkNow = 0;  // a new process
    fake::CaretBlink = c.live;
    fake::Registry[L"Control Panel\\Desktop"] = {};
    if (c.stored) fake::Registry[L"Control Panel\\Desktop"][L"CursorBlinkRate"] = *c.stored;
    ReadSystemMouseParams();
    EXPECT_EQ(CaretBlinkTime, c.user) << c.name;
    Tick();  // no caret to cover
    EXPECT_EQ(fake::CaretBlink, c.user) << c.name;
    // Covered and uncovered again: back to the user's, not to "never".
    FocusField();
    JapaneseInput(true);
    Tick();
    LeaveField();
    Tick();
    EXPECT_EQ(fake::CaretBlink, c.user) << c.name;
  }
}

// An application too busy to answer within the query's time-out has not
// switched Japanese input off: the rectangle, its colour, the caret's blink
// and the cursor marks stay as they were until it answers again.
TEST_F(ImeCaretTest, BusyInputMethodKeepsThePreviousAnswer) {
  struct Case {
    const char* name;
    bool open;
  };
  for (const Case& c : {Case{"on", true}, Case{"off", false}}) {
    SetUp();
    Setting.ImeCaretNon = true;
    Setting.ImeMark = true;
    FocusField();
    fake::SetIme(field_, 0x19, c.open ? 1 : 0);
    Tick();
    ASSERT_TRUE(Shown()) << c.name;
    const TColor colour = Shown()->Color;
    EXPECT_EQ(colour, c.open ? kImeColor : kNonColor) << c.name;
    const std::size_t updates = Updates.size();
    fake::SetIme(field_, 0x19, c.open ? 1 : 0, false);
    for (int i = 0; i < 5; ++i) {
      Tick();
      EXPECT_EQ(ImeOpen, c.open) << c.name << " tick " << i;
      EXPECT_EQ(ImeMarkApplies(), c.open) << c.name << " tick " << i;
    }
    ASSERT_TRUE(Shown()) << c.name;
    EXPECT_EQ(Shown()->Color, colour) << c.name;
    EXPECT_EQ(Updates.size(), updates) << c.name << ": the window changed while the phase lasted";
    EXPECT_EQ(fake::Ime.blinkCalls, std::vector<std::int32_t>{-1}) << c.name;
    // Answering again, with the other state: followed at once.
    fake::SetIme(field_, 0x19, c.open ? 0 : 1);
    Tick();
    EXPECT_EQ(ImeOpen, !c.open) << c.name;
  }
}

TEST_F(ImeCaretTest, HiddenWindowIsSmallAndTransparent) {
  TImeCaretThread t;
  t.FLeft = 5;
  t.FTop = 6;
  t.FColor = kNonColor;
  EXPECT_EQ(ImeCaretWindowFor(t), (TImeCaretWindow{5, 6, 4, 12, 0, kNonColor}));
  t.FWidth = 4;
  t.FHeight = 16;
  EXPECT_EQ(ImeCaretWindowFor(t).Alpha, 0);  // the off phase
  t.FAlpha = 255;
  EXPECT_EQ(ImeCaretWindowFor(t), (TImeCaretWindow{5, 6, 4, 16, 255, kNonColor}));
}

// How long the tracker sleeps after a tick, from what the tick found: for
// ever with nothing to look for, a tick while a caret is there, the slow
// look without one once the notices have settled.
TEST_F(ImeCaretTest, SleepsByWhatTheTickFound) {
  struct Case {
    const char* Name;
    bool Caret, Mark, Paused, Field;
    std::uint32_t SinceNotice, Expected;
  };
  constexpr std::uint32_t kLongAgo = 60000;
  const Case cases[] = {
      {"both features off", false, false, false, true, 0, ImeCaretForever},
      {"locked session", true, true, true, true, kLongAgo, ImeCaretForever},
      {"caret highlight, caret in front", true, false, false, true, kLongAgo, ImeCaretTickMs},
      {"IME marks only, caret in front", false, true, false, true, kLongAgo, ImeCaretTickMs},
      {"no caret, just noticed", true, true, false, false, 100, ImeCaretTickMs},
      {"no caret, settled", true, true, false, false, kLongAgo, ImeCaretSlowLookMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    t_ = {};
    Setting.ImeCaret = c.Caret;
    Setting.ImeMark = c.Mark;
    ImeCaretPaused = c.Paused;
    LeaveField();
    if (c.Field) {
      FocusField();
      JapaneseInput(false);
    }
    Tick();
    EXPECT_EQ(ImeCaretSleepMs(t_, c.SinceNotice), c.Expected);
  }
  ImeCaretPaused = false;
}

}  // namespace
