#include <gtest/gtest.h>

#include "fake_platform.h"
#include "fake_window.h"
#include "hooks/hook_state.h"
#include "hooks/input_ring.h"
#include "hooks/scroll_delivery.h"
#include "hooks/wheel_machine.h"
#include "ring_items.h"
#include "settings/settings_file.h"

namespace {

constexpr std::uint32_t WM_MOUSEWHEEL_ = 0x020A, WM_MOUSEHWHEEL_ = 0x020E, WM_HSCROLL_ = 0x0114,
                        WM_VSCROLL_ = 0x0115;

class ScrollDelivery : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::ResetWindows();
    Setting = DefaultSetting();
    QueueWriteIndex = QueueReadIndex = 0;
    WheelState = wsWheel;
    WheelAccH = WheelAccV = 0;
    ScrollMethodV = ScrollMethodH = 0;
    TargetWnd = VScrollBarWnd = HScrollBarWnd = 0;
    TargetIsDirectUI = false;
    WheelScrollLines = 3;
    WheelScrollChars = 2;
  }
  std::vector<TInputQueueItem> Ring() const { return PendingRingItems(); }
  // Moves the pointer from the anchor by (dx, dy) in one event.
  void Move(int dx, int dy) { WheelScrollStep({fake::Cursor.x + dx, fake::Cursor.y + dy}); }
};

