// The cursor set against the in-memory platform: edge reversal, what
// HideCursor installs, handle ownership, variant selection, replacement files
// and the pointer's cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_cursor.h"
#include "fake_platform.h"
#include "hooks/hook_state.h"
#include "overlays/logic/cursor_set.h"
#include "variant_handles.h"

namespace {

constexpr std::int32_t kArrow = 32512, kIBeam = 32513, kHand = 32649;

class CursorSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    fake::ResetCursor();
    Setting = TACFSetting{};
    Setting.ImeMarkNSiz = 9;
    ResetCursorState();
    CurHidden = false;
  }
  void TearDown() override { Setting = TACFSetting{}; }

  const fake::CursorObject& Slot(std::int32_t id) { return fake::Cursors.slots.at(id); }
  const fake::CursorObject& Object(plat::CursorHandle h) { return fake::Cursors.live.at(h); }
};

// ---- Edge reversal ----------------------------------------------------------

struct Step {
  std::int32_t x, y, expected;
};

void Walk(TCursorSet& set, const std::vector<Step>& steps, const char* name) {
  for (const Step& s : steps) {
    set.ChangeCursor(s.x, s.y);
    EXPECT_EQ(CurRevStatus, s.expected) << name << " at (" << s.x << ", " << s.y << ")";
  }
}

TEST_F(CursorSetTest, EdgeReversalKeepsTheShownStatusInTheBand) {
  Setting.CursorReverse = true;
  Setting.CursorRevStaDot = 10;
  Setting.CursorRevRetDot = 5;
  TCursorSet set;
  // Right edge 1920: zone from 1909 (one dot earlier than Right - S), band 1905..1909.
  Walk(set,
       {{1800, 500, 0}, {1910, 500, 1}, {1909, 500, 1}, {1905, 500, 1}, {1904, 500, 0}, {1905, 500, 0},
        {1909, 500, 0}, {1910, 500, 1}, {1919, 500, 1}, {2500, 500, 1}},
       "right edge");
  // Bottom edge 1080 works the same on bit 1, independently of bit 0.
  Walk(set,
       {{100, 1000, 0}, {100, 1070, 2}, {100, 1065, 2}, {100, 1064, 0}, {100, 1068, 0}, {1919, 1079, 3},
        {1907, 1067, 3}, {1800, 1067, 2}},
       "bottom edge");

  Setting.CursorRevRetDot = 0;  // no band: the zone starts at Right - 1 - S
  Walk(set, {{1908, 500, 0}, {1909, 500, 1}, {1908, 500, 0}, {500, 1068, 0}, {500, 1069, 2}}, "R = 0");
}

TEST_F(CursorSetTest, LeftHandMirrorsEverywhereButTheLeftEdge) {
  Setting.CursorLeftHand = true;
  TCursorSet set;
  Walk(set, {{0, 0, 1}, {1919, 1079, 1}, {960, 540, 1}}, "reversal off");

  Setting.CursorReverse = true;
  Setting.CursorRevStaDot = 10;
  Setting.CursorRevRetDot = 5;
  Walk(set,
       {{500, 500, 1}, {16, 500, 1}, {13, 500, 1}, {11, 500, 1}, {10, 500, 0}, {0, 500, 0}, {11, 500, 0},
        {15, 500, 0}, {16, 500, 1}, {16, 1075, 3}},
       "reversal on");

  Setting.CursorLeftHand = false;
  Setting.CursorReverse = false;
  Walk(set, {{1919, 1079, 0}}, "both off");
}

TEST_F(CursorSetTest, EdgeReversalUsesTheNearestMonitor) {
  // A 1920x1080 monitor and a smaller 1280x1024 one to its right, a third above.
  fake::Cursors.monitors = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}, {0, -768, 1024, 0}};
  Setting.CursorReverse = true;
  Setting.CursorRevStaDot = 10;
  Setting.CursorRevRetDot = 0;
  TCursorSet set;
  Walk(set,
       {{1909, 500, 1},     // right edge of the first monitor, though the desktop goes on
        {2000, 1013, 2},    // bottom of the second monitor
        {500, 1013, 0},     // same height on the first is far from its bottom
        {2000, 1050, 2},    // below the second monitor: still the nearest
        {1013, -12, 1},     // right edge of the monitor above
        {1013, -11, 3},     // and its bottom edge
        {500, -10, 2}},     // its bottom edge touches the first monitor's top
       "monitors");
}

