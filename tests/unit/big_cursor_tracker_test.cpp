// The cursor tracker against the in-memory platform: when an update runs,
// what it redraws, where the big cursor goes, when it shows, when the
// own-cursor window is engaged and when the cross lines show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_cursor.h"
#include "fake_input.h"
#include "fake_overlay.h"
#include "fake_platform.h"
#include "fake_window.h"
#include "hooks/hook_state.h"
#include "overlays/logic/big_cursor_set.h"
#include "overlays/logic/big_cursor_tracker.h"
#include "overlays/logic/cursor_table.h"
#include "platform/input_codes.h"
#include "settings/key_condition.h"

namespace {

constexpr plat::CursorHandle kArrow = 0x10003, kIBeam = 0x10005, kHand = 0x1001F, kAppCursor = 0x7A0123;
constexpr int kIBeamSlot = 5;

TCursorSet* Set = nullptr;

class TrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    fake::ResetCursor();
    fake::ResetWindows();
    fake::ResetInput();
    fake::ResetOverlay();
    Setting = TACFSetting{};
    Setting.BigCurAlphaValue = 200;
    Setting.CursorHideTime = 7;
    ResetHookEngine();
    BigCurSet = {};
    t_ = {};
    set_.CursorInitialization();
    Set = &set_;
    fake::Cursors.pointer = kArrow;
    desk_ = fake::AddWindow(L"Desk");
    fake::WindowUnderPointer = desk_;
  }
  void TearDown() override {
    Set = nullptr;
    BigCurSet = {};
    Setting = TACFSetting{};
  }

  // The user's side.
  void PointAt(std::int32_t x, std::int32_t y) { fake::Cursor = {x, y}; }
  void ShowPointerCursor(plat::CursorHandle h) { fake::Cursors.pointer = h; }
  // The loader's side: a numbered set with pictures in the given slots.
  void LoadSet(std::vector<int> slots, plat::Size size = {64, 48}) {
    BigCurSetReady = true;
    for (int s : slots) fake::Overlay.pictures[static_cast<std::size_t>(s)] = size;
  }
  void LoadSinglePicture(plat::Size size, plat::Point hot) {
    fake::Overlay.pictures[0] = size;
    Setting.BigCurHotPointX = hot.x;
    Setting.BigCurHotPointY = hot.y;
  }
  bool Tick() {
    PublishTrackerSetting();  // what the settings window's last change did
    return TrackerTick(t_, set_, [](TBigCursorTracker& t) { BigCursorUpdate(t, *Set); });
  }
  // A first update, so the cases below start from a settled tracker.
  void Settle() {
    ASSERT_TRUE(Tick());
    ASSERT_FALSE(Tick());
  }

  TCursorSet set_;
  TBigCursorTracker t_;
  plat::Wnd desk_ = 0;
};

// ---- Cursor code -----------------------------------------------------------

TEST_F(TrackerTest, CursorCodeByHandleAndSet) {
  struct Row {
    const char* name;
    bool setReady, gifMode, bigOn, stdDisp;
    plat::CursorHandle handle;
    int expected;
  } rows[] = {
      {"application cursor", true, false, true, false, kAppCursor, bcAppCursor},
      {"just past the range", true, false, true, false, 0x10021, bcAppCursor},
      {"single picture, I-beam", false, false, true, false, kIBeam, 0},
      {"single picture, no cursor", false, false, true, false, 0, 0},
      {"single picture, application cursor", false, false, true, false, kAppCursor, bcAppCursor},
      {"set, no cursor", true, false, true, false, 0, bcNoCursor},
      {"set, arrow", true, false, true, false, kArrow, 0},
      {"set, hand", true, false, true, false, kHand, 13},
      {"set, unknown handle of the range", true, false, true, false, 0x10004, 0},
      {"set without I-beam, standard shown", true, false, true, true, kIBeam, bcStdCursor},
      {"set without I-beam, arrow used", true, false, true, false, kIBeam, 0},
      {"set without I-beam, big cursor off", true, false, false, true, kIBeam, kIBeamSlot},
      {"GIF set: slots do not matter", true, true, true, true, kIBeam, kIBeamSlot},
  };
  for (const Row& r : rows) {
    SetUp();
    if (r.setReady) LoadSet({0, 13});
    BigCurGifMode = r.gifMode;
    BigCurOn = r.bigOn;
    Setting.BigCurStdCurDisp = r.stdDisp;
    t_.FNewCurHnd = r.handle;
    EXPECT_EQ(BigCursorIndex(t_), r.expected) << r.name;
  }
}