TEST(DiscNameMatches, ExactAndFuzzy) {
  struct Case { int mode; const wchar_t* name; const wchar_t* text; bool match; };
  const Case cases[] = {
      {0, L"Edit", L"Edit", true},          {0, L"Edit", L"edit", false},
      {0, L"Edit", L"RichEdit20W", false},  {1, L"edit", L"RichEdit20W", true},
      {3, L"NOTE", L"- Notepad", true},     {2, L"- Notepad", L"- Notepad", true},
      {1, L"\u00E9", L"\u00C9", false},     // only ASCII letters fold
      {1, L"", L"anything", false},         {4, L"Edit", L"Edit", false},
      {-1, L"Edit", L"Edit", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DiscNameMatches(c.mode, c.name, c.text), c.match) << c.mode << " " << testing::PrintToString(std::wstring(c.name));
}

TEST_F(ScrollDelivery, ResolveTakesTheInnermostMatchAndTheFirstEntry) {
  const plat::Wnd top = fake::AddWindow(L"MainFrame", L"My Editor");
  const plat::Wnd mid = fake::AddWindow(L"Pane", L"", top);
  const plat::Wnd leaf = fake::AddWindow(L"RichEdit20W", L"", mid);
  fake::WindowUnderPointer = leaf;
  fake::CursorAlpha = 2;
  Setting.WheelMethodV = 0;
  Setting.WheelMethodH = 0;
  auto& list = Setting.WheelAppList;
  struct Case { const char* name; std::vector<TACFAppList> entries; int v, h; };
  const Case cases[] = {
      {"only the placeholder", {}, 0, 0},
      {"parent match", {{L"a", 2, L"My Editor", 1, 2}}, 1, 2},
      {"inner window wins over an earlier entry for the parent",
       {{L"a", 0, L"MainFrame", 2, 2}, {L"b", 1, L"richedit", 1, 0}}, 1, 0},
      {"first matching entry for the window", {{L"a", 1, L"EDIT", 2, 1}, {L"b", 0, L"RichEdit20W", 1, 1}}, 2, 1},
      {"exact needs the case", {{L"a", 0, L"richedit20w", 1, 1}}, 0, 0},
      {"mode 4 never matches", {{L"a", 4, L"RichEdit20W", 1, 1}}, 0, 0},
      {"an unmatched caption leaves the defaults", {{L"a", 3, L"nothing", 1, 1}}, 0, 0},
      {"methods outside the range clamp to none", {{L"a", 0, L"Pane", 7, -1}}, 2, 2},
  };
  for (const Case& c : cases) {
    list.assign(1, TACFAppList{});
    list.insert(list.end(), c.entries.begin(), c.entries.end());
    ResolveScrollMethod(5, 5);
    EXPECT_EQ(ScrollMethodV, c.v) << c.name;
    EXPECT_EQ(ScrollMethodH, c.h) << c.name;
  }
  EXPECT_EQ(fake::CursorAlpha, 0);  // released before looking at the point

  Setting.WheelMethodV = 9;  // defaults clamp too
  list.assign(1, TACFAppList{});
  fake::WindowUnderPointer = 0;
  ResolveScrollMethod(5, 5);
  EXPECT_EQ(ScrollMethodV, 2);
}

// A name picked from a window or typed into the entry dialog is stored with
// TAB, CR and LF as blanks; the window's own text still holds them.
TEST_F(ScrollDelivery, TextsWithTabsAndLineBreaksMatchTheirStoredNames) {
  const plat::Wnd w = fake::AddWindow(L"Odd\tClass", L"Report\t2024\r\nDraft - Viewer");
  fake::WindowUnderPointer = w;
  Setting.WheelMethodV = Setting.WheelMethodH = 0;
  struct Case { const char* what; TACFAppList entry; int v; };
  const Case cases[] = {
      {"caption, exact", {L"a", 2, L"Report 2024  Draft - Viewer", 1, 1}, 1},
      {"caption, partial across the TAB", {L"a", 3, L"REPORT 2024", 1, 1}, 1},
      {"caption, partial across the line break", {L"a", 3, L"2024  draft", 1, 1}, 1},
      {"class, exact", {L"a", 0, L"Odd Class", 1, 1}, 1},
      {"a blank is no TAB the other way round", {L"a", 2, L"Report 2024 Draft - Viewer", 1, 1}, 0},
  };
  for (const Case& c : cases) {
    Setting.WheelAppList = {TACFAppList{}, c.entry};
    ResolveScrollMethod(5, 5);
    EXPECT_EQ(ScrollMethodV, c.v) << c.what;
  }
}

TEST_F(ScrollDelivery, TargetAndScrollBarsInFillOrder) {
  const plat::Wnd frame = fake::AddWindow(L"Frame");
  const plat::Wnd target = fake::AddWindow(L"DirectUIHWND", L"", frame);
  const plat::Wnd bar1 = fake::AddWindow(L"ScrollBar", L"", target);
  const plat::Wnd other = fake::AddWindow(L"Button", L"", target);
  const plat::Wnd bar2 = fake::AddWindow(L"nuiscrollbar", L"", other);
  fake::AddWindow(L"ScrollBar", L"", target);  // a third is ignored
  fake::WindowUnderPointer = target;
  DetermineScrollTarget();
  EXPECT_EQ(TargetWnd, target);
  EXPECT_TRUE(TargetIsDirectUI);
  EXPECT_EQ(HScrollBarWnd, bar1);  // DirectUI: horizontal first
  EXPECT_EQ(VScrollBarWnd, bar2);
  EXPECT_EQ(WheelState, wsWheel);

  fake::Windows[target].cls = L"Plain";
  DetermineScrollTarget();
  EXPECT_FALSE(TargetIsDirectUI);
  EXPECT_EQ(VScrollBarWnd, bar1);
  EXPECT_EQ(HScrollBarWnd, bar2);
  EXPECT_TRUE(Ring().empty());
}

TEST_F(ScrollDelivery, ScrollLikeWindowsAndFailuresGiveTheClickBack) {
  struct Case { const char* name; std::wstring targetClass, parentClass; bool enumFails, noWindow; };
  const Case cases[] = {
      {"target class", L"TScrollBox", L"Frame", false, false},
      {"ancestor class", L"Edit", L"ScrollViewer", false, false},
      {"enumeration fails", L"Edit", L"Frame", true, false},
      {"no window", L"Edit", L"Frame", false, true},
  };
  for (const Case& c : cases) {
    SetUp();
    const plat::Wnd parent = fake::AddWindow(c.parentClass);
    fake::WindowUnderPointer = c.noWindow ? 0 : fake::AddWindow(c.targetClass, L"", parent);
    fake::EnumFails = c.enumFails;
    WheelAppMessage(APP_WHEEL, WHEEL_ENTER);  // the entry determines the target
    EXPECT_EQ(WheelState, wsPassThrough) << c.name;
    EXPECT_EQ(Ring(), (std::vector<TInputQueueItem>{{qkWheelPress, 0}, {qkWheelClick, 1}})) << c.name;
  }
}

TEST_F(ScrollDelivery, StepsTruncateAndRemaindersDrop) {
  fake::Cursor = {500, 500};
  TargetWnd = fake::AddWindow(L"Target");
  Setting.WheelVertical = 10;
  Move(0, -25);  // 25 up: two notches, 5 dropped
  EXPECT_EQ(Ring(), (std::vector<TInputQueueItem>{{qkWheel, 240}}));
  EXPECT_EQ(WheelAccV, 0);

  Move(0, -7);
  Move(0, 3);  // reversal starts over
  EXPECT_EQ(WheelAccV, -3);
  Move(0, 8);
  EXPECT_EQ(Ring().back(), (TInputQueueItem{qkWheel, -120}));

  Setting.WheelVertical = -10;  // a negative setting turns the axis round
  Move(0, -25);
  EXPECT_EQ(Ring().back(), (TInputQueueItem{qkWheel, -240}));

  // Horizontal: left is positive movement and scrolls left (negative notches).
  Setting.WheelHorizontal = 25;
  Move(-50, 0);
  EXPECT_EQ(Ring().back(), (TInputQueueItem{qkHWheel, -240}));
  Move(50, 0);
  EXPECT_EQ(Ring().back(), (TInputQueueItem{qkHWheel, 240}));

  // A delivery on one axis drops the other's remainder.
  Setting.WheelVertical = 10;
  Move(-20, 0);
  EXPECT_EQ(WheelAccH, 20);
  Move(0, -10);
  EXPECT_EQ(WheelAccH, 0);

  // An axis set to 0 never scrolls and keeps nothing.
  const std::size_t before = Ring().size();
  Setting.WheelHorizontal = 0;
  Move(-500, 0);
  EXPECT_EQ(Ring().size(), before);
  EXPECT_EQ(WheelAccH, 0);
}

TEST_F(ScrollDelivery, WheelMessagesGoToTheTargetOverTheCursorWindow) {
  fake::Cursor = {300, 200};
  TargetWnd = fake::AddWindow(L"Target");
  fake::CursorWnd = fake::AddWindow(L"TMV_CursorF");
  fake::WindowUnderPointer = fake::CursorWnd;
  fake::CursorAlpha = plat::cwAnchor;
  Setting.WheelVertical = 25;
  Setting.WheelHorizontal = 25;
  Move(0, -50);
  Move(60, 0);
  const std::intptr_t lParam = (199 << 16) | 300;
  const std::vector<fake::Message> expected = {
      {TargetWnd, WM_MOUSEWHEEL_, 120u << 16, lParam, false},
      {TargetWnd, WM_MOUSEWHEEL_, 120u << 16, lParam, false},
      {TargetWnd, WM_MOUSEHWHEEL_, 120u << 16, lParam, false},
      {TargetWnd, WM_MOUSEHWHEEL_, 120u << 16, lParam, false},
  };
  EXPECT_EQ(fake::Messages, expected);
  EXPECT_TRUE(Ring().empty());
}

TEST_F(ScrollDelivery, ScrollBarMessagesTimesTheSystemAmounts) {
  fake::Cursor = {300, 200};
  TargetWnd = fake::AddWindow(L"Target");
  VScrollBarWnd = fake::AddWindow(L"ScrollBar", L"", TargetWnd);
  ScrollMethodV = 1;
  ScrollMethodH = 1;
  Setting.WheelVertical = 25;
  Setting.WheelHorizontal = 25;
  Move(0, 30);  // one step down: three lines
  ASSERT_EQ(fake::Messages.size(), 3u);
  for (const auto& m : fake::Messages)
    EXPECT_EQ(m, (fake::Message{TargetWnd, WM_VSCROLL_, 1, static_cast<std::intptr_t>(VScrollBarWnd), false}));
  fake::Messages.clear();
  Move(-25, 0);  // one step left: two characters, no horizontal bar
  ASSERT_EQ(fake::Messages.size(), 2u);
  EXPECT_EQ(fake::Messages[0], (fake::Message{TargetWnd, WM_HSCROLL_, 0, 0, false}));

  // DirectUI targets scroll their bars; a page-per-notch setting (-1) posts nothing.
  fake::Messages.clear();
  TargetIsDirectUI = true;
  Move(0, -25);
  ASSERT_EQ(fake::Messages.size(), 3u);
  EXPECT_EQ(fake::Messages[0].wnd, VScrollBarWnd);
  EXPECT_EQ(fake::Messages[0].wParam, 0u);
  fake::Messages.clear();
  WheelScrollLines = -1;
  Move(0, -25);
  EXPECT_TRUE(fake::Messages.empty());

  ScrollMethodV = 2;  // none: nothing at all, remainders dropped all the same
  Move(0, -60);
  EXPECT_TRUE(fake::Messages.empty());
  EXPECT_TRUE(Ring().empty());
  EXPECT_EQ(WheelAccV, 0);
}

}  // namespace