TEST_F(CursorSetTest, BigCursorUsesItsOwnPairAndRefreshOnlyOnChange) {
  Setting.CursorReverse = true;
  Setting.CursorRevStaDot = 10;
  BigCurRevStaDot = 40;
  TCursorSet set;
  set.ChangeCursor(1879, 10);
  EXPECT_EQ(CurRevStatus, 0);
  EXPECT_FALSE(CursorRefresh);  // nothing changed, nothing asked for

  BigCurOn = true;
  set.ChangeCursor(1879, 10);
  EXPECT_EQ(CurRevStatus, 1);
  EXPECT_TRUE(CursorRefresh);

  CursorRefresh = false;
  set.ChangeCursor(1900, 10);
  EXPECT_FALSE(CursorRefresh);
  EXPECT_TRUE(fake::Cursors.slots.empty());  // ChangeCursor installs nothing itself
}

// ---- Building the set --------------------------------------------------------

TEST_F(CursorSetTest, BuildOwnsEveryHandleAndFinalizationDestroysThem) {
  {
    TCursorSet set;
    set.CursorInitialization();
    EXPECT_EQ(set.VariantsBuilt(), 112);
    const std::size_t held = DistinctVariantHandles(set) + 14u + 2u;
    EXPECT_EQ(fake::Cursors.live.size(), held);
    EXPECT_EQ(Object(set.MarkCursorHandle()).what, L"resource MARK");
    EXPECT_EQ(Object(set.NoneCursorHandle()).what, L"resource NONE");
    for (int i = 0; i < CursorKindCount; ++i)
      EXPECT_EQ(Object(set.CopyHandle(i)).what, L"copy of std " + std::to_wstring(StdCursors[i].Id));

    set.CursorInitialization();  // rebuilt without finalizing first: nothing leaks
    EXPECT_EQ(fake::Cursors.live.size(), held);

    set.CursorFinalization();
    EXPECT_EQ(fake::Cursors.restores, 3);  // each build copies the defaults
    EXPECT_TRUE(fake::Cursors.live.empty());
    EXPECT_EQ(set.VariantsBuilt(), 0);
    EXPECT_EQ(set.MarkCursorHandle(), 0u);

    set.CursorInitialization();
  }
  EXPECT_TRUE(fake::Cursors.live.empty());  // the set's end frees what it still holds
  EXPECT_EQ(fake::Cursors.badDestroys, 0);
}

TEST_F(CursorSetTest, UnreadableCursorGetsNoVariantsAndIsSkippedOnInstall) {
  fake::Cursors.unreadable = {L"copy of std 32513"};  // the I-beam's picture
  TCursorSet set;
  set.CursorInitialization();
  EXPECT_NE(set.CopyHandle(5), 0u);
  EXPECT_EQ(set.VariantsBuilt(), 104);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(set.VariantHandle(s, 1, 5), 0u);

  CurRevStatus = 1;
  set.HideCursor(false);
  EXPECT_EQ(fake::Cursors.replaceCalls.size(), 13u);
  EXPECT_EQ(fake::Cursors.slots.count(kIBeam), 0u);
  EXPECT_EQ(fake::Cursors.badDestroys, 0);
}