// ---- When an update runs and what it redraws --------------------------------

TEST_F(TrackerTest, UpdatesOnlyWhenAWatchedValueChanged) {
  BigCurOn = true;
  LoadSinglePicture({40, 40}, {10, 10});
  PointAt(100, 100);
  Settle();
  ASSERT_EQ(fake::Overlay.drawings.size(), 1u);
  EXPECT_EQ(fake::Overlay.bigOrigin, (plat::Point{90, 90}));

  // Mere movement moves the window and draws nothing.
  PointAt(130, 120);
  EXPECT_TRUE(Tick());
  EXPECT_EQ(fake::Overlay.drawings.size(), 1u);
  EXPECT_EQ(fake::Overlay.bigOrigin, (plat::Point{120, 110}));
  EXPECT_FALSE(Tick());

  struct Change {
    const char* name;
    void (*apply)();
    bool redraws;
  } changes[] = {
      {"pointer cursor", [] { fake::Cursors.pointer = kIBeam; }, true},
      {"refresh request", [] { CursorRefresh = true; }, true},
      {"Japanese input", [] { ImeOpen = true; }, true},
      {"mark preview ends", [] { ImeOpen = false; }, true},
      {"cross-line toggle", [] { CrossLineToggle = true; }, false},
      {"cursor hidden elsewhere", [] { CurHidden = !CurHidden; }, false},
  };
  for (const Change& c : changes) {
    const std::size_t before = fake::Overlay.drawings.size();
    c.apply();
    EXPECT_TRUE(Tick()) << c.name;
    EXPECT_EQ(fake::Overlay.drawings.size() - before, c.redraws ? 1u : 0u) << c.name;
    EXPECT_FALSE(CursorRefresh) << c.name;
    EXPECT_FALSE(Tick()) << c.name << ": settled again";
  }
}

TEST_F(TrackerTest, TheMarkIsDrawnWhileJapaneseInputIsOpen) {
  BigCurOn = true;
  LoadSet({0, 1});
  Setting.ImeMark = true;
  Setting.ImeMarkBLst[0] = {L"あ", 3, 4};
  Setting.ImeMarkBSiz = 12;
  PointAt(10, 10);
  Settle();
  ImeOpen = true;
  EXPECT_TRUE(Tick());
  // The editor's preview takes over: the same mark, nothing to redraw.
  ImeOpen = false;
  ImeMarkPreview = true;
  EXPECT_FALSE(Tick());
  ImeMarkPreview = false;
  EXPECT_TRUE(Tick());
  ASSERT_EQ(fake::Overlay.drawings.size(), 3u);
  EXPECT_EQ(fake::Overlay.drawings[0].mark, L"");
  EXPECT_EQ(fake::Overlay.drawings[1].mark, L"あ");
  EXPECT_EQ(fake::Overlay.drawings[2].mark, L"");
}

// The caret highlight alone also follows the input method: with the marks
// off, the big cursor carries none.
TEST_F(TrackerTest, NoMarkWithTheMarksOff) {
  BigCurOn = true;
  LoadSet({0, 1});
  Setting.ImeMark = false;
  Setting.ImeCaret = true;
  Setting.ImeMarkBLst[0] = {L"あ", 3, 4};
  PointAt(10, 10);
  Settle();
  ImeOpen = true;
  Tick();
  ImeOpen = false;
  ImeMarkPreview = true;
  Tick();
  // Drawn at the first update and again when the input method opened.
  ASSERT_EQ(fake::Overlay.drawings.size(), 2u);
  for (const auto& d : fake::Overlay.drawings) EXPECT_EQ(d.mark, L"");
}