TEST_F(CursorSetTest, VariantsTurnOnlyTheCursorsReversedByDefault) {
  Setting.ImeMarkNLst[0] = {L"あ", 3, 4};
  Setting.ImeMarkNLst[5] = {L" \u3000", 1, 1};  // blanks only: no mark
  Setting.ImeMarkNLst[13] = {L"A ", 0, 0};
  Setting.ImeMarkNSiz = 11;
  Setting.ImeMarkFlip = true;
  CursorFormHandle = 0x4242;
  for (bool revAll : {false, true}) {
    Setting.CursorRevAll = revAll;
    TCursorSet set;
    set.CursorInitialization();
    for (int i = 0; i < CursorKindCount; ++i) {
      const bool turns = revAll || StdCursors[i].ReversedByDefault;
      for (int s = 0; s < 4; ++s) {
        const auto& plain = Object(set.VariantHandle(s, 0, i));
        const auto& marked = Object(set.VariantHandle(s, 1, i));
        SCOPED_TRACE(testing::Message() << "index " << i << " status " << s << " revAll " << revAll);
        EXPECT_EQ(plain.request.Mirror, turns && (s & 1));
        EXPECT_EQ(plain.request.Flip, turns && (s & 2));
        EXPECT_EQ(plain.what, L"variant of copy of std " + std::to_wstring(StdCursors[i].Id));
        EXPECT_FALSE(plain.marked);
        EXPECT_EQ(marked.marked, i == 0 || i == 13);
        EXPECT_EQ(plain.request.MarkPoints, 11);
        EXPECT_TRUE(plain.request.MarkTurns);
        EXPECT_EQ(plain.request.Window, 0x4242u);
        // The same picture is made once: unturned statuses share the upright
        // handles, and a cursor without a mark shares its plain one.
        for (int v = 0; v < 2; ++v) {
          if (turns && s != 0)
            EXPECT_NE(set.VariantHandle(s, v, i), set.VariantHandle(0, v, i));
          else
            EXPECT_EQ(set.VariantHandle(s, v, i), set.VariantHandle(0, v, i));
        }
        EXPECT_EQ(set.VariantHandle(s, 1, i) == set.VariantHandle(s, 0, i), !marked.marked);
      }
    }
    const auto& r = Object(set.VariantHandle(3, 1, 0)).request;
    EXPECT_EQ(r.Mark, L"あ");
    EXPECT_EQ(r.MarkX, 3);
    EXPECT_EQ(r.MarkY, 4);
    EXPECT_EQ(Object(set.VariantHandle(0, 1, 13)).request.Mark, L"A ");  // drawn as stored
  }
  CursorFormHandle = 0;
}

// ---- Installing ----------------------------------------------------------------

TEST_F(CursorSetTest, HideCursorDecisionTableFirstMatchWins) {
  struct Case {
    const char* name;
    bool force, lost, startMark, wheelMark, wheelHide, imeMarkOn, imeOpen, preview;
    std::int32_t status;
    bool aHide;
    TCursorInstall install;
    bool hidden, imeMark;
  };
  using I = TCursorInstall;
  const Case cases[] = {
      {"forced defaults beat everything", 1, 0, 1, 1, 1, 1, 1, 0, 3, 1, I::Defaults, 0, 0},
      {"lost position", 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, I::Defaults, 0, 0},
      {"start mark beats hiding", 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, I::Mark, 0, 0},
      {"wheel mark", 0, 0, 0, 1, 0, 1, 1, 0, 2, 0, I::Mark, 0, 0},
      {"asked to hide", 0, 0, 0, 0, 0, 1, 1, 0, 3, 1, I::Blank, 1, 0},
      {"wheel hide is not a user hide", 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, I::Blank, 0, 0},
      {"normal status, no mark", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, I::Defaults, 0, 0},
      {"mark setting off", 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, I::Defaults, 0, 0},
      {"mark on, input closed", 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, I::Defaults, 0, 0},
      {"input open", 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, I::Variants, 0, 1},
      {"editor preview", 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, I::Variants, 0, 1},
      {"reversed", 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, I::Variants, 0, 0},
  };
  for (const Case& c : cases) {
    ForceSysCursor = c.force;
    CurPosLost = c.lost;
    WheelStartMark = c.startMark;
    WheelCursorMark = c.wheelMark;
    WheelCursorHide = c.wheelHide;
    Setting.ImeMark = c.imeMarkOn;
    ImeOpen = c.imeOpen;
    ImeMarkPreview = c.preview;
    CurRevStatus = c.status;
    const THideDecision d = DecideHideCursor(c.aHide);
    EXPECT_EQ(d.Install, c.install) << c.name;
    EXPECT_EQ(d.Hidden, c.hidden) << c.name;
    if (c.install == I::Variants) {
      EXPECT_EQ(d.ImeMark, c.imeMark) << c.name;
    }
  }
}

TEST_F(CursorSetTest, HideCursorInstallsFreshCopiesOfTheChosenSet) {
  Setting.ImeMarkNLst[0] = {L"あ", 0, 0};
  TCursorSet set;
  set.CursorInitialization();
  const std::size_t owned = fake::Cursors.live.size();

  set.HideCursor(true);
  EXPECT_TRUE(CurHidden);
  ASSERT_EQ(fake::Cursors.slots.size(), 14u);
  for (const auto& [id, o] : fake::Cursors.slots) EXPECT_EQ(o.what, L"copy of resource NONE") << id;

  WheelStartMark = true;
  set.HideCursor(true);
  EXPECT_FALSE(CurHidden);
  for (const auto& [id, o] : fake::Cursors.slots) EXPECT_EQ(o.what, L"copy of resource MARK") << id;
  WheelStartMark = false;

  CurRevStatus = 3;
  Setting.ImeMark = true;
  ImeOpen = true;
  set.HideCursor(false);
  EXPECT_TRUE(Slot(kArrow).request.Mirror && Slot(kArrow).request.Flip);
  EXPECT_TRUE(Slot(kArrow).marked);
  EXPECT_FALSE(Slot(kIBeam).request.Mirror);
  EXPECT_TRUE(Slot(kHand).request.Flip);

  ImeOpen = false;
  set.HideCursor(false);
  EXPECT_FALSE(Slot(kArrow).marked);
  EXPECT_TRUE(Slot(kArrow).request.Mirror);

  CurRevStatus = 0;
  const int restores = fake::Cursors.restores;
  set.HideCursor(false);
  EXPECT_EQ(fake::Cursors.restores, restores + 1);
  EXPECT_TRUE(fake::Cursors.slots.empty());

  // The set itself was never handed to the system.
  EXPECT_EQ(fake::Cursors.live.size(), owned);
  EXPECT_EQ(set.VariantsBuilt(), 112);
  EXPECT_EQ(fake::Cursors.badDestroys, 0);
}

TEST_F(CursorSetTest, RefusedReplacementDestroysTheFreshHandle) {
  TCursorSet set;
  set.CursorInitialization();
  const std::size_t owned = fake::Cursors.live.size();
  fake::Cursors.refusedIds = {kArrow, kHand};
  CurRevStatus = 1;
  set.HideCursor(false);
  EXPECT_EQ(fake::Cursors.replaceCalls.size(), 14u);
  EXPECT_EQ(fake::Cursors.slots.size(), 12u);
  EXPECT_EQ(fake::Cursors.live.size(), owned);  // the two refused copies are gone again
  EXPECT_EQ(fake::Cursors.badDestroys, 0);
}

// ---- Replacement cursor files ---------------------------------------------------

TEST_F(CursorSetTest, ReplacementFilesFollowTheNamingRule) {
  const std::wstring dir = L"C:\\カーソル\\";
  fake::AddCursorFile(dir + L"ime01.cur");
  fake::AddCursorFile(dir + L"ime02.ANI");
  fake::AddCursorFile(dir + L"ime03.txt");
  fake::AddFolder(dir + L"ime04.cur");
  fake::AddCursorFile(dir + L"ime06.bak");  // the search returns it first
  fake::AddCursorFile(dir + L"ime06.cur");
  fake::AddCursorFile(dir + L"ime14.Cur");
  fake::AddCursorFile(dir + L"other01.cur");
  Setting.ImeCursorChg = true;
  Setting.ImeCursorFile = dir + L"ime01.cur";
  Setting.ImeMarkNLst.fill({L"あ", 0, 0});

  TCursorSet set;
  set.CursorInitialization();
  ASSERT_EQ(fake::Cursors.searches.size(), 14u);
  EXPECT_EQ(fake::Cursors.searches[0], dir + L"ime01.*");
  EXPECT_EQ(fake::Cursors.searches[9], dir + L"ime10.*");
  const std::vector<std::wstring> expected = {dir + L"ime01.cur", dir + L"ime02.ANI", L"", L"", L"", L"",
                                              L"", L"", L"", L"", L"", L"", L"", dir + L"ime14.Cur"};
  for (int i = 0; i < CursorKindCount; ++i) EXPECT_EQ(set.ReplacementFile(i), expected[i]) << i;

  // Installed only while the IME mark applies, and only if the file is still there.
  CurRevStatus = 1;
  set.HideCursor(false);
  EXPECT_EQ(Slot(kArrow).what.rfind(L"copy of variant", 0), 0u);
  Setting.ImeMark = true;
  ImeOpen = true;
  set.HideCursor(false);
  EXPECT_EQ(Slot(kArrow).what, L"file " + dir + L"ime01.cur");
  EXPECT_EQ(Slot(kHand).what, L"file " + dir + L"ime14.Cur");
  EXPECT_EQ(Slot(32651).what, L"file " + dir + L"ime02.ANI");
  EXPECT_TRUE(Slot(32650).marked);  // no file for index 2: the marked variant
  fake::Files.erase(dir + L"ime01.cur");
  set.HideCursor(false);
  EXPECT_TRUE(Slot(kArrow).marked);
  EXPECT_EQ(Slot(kArrow).what.rfind(L"copy of variant", 0), 0u);
}