// ---- Where the picture goes -------------------------------------------------

TEST_F(TrackerTest, PlacingKeepsTheHotSpotAtThePointer) {
  const plat::Size w{40, 30};
  const plat::Point at{500, 400}, hot{6, 4};
  struct Row {
    std::int32_t status;
    bool gif;
    plat::Point origin;
  } rows[] = {
      {0, false, {494, 396}}, {1, false, {466, 396}}, {2, false, {494, 374}},
      {3, false, {466, 374}}, {3, true, {494, 396}},  // GIF files are their own turned pictures
  };
  for (const Row& r : rows)
    EXPECT_EQ(BigCursorOrigin(r.status, at, hot, w, r.gif), r.origin) << "status " << r.status << " gif " << r.gif;
}

TEST_F(TrackerTest, MarkPositionFollowsTheTurn) {
  const plat::Size pic{50, 40}, text{8, 10};
  const plat::Point m{3, 5};
  struct Row {
    std::int32_t status;
    bool rotate;
    plat::Point origin;
  } rows[] = {
      {0, false, {3, 5}},   {0, true, {3, 5}},   {1, false, {39, 5}}, {1, true, {39, 5}},
      {2, false, {3, 25}},  {2, true, {5, 27}},  {3, false, {39, 25}}, {3, true, {37, 27}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(BigCursorMarkOrigin(r.status, r.rotate, pic, m, text), r.origin)
        << "status " << r.status << " rotate " << r.rotate;
}

TEST_F(TrackerTest, ReversedPictureAtTheCornerTurnsAndStaysOnTheHotSpot) {
  BigCurOn = true;
  LoadSet({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {40, 30});
  BigCurHotPoint[0] = {6, 4};
  Setting.CursorReverse = true;
  Setting.CursorRevStaDot = 10;
  Setting.BigCurRevRotate = true;
  fake::Cursors.monitors = {{0, 0, 1000, 800}};
  PointAt(500, 400);
  Settle();  // the first drawing gives the reversal its distance: the picture's size
  PointAt(995, 795);
  Tick();
  ASSERT_EQ(CurRevStatus, 3);
  EXPECT_EQ(fake::Overlay.drawings.back(), (fake::Drawing{0, 3, true, L""}));
  EXPECT_EQ(fake::Overlay.bigSize, (plat::Size{30, 40}));  // turned: width and height swapped
  EXPECT_EQ(fake::Overlay.bigOrigin, (plat::Point{995 + 6 - 30, 795 + 4 - 40}));
  EXPECT_EQ(BigCurRevStaDot.load(), 40);

  // The I-beam is not reversed by default: drawn upright, unless all turn.
  ShowPointerCursor(kIBeam);
  Tick();
  EXPECT_EQ(fake::Overlay.drawings.back().status, 0);
  Setting.CursorRevAll = true;
  CursorRefresh = true;
  Tick();
  EXPECT_EQ(fake::Overlay.drawings.back(), (fake::Drawing{kIBeamSlot, 3, true, L""}));
}

// ---- Visibility and the own-cursor window -------------------------------------

TEST_F(TrackerTest, VisibilityAndEngagingByCursorAndSetting) {
  struct Row {
    const char* name;
    plat::CursorHandle handle;
    std::int32_t orgCur;
    bool autoHidden;
    std::uint8_t alpha;
    bool blank;  // the blank set is in force
    int engagedWidth;  // 0 = not engaged
    bool firstSetPending = false;  // the window's first picture set is still being built
  } rows[] = {
      {"arrow", kArrow, 0, false, 200, true, 0},
      {"no picture for the I-beam: standard shows", kIBeam, 0, false, 1, false, 0},
      {"application cursor, its own only", kAppCursor, 0, false, 1, true, 0},
      {"application cursor, Type1", kAppCursor, 1, false, 200, true, 1920},
      {"application cursor, Type2", kAppCursor, 2, false, 200, true, 3},
      {"application cursor, both", kAppCursor, 3, false, 200, true, 0},
      {"idle-hidden", kArrow, 3, true, 1, true, 0},
      {"first set still building: standard shows, nothing drawn", kArrow, 0, false, 1, false, 0, true},
      {"first set still building, application cursor", kAppCursor, 1, false, 1, false, 0, true},
  };
  for (const Row& r : rows) {
    SetUp();
    BigCurOn = true;
    LoadSet({0, 13});
    Setting.BigCurStdCurDisp = true;
    Setting.BigCurOrgCur = r.orgCur;
    BigCurFirstSetPending = r.firstSetPending;
    fake::Desktop = {0, 0, 1920, 1080};
    ShowPointerCursor(r.handle);
    PointAt(300, 200);
    Tick();
    CursorAutoHidden = r.autoHidden;
    CursorRefresh = true;
    Tick();
    EXPECT_EQ(fake::Overlay.bigAlpha, r.alpha) << r.name;
    EXPECT_EQ(CurHidden.load(), r.blank) << r.name;
    if (r.engagedWidth == 0) {
      EXPECT_TRUE(fake::Engagements.empty()) << r.name;
    } else {
      ASSERT_FALSE(fake::Engagements.empty()) << r.name;
      EXPECT_EQ(fake::Engagements.back().width, r.engagedWidth) << r.name;
      EXPECT_EQ(fake::CursorAlpha, plat::cwCover) << r.name;
    }
    if (r.firstSetPending) EXPECT_TRUE(fake::Overlay.drawings.empty()) << r.name;
    BigCurFirstSetPending = false;
  }
}

TEST_F(TrackerTest, OwnCursorWindowEngagedByHidingOnlyOverApplicationCursors) {
  Setting.OrgCursorHide = true;
  PointAt(50, 60);
  ShowPointerCursor(kAppCursor);
  Settle();
  EXPECT_TRUE(fake::Engagements.empty());
  CursorKeyHidden = true;
  CursorRefresh = true;
  Tick();
  ASSERT_EQ(fake::Engagements.size(), 1u);
  EXPECT_EQ(fake::Engagements[0], (fake::Engagement{49, 59, 3, 3}));

  // Its other roles are the hooks' and timers': the update never takes it from them.
  fake::Engagements.clear();
  for (std::uint8_t role : {plat::cwAnchor, plat::cwCleaning}) {
    fake::CursorAlpha = role;
    CursorRefresh = true;
    Tick();
    EXPECT_TRUE(fake::Engagements.empty()) << int(role);
    EXPECT_EQ(fake::CursorAlpha, role);
  }
}

TEST_F(TrackerTest, BigCursorGivesWayOverShellWindows) {
  struct Row {
    const wchar_t* cls;
    const wchar_t* parent;  // nullptr = top level
    bool hideOverShell;
    bool suppressed;
  } rows[] = {
      {L"Windows.UI.Core.CoreWindow", nullptr, false, true},
      {L"Windows.UI.Core.CoreWindow", L"Other", false, false},
      {L"TaskListThumbnailWnd", L"Other", false, true},
      {L"ToolbarWindow32", L"Shell_TrayWnd", false, false},
      {L"ToolbarWindow32", L"Shell_TrayWnd", true, true},
      {L"#32768", nullptr, true, true},
      {L"Shell_InputSwitchDismissOverlay", nullptr, true, true},
      {L"Button", L"TrayInputIndicatorWClass", true, true},
      {L"Edit", L"Notepad", true, false},
  };
  for (const Row& r : rows) {
    SetUp();
    BigCurOn = true;
    LoadSinglePicture({32, 32}, {0, 0});
    Setting.BigCurHide = r.hideOverShell;
    const plat::Wnd parent = r.parent ? fake::AddWindow(r.parent) : 0;
    fake::WindowUnderPointer = fake::AddWindow(r.cls, L"", parent);
    PointAt(10, 10);
    Tick();
    const std::string name = std::string(r.cls[0] == L'#' ? "menu" : "row") + " hide=" + (r.hideOverShell ? "1" : "0");
    EXPECT_EQ(fake::Overlay.bigAlpha, r.suppressed ? 1 : 200) << name;
    EXPECT_EQ(CurHidden.load(), !r.suppressed) << name;  // suppressed: the normal cursors show
    EXPECT_EQ(fake::Overlay.drawings.empty(), r.suppressed) << name;
  }
}

// The window under the pointer is judged once while the pointer stays over
// it, and again as soon as the pointer is over another one: onto a taskbar
// button the big cursor gives way at the next tick, and back it returns.
TEST_F(TrackerTest, BigCursorJudgesEachNewWindowUnderThePointerAtOnce) {
  BigCurOn = true;
  LoadSinglePicture({32, 32}, {0, 0});
  Setting.BigCurHide = true;
  const plat::Wnd plain = fake::AddWindow(L"Edit", L"", fake::AddWindow(L"Notepad"));
  const plat::Wnd button = fake::AddWindow(L"ToolbarWindow32", L"", fake::AddWindow(L"Shell_TrayWnd"));
  struct Step {
    plat::Wnd under;
    bool suppressed;
  } steps[] = {{plain, false}, {plain, false}, {button, true}, {button, true}, {plain, false}, {button, true}};
  int x = 10;
  for (const Step& s : steps) {
    fake::WindowUnderPointer = s.under;
    PointAt(x += 7, 10);
    Tick();
    EXPECT_EQ(fake::Overlay.bigAlpha, s.suppressed ? 1 : 200) << "at x=" << x;
    EXPECT_EQ(CurHidden.load(), !s.suppressed) << "at x=" << x;
  }
}

// Where the normal cursors show instead of the big one (over the taskbar,
// or a standard cursor the set has no picture for), moving the pointer must
// not install them again: each install is 14 system calls on the main thread.
TEST_F(TrackerTest, NormalCursorsInsteadOfTheBigOneAreInstalledOnlyOnChange) {
  struct Row {
    const char* name;
    bool overTaskbar;  // else: an I-beam the set has no picture for
    bool leftHand;     // the mirrored variants rather than the defaults
  } rows[] = {
      {"taskbar, defaults", true, false},
      {"taskbar, mirrored variants", true, true},
      {"no picture, defaults", false, false},
      {"no picture, mirrored variants", false, true},
  };
  const auto installs = [] { return fake::Cursors.restores + static_cast<int>(fake::Cursors.replaceCalls.size()); };
  for (const Row& r : rows) {
    // The last row's set goes while the fake still knows its handles: the
    // fake hands the same numbers out again after its reset.
    set_.CursorFinalization();
    SetUp();
    BigCurOn = true;
    Setting.CursorLeftHand = r.leftHand;
    if (r.overTaskbar) {
      LoadSinglePicture({32, 32}, {0, 0});
      Setting.BigCurHide = true;
      fake::WindowUnderPointer = fake::AddWindow(L"ToolbarWindow32", L"", fake::AddWindow(L"Shell_TrayWnd"));
    } else {
      LoadSet({0, 13});
      Setting.BigCurStdCurDisp = true;
      ShowPointerCursor(kIBeam);
    }
    PointAt(100, 100);
    Tick();
    ASSERT_EQ(fake::Overlay.bigAlpha, 1) << r.name;
    ASSERT_FALSE(CurHidden) << r.name;
    const int first = installs();
    ASSERT_GT(first, 0) << r.name;
    for (int x = 101; x <= 110; ++x) {
      PointAt(x, 100);
      EXPECT_TRUE(Tick()) << r.name;
    }
    EXPECT_EQ(installs(), first) << r.name << ": installed again while only the position changed";
    // A change of what they depend on installs them once more.
    CursorAutoHidden = true;
    CursorRefresh = true;
    Tick();
    EXPECT_GT(installs(), first) << r.name;
    if (!r.overTaskbar) EXPECT_TRUE(CurHidden) << r.name;
  }
}

// A hook may ask for another look while an update is under way (the main
// thread runs its hooks whenever it waits in a window call): that request is
// answered by the next tick, not wiped out with the one being answered.
TEST_F(TrackerTest, ARequestRaisedDuringTheUpdateIsKept) {
  Setting.CursorCrossLine = kcShiftHeld;
  PointAt(5, 5);
  Settle();
  CursorRefresh = true;
  PublishTrackerSetting();
  const bool ran = TrackerTick(t_, set_, [](TBigCursorTracker& t) {
    BigCursorUpdate(t, *Set);
    // Shift goes down meanwhile; the keyboard hook asks for the lines.
    fake::KeyStates[codes::VkShift] = fake::kHeld;
    CursorRefresh = true;
  });
  ASSERT_TRUE(ran);
  EXPECT_FALSE(fake::Overlay.crossShown);
  EXPECT_TRUE(Tick()) << "the request raised during the update was lost";
  EXPECT_TRUE(fake::Overlay.crossShown);
  EXPECT_FALSE(Tick());
}

TEST_F(TrackerTest, BigCursorOffPutsTheNormalCursorsBack) {
  BigCurOn = true;
  LoadSinglePicture({32, 32}, {0, 0});
  PointAt(10, 10);
  Settle();
  ASSERT_TRUE(CurHidden);
  const int raisesBefore = fake::Overlay.bigRaises;
  BigCurOn = false;
  CursorRefresh = true;
  Tick();
  EXPECT_EQ(fake::Overlay.bigAlpha, 0);
  EXPECT_FALSE(CurHidden);
  EXPECT_EQ(fake::Overlay.bigRaises, raisesBefore);

  // Idle hiding still works with the big cursor off.
  CursorAutoHidden = true;
  CursorRefresh = true;
  Tick();
  EXPECT_TRUE(CurHidden);
  // Moving ends it and restarts the countdown.
  fake::Timers[plat::MainTimer::CursorHide].tag = 0;
  PointAt(11, 10);
  Tick();
  EXPECT_FALSE(CursorAutoHidden);
  EXPECT_FALSE(CurHidden);
  EXPECT_EQ(fake::Timers[plat::MainTimer::CursorHide].tag, 7);
}

TEST_F(TrackerTest, RaisedEveryNthUpdate) {
  BigCurOn = true;
  LoadSinglePicture({32, 32}, {0, 0});
  for (std::int32_t every : {0, 3}) {
    Setting.BigCurTopMost = every;
    t_ = {};
    fake::Overlay.bigRaises = 0;
    for (int x = 1; x <= 7; ++x) {
      PointAt(x, 0);
      Tick();
    }
    EXPECT_EQ(fake::Overlay.bigRaises, every == 0 ? 0 : 2) << every;
  }
}

// ---- Cross lines -------------------------------------------------------------

TEST_F(TrackerTest, CrossLinesByConditionHiddenWithTheCursor) {
  using namespace codes;
  struct Row {
    const char* name;
    std::int32_t condition;
    std::uint32_t vk;
    std::int16_t state;
    bool toggle, appCursorEngaged, keyHidden;
    bool shown;
  } rows[] = {
      {"never", kcNone, VkCapital, fake::kLamp, false, false, false, false},
      {"CapsLock lamp", kcCapsLock, VkCapital, fake::kLamp, false, false, false, true},
      {"CapsLock held, lamp off", kcCapsLock, VkCapital, fake::kHeld, false, false, false, false},
      {"ScrollLock lamp", kcScrollLock, VkScroll, fake::kLamp, false, false, false, true},
      {"NumLock lamp", kcNumLock, VkNumLock, fake::kLamp, false, false, false, true},
      {"Shift held", kcShiftHeld, VkShift, fake::kHeld, false, false, false, true},
      {"Shift lamp only", kcShiftHeld, VkShift, fake::kLamp, false, false, false, false},
      {"Ctrl held", kcCtrlHeld, VkControl, fake::kHeld, false, false, false, true},
      {"toggled", kcShiftTwice, 0, 0, true, false, false, true},
      {"toggled, own-cursor window engaged", kcShiftTwice, 0, 0, true, true, false, false},
      {"lamp, own-cursor window engaged", kcCapsLock, VkCapital, fake::kLamp, false, true, false, true},
      {"lamp, cursor hidden by a key", kcCapsLock, VkCapital, fake::kLamp, false, false, true, false},
  };
  for (const Row& r : rows) {
    SetUp();
    Setting.CursorCrossLine = r.condition;
    if (r.vk) fake::KeyStates[r.vk] = r.state;
    CrossLineToggle = r.toggle;
    if (r.appCursorEngaged) {
      BigCurOn = true;
      LoadSinglePicture({32, 32}, {0, 0});
      Setting.BigCurOrgCur = 2;
      ShowPointerCursor(kAppCursor);
    }
    PointAt(640, 480);
    Tick();
    CursorKeyHidden = r.keyHidden;  // after the move, which would end it
    CursorRefresh = true;
    Tick();
    EXPECT_EQ(fake::Overlay.crossShown, r.shown) << r.name;
    if (r.shown) EXPECT_EQ(fake::Overlay.crossAt, (plat::Point{640, 480})) << r.name;
  }
}

TEST_F(TrackerTest, ReleasingShiftHidesTheLinesAtTheNextUpdate) {
  Setting.CursorCrossLine = kcShiftHeld;
  PointAt(5, 5);
  Settle();
  fake::KeyStates[codes::VkShift] = fake::kHeld;
  CursorRefresh = true;  // the keyboard hook asks for it
  Tick();
  EXPECT_TRUE(fake::Overlay.crossShown);
  fake::KeyStates[codes::VkShift] = 0;
  CursorRefresh = true;
  Tick();
  EXPECT_FALSE(fake::Overlay.crossShown);
}

// ---- An unreadable pointer position ---------------------------------------------

TEST_F(TrackerTest, LostPositionRestoresTheDefaultsOnceAndRecovers) {
  BigCurOn = true;
  LoadSinglePicture({32, 32}, {0, 0});
  PointAt(10, 10);
  Settle();
  ASSERT_TRUE(CurHidden);
  const int restores = fake::Cursors.restores;
  const std::size_t drawings = fake::Overlay.drawings.size();

  fake::Overlay.positionReadable = false;
  EXPECT_FALSE(Tick());
  EXPECT_FALSE(Tick());
  EXPECT_TRUE(CurPosLost);
  EXPECT_EQ(fake::Cursors.restores, restores + 1);
  EXPECT_FALSE(CurHidden);

  fake::Overlay.positionReadable = true;
  EXPECT_TRUE(Tick());  // same position, yet a full update
  EXPECT_FALSE(CurPosLost);
  EXPECT_TRUE(CurHidden);
  EXPECT_EQ(fake::Overlay.drawings.size(), drawings + 1);
}

// ---- The tick's rate --------------------------------------------------------------

// Ticks begin every interval, whatever their work took: a wait counted from
// the work's end would stretch the rate by the update's time.
TEST(TrackerTickWait, TicksBeginEveryIntervalWhateverTheWorkTook) {
  struct Case {
    double elapsed;
    std::int32_t interval;
    std::uint32_t wait;
  } const cases[] = {
      {0, 10, 10},     {3.5, 10, 7},  {9.9, 10, 1},       {10, 10, 0},     {25, 10, 0},  // overdue: at once
      {0, 5, 10},      {4, 5, 6},     {0, 2000, 1000},    {400, 2000, 600},              // taken as 10..1000
      {-3, 10, 10},                                                                      // the clock went back
  };
  for (const Case& c : cases)
    EXPECT_EQ(TickWait(c.elapsed, c.interval), c.wait) << "after " << c.elapsed << " ms of " << c.interval;
}

}  // namespace