TEST_F(CursorSetTest, ReplacementFilesNeedAnExistingLongEnoughName) {
  struct Case {
    const wchar_t* file;
    bool chg;
    const wchar_t* firstPattern;  // nullptr: no search at all
  };
  fake::AddCursorFile(L"C:\\c\\a.cur");
  fake::AddCursorFile(L"C:\\c\\01.cur");
  fake::AddCursorFile(L"b01.cur");
  const Case cases[] = {
      {L"C:\\c\\a.cur", true, nullptr},      // five characters
      {L"C:\\c\\01.cur", true, L"C:\\c\\01.*"},  // exactly six: the base is the folder itself
      {L"b01.cur", true, L"b01.*"},          // no folder
      {L"C:\\c\\gone01.cur", true, nullptr},  // missing
      {L"C:\\c\\01.cur", false, nullptr},    // switched off
      {L"", true, nullptr},
  };
  for (const Case& c : cases) {
    fake::Cursors.searches.clear();
    Setting.ImeCursorChg = c.chg;
    Setting.ImeCursorFile = c.file;
    TCursorSet set;
    set.CursorInitialization();
    if (c.firstPattern) {
      ASSERT_EQ(fake::Cursors.searches.size(), 14u) << c.file;
      EXPECT_EQ(fake::Cursors.searches[0], c.firstPattern);
    } else {
      EXPECT_TRUE(fake::Cursors.searches.empty()) << c.file;
    }
  }
  Setting.ImeCursorChg = true;
  Setting.ImeCursorFile = L"C:\\c\\01.cur";
  TCursorSet set;
  set.CursorInitialization();
  EXPECT_EQ(set.ReplacementFile(0), L"C:\\c\\01.cur");
}

TEST(CursorNames, CursorFileExtensionsAndBlankMarks) {
  EXPECT_TRUE(IsCursorFileName(L"x.cur"));
  EXPECT_TRUE(IsCursorFileName(L"x.ANI"));
  EXPECT_FALSE(IsCursorFileName(L"x.cursor"));
  EXPECT_FALSE(IsCursorFileName(L"cur"));
  EXPECT_FALSE(IsCursorFileName(L"x.cur.bak"));
  EXPECT_TRUE(MarkIsBlank(L""));
  EXPECT_TRUE(MarkIsBlank(L" \u3000\t"));
  EXPECT_FALSE(MarkIsBlank(L" a"));
}

// ---- The pointer's cursor -----------------------------------------------------

TEST_F(CursorSetTest, CurrentCursorIsNormalisedOnlyWithSeveralMonitors) {
  const plat::CursorHandle arrow = fake::Cursors.shared[kArrow];
  const plat::CursorHandle hand = fake::Cursors.shared[kHand];
  struct Case {
    int monitors;
    plat::CursorHandle pointer, expected;
  };
  const Case cases[] = {
      {1, arrow, arrow}, {1, 0x777, 0x777}, {1, 0, 0},
      {2, arrow, 0x10003}, {2, hand, 0x1001F}, {2, 0x777, 0x777}, {2, 0, 0},
  };
  for (const Case& c : cases) {
    fake::Cursors.monitors.assign(static_cast<std::size_t>(c.monitors), plat::ScreenRect{0, 0, 800, 600});
    fake::Cursors.pointer = c.pointer;
    EXPECT_EQ(GetCurrentCursor(), c.expected) << c.monitors << " monitors, pointer " << c.pointer;
  }
  fake::Cursors.shared[kIBeam] = 0;  // a standard cursor the process could not load
  fake::Cursors.pointer = 0;
  EXPECT_EQ(GetCurrentCursor(), 0u);
}

TEST(CursorTable, StandardHandlesAreDistinctAndInTheStandardRange) {
  for (int i = 0; i < CursorKindCount; ++i) {
    EXPECT_GE(StdCursors[i].StdHandle, StdCursorHandleFirst);
    EXPECT_LE(StdCursors[i].StdHandle, StdCursorHandleLast);
    EXPECT_EQ(StdCursorIndexOfHandle(StdCursors[i].StdHandle), i);
  }
  EXPECT_EQ(StdCursorIndexOfHandle(0x10004), -1);
}

}  // namespace
