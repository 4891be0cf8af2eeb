#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "fake_platform.h"
#include "overlays/logic/cursor_state.h"
#include "ini_cases.h"
#include "platform/ini.h"
#include "setting_checks.h"
#include "settings/settings_file.h"

namespace {

const std::wstring kFile = L"C:\\Movaly\\Movaly.ini";
const std::wstring kA = L"\u3042";  // "あ"
constexpr int kCursorWidth = 32;

TACFSetting SampleRecord(unsigned seed);

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    Setting = TACFSetting{};
    HookPaused = false;
    IniFileName = kFile;
    CursorWidth = kCursorWidth;
  }
  void Given(const std::wstring& text) { fake::Files[kFile] = fake::ParseIni(text); }
  TACFSetting Load() {
    LoadSetting();
    return Setting;
  }
  std::optional<fake::IniSection> Section(const std::wstring& name) {
    for (auto& s : fake::Sections(fake::Files[kFile]))
      if (s.name == name) return s;
    return std::nullopt;
  }
};

TEST(IniText, TreatsTextLikeThePrivateProfileFunctions) {
  ini_cases::TextOps ops;
  ini_cases::RunAll(ops, false);
}

TEST(ParseIniInt, NumberRules) {
  struct Case { const wchar_t* text; std::int32_t expected; };
  const Case cases[] = {
      {L"10", 10},          {L"-7", -7},          {L"+5", 5},
      {L"0x0A", 10},        {L"0X1f", 31},        {L"0xFFFFFFFF", -1},
      {L"0x", 99},          {L"0x1G", 99},        {L"0x100000000", 99},
      {L"abc", 99},         {L"", 99},            {L"-", 99},
      {L"12abc", 99},       {L" 12", 99},         {L"2147483647", 2147483647},
      {L"-2147483648", -2147483647 - 1},          {L"2147483648", 99},
      {L"99999999999999999999", 99},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIniInt(c.text, 99), c.expected) << "text: " << testing::PrintToString(std::wstring(c.text));
}

TEST(AppListEntry, ParsesFieldsAndClampsNumbers) {
  struct Case { std::wstring value; TACFAppList expected; };
  const Case cases[] = {
      {L"Editor\t0\tNotepad\t1\t2", {L"Editor", 0, L"Notepad", 1, 2}},
      {L"Foo\t9\tBar\t7\t1", {L"Foo", 4, L"Bar", 2, 1}},
      {L"Foo\t-1\tBar\t-1\t3", {L"Foo", 4, L"Bar", 2, 2}},
      // Program file names (5 exact, 6 contains) are kept; beyond them, none.
      {L"Pad\t5\tnotepad.exe\t1\t2", {L"Pad", 5, L"notepad.exe", 1, 2}},
      {L"Pad\t6\tpad\t1\t2", {L"Pad", 6, L"pad", 1, 2}},
      {L"Pad\t7\tpad\t1\t2", {L"Pad", 4, L"pad", 1, 2}},
      // Without any TAB the names are empty and MethodH comes from the whole value.
      {L"1", {L"", 0, L"", 0, 1}},
      {L"Foo", {L"", 0, L"", 0, 0}},
      {L"", {L"", 0, L"", 0, 0}},
      // Non-numbers read as 0 before the range check.
      {L"A\tx\tB\ty\tz", {L"A", 0, L"B", 0, 0}},
      // A TAB inside a name shifts the fields.
      {L"My\tApp\t0\tCls\t1\t1", {L"My", 0, L"0", 0, 0}},
  };
  for (const Case& c : cases) {
    const TACFAppList got = ParseAppListEntry(c.value);
    EXPECT_EQ(got, c.expected) << testing::PrintToString(c.value);
  }
  EXPECT_EQ(FormatAppListEntry({L"Editor", 0, L"Notepad", 1, 2}), L"Editor\t0\tNotepad\t1\t2");
}

TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
  Setting.WheelButton = 3;  // stale values from a previous load must go
  Setting.WheelAppList.assign(3, {L"x", 1, L"y", 1, 1});
  const TACFSetting s = Load();
  EXPECT_FALSE(s.Changing);
  EXPECT_EQ(s.WinStartDelay, 0);
  EXPECT_EQ(s.CurInterval, 10);
  EXPECT_EQ(s.WheelButton, 0);
  EXPECT_EQ(s.WheelStartTime, 4);
  EXPECT_EQ(s.WheelCancelTime, 8);
  EXPECT_EQ(s.WheelVertical, 25);
  EXPECT_EQ(s.WheelHorizontal, 25);
  EXPECT_EQ(s.CursorSlowValue, 100);
  EXPECT_EQ(s.CursorRevStaDot, 16);
  EXPECT_EQ(s.CursorRevRetDot, 16);
  EXPECT_EQ(s.CursorToggle, 200);
  EXPECT_EQ(s.BigCurAlphaValue, 255);
  EXPECT_EQ(s.BigCurTopMost, 1);
  EXPECT_TRUE(s.BigCurHide);
  EXPECT_EQ(s.ChatteringTime, 100);
  EXPECT_TRUE(s.ImeMarkFlip);
  EXPECT_EQ(s.ImeMarkNSiz, 8);
  EXPECT_EQ(s.ImeMarkBSiz, 11);
  EXPECT_EQ(s.ImeColor, 255);
  EXPECT_EQ(s.ImeColorNon, 65280);
  EXPECT_EQ(s.ImeCaretMaxLen, 20);
  ASSERT_EQ(s.WheelAppList.size(), 1u);
  EXPECT_EQ(s.WheelAppList[0], TACFAppList{});
  for (int i = 0; i < 256; ++i) EXPECT_EQ(s.CursorKeyHideFlag[i], 0) << i;
  // Mark cells: text, X, Y per cell 1..14.
  for (int k = 1; k <= 14; ++k) {
    const auto& n = s.ImeMarkNLst[k - 1];
    const bool marked = k == 1 || k == 2 || k == 3 || k == 6;
    EXPECT_EQ(n.Mark, marked ? kA : L"") << k;
    EXPECT_EQ(n.X, k == 6 ? 15 : 23) << k;
    EXPECT_EQ(n.Y, k == 6 ? 9 : (k == 2 || k == 3) ? 0 : 22) << k;
    EXPECT_EQ(s.ImeMarkBLst[k - 1], (TACFImeMarkList{kA, 0, 0})) << k;
  }
  EXPECT_EQ(s, DefaultSetting());
}

TEST_F(SettingsFile, ValuesAreReadAndForcedIntoRange) {
  Given(L"[Common]\nWindowsStartup=2\nHotKeyValue=106561\nCursorInterval=5\n"
        L"[Wheel]\nStartTime=0x0A\nCancelTime=abc\nVertical=-50\nHorizontal=51\nMethodV=1\nMethodH=2\n"
        L"[CursorControl]\nToggleTime=1000\nKeyHide65=1\nKeyHide66=3\nKeyHide67=-1\nKeyHide255=2\n"
        L"[BigCursor]\nHotKeyValue=0x1A041\nTopMost=0\n"
        L"[Ime]\nMarkY13=40\nMarkY5=40\nMarkX7=32\nMarkX8=31\nMarkChar4=abc\nMarkChar1=\nMarkCharB2=xy\n"
        L"MarkXB3=-1\nMarkSizeB=100\nCaretMaxLen=3\nColor=0x1000000\n");
  const TACFSetting s = Load();
  EXPECT_TRUE(s.WinStartup);
  EXPECT_TRUE(s.WinStartupSave);
  EXPECT_FALSE(s.WinStartupAdmin);  // a file from before the option
  EXPECT_EQ(s.TermHotKeyValue, 41025);
  EXPECT_EQ(s.BigCurHotKeyValue, 41025);
  EXPECT_EQ(s.CurInterval, 10);
  EXPECT_EQ(s.WheelStartTime, 10);
  EXPECT_EQ(s.WheelCancelTime, 8);
  EXPECT_EQ(s.WheelVertical, -50);
  EXPECT_EQ(s.WheelHorizontal, 25);
  EXPECT_EQ(s.WheelMethodV, 1);
  EXPECT_EQ(s.WheelMethodH, 2);
  EXPECT_EQ(s.CursorToggle, 300);
  EXPECT_EQ(s.CursorKeyHideFlag[65], 1);
  EXPECT_EQ(s.CursorKeyHideFlag[66], 0);
  EXPECT_EQ(s.CursorKeyHideFlag[67], 0);
  EXPECT_EQ(s.CursorKeyHideFlag[255], 2);
  EXPECT_EQ(s.BigCurTopMost, 1);
  EXPECT_EQ(s.ImeMarkNLst[12].Y, 0);
  EXPECT_EQ(s.ImeMarkNLst[4].Y, 22);
  EXPECT_EQ(s.ImeMarkNLst[6].X, 23);
  EXPECT_EQ(s.ImeMarkNLst[7].X, 31);
  EXPECT_EQ(s.ImeMarkNLst[3].Mark, kA);
  EXPECT_EQ(s.ImeMarkNLst[0].Mark, L"");  // present but empty stays empty
  EXPECT_EQ(s.ImeMarkBLst[1].Mark, L"xy");
  EXPECT_EQ(s.ImeMarkBLst[2].X, 0);
  EXPECT_EQ(s.ImeMarkBSiz, 11);
  EXPECT_EQ(s.ImeCaretMaxLen, 20);
  EXPECT_EQ(s.ImeColor, 255);

  Given(L"[CursorControl]\nToggleTime=1000\n[Ime]\nCaretMaxLen=500\nMarkSizeB=99\n");
  EXPECT_EQ(Load().CursorToggle, 300);
  EXPECT_EQ(Setting.ImeCaretMaxLen, 500);
  EXPECT_EQ(Setting.ImeMarkBSiz, 99);
}

// Every drop-down and hot-key field shows what the loader leaves, so none
// may be left with a value it has no item or key for.
TEST_F(SettingsFile, ListChoicesAndHotKeysOutOfRangeLoadAsTheirFallback) {
  Given(L"[Wheel]\nCursorMode=4\n[BigCursor]\nRatio=8\n"
        L"[Chattering]\nChange=3\nChangeButton1=6\nChangeButton2=-1\nChangeButton3=0x10\nChangeButton4=7\n"
        L"ChangeButton5=2147483647\n");
  TACFSetting s = Load();
  EXPECT_EQ(s.WheelCursorMode, 0);
  EXPECT_EQ(s.BigCurExpRatio, 0);
  EXPECT_EQ(s.ChatChangeMode, 0);
  for (std::int32_t b : {s.ChatChangeBtn1, s.ChatChangeBtn2, s.ChatChangeBtn3, s.ChatChangeBtn4, s.ChatChangeBtn5})
    EXPECT_EQ(b, 0);
  Given(L"[Wheel]\nCursorMode=3\n[BigCursor]\nRatio=7\n[Chattering]\nChange=2\nChangeButton1=5\nChangeButton5=1\n");
  s = Load();
  EXPECT_EQ(s.WheelCursorMode, 3);
  EXPECT_EQ(s.BigCurExpRatio, 7);
  EXPECT_EQ(s.ChatChangeMode, 2);
  EXPECT_EQ(s.ChatChangeBtn1, 5);
  EXPECT_EQ(s.ChatChangeBtn5, 1);

  // A shortcut keeps the modifiers it knows and a key; one that names no key
  // (nothing, a mouse button, an undefined code) is none.
  struct HotCase { const wchar_t* value; TShortCut expected; };
  const HotCase values[] = {
      {L"1", 0},             {L"2147483647", 0},    {L"0x6002", 0},       {L"0x8004", 0},
      {L"0x2005", 0},        {L"0x4006", 0},        {L"0x6007", 0},       {L"0x603A", 0},
      {L"0xA0FF", 0},        {L"0x6000", 0},        {L"0x2041", 0x2041},  {L"0x1A041", 0xA041},
      {L"0x6141", 0x6041},   {L"0x9F70", 0x8070},   {L"0x8003", 0x8003},  {L"0x70", 0x70},
      {L"0xE0F3", 0xE0F3},
  };
  for (const HotCase& c : values) {
    const std::wstring v = c.value;
    Given(L"[Common]\nHotKeyValue=" + v + L"\nHookHotKeyValue=" + v + L"\n[BigCursor]\nHotKeyValue=" + v + L"\n");
    s = Load();
    EXPECT_EQ(s.TermHotKeyValue, c.expected) << testing::PrintToString(v);
    EXPECT_EQ(s.HookHotKeyValue, c.expected) << testing::PrintToString(v);
    EXPECT_EQ(s.BigCurHotKeyValue, c.expected) << testing::PrintToString(v);
  }
  // The registration pair: a code that names no key, or a modifier other
  // than Alt, Ctrl and Shift (Win, for one), registers nothing.
  struct PairCase { const wchar_t* modi; const wchar_t* code; std::uint32_t m, c; };
  const PairCase pairs[] = {
      {L"3", L"1", 0, 0},    {L"7", L"255", 0, 0},  {L"2", L"300", 0, 0}, {L"1", L"-65", 0, 0},
      {L"10", L"75", 0, 0},  {L"0x4003", L"75", 0, 0}, {L"7", L"65", 7, 65}, {L"6", L"112", 6, 112},
      {L"0", L"3", 0, 3},
  };
  for (const PairCase& c : pairs) {
    const std::wstring m = c.modi, k = c.code;
    Given(L"[Common]\nHotKeyModifiers=" + m + L"\nHotKeyCode=" + k + L"\nHookHotKeyModifiers=" + m +
          L"\nHookHotKeyCode=" + k + L"\n[BigCursor]\nHotKeyModifiers=" + m + L"\nHotKeyCode=" + k + L"\n");
    s = Load();
    const std::string what = testing::PrintToString(m + L" " + k);
    EXPECT_EQ(std::make_pair(s.TermHotKeyModi, s.TermHotKeyCode), std::make_pair(c.m, c.c)) << what;
    EXPECT_EQ(std::make_pair(s.HookHotKeyModi, s.HookHotKeyCode), std::make_pair(c.m, c.c)) << what;
    EXPECT_EQ(std::make_pair(s.BigCurHotKeyModi, s.BigCurHotKeyCode), std::make_pair(c.m, c.c)) << what;
  }
}

// Hot spots as large as the settings window takes (the picture file names
// carry them too); an opacity of 0 would show nothing at all.
TEST_F(SettingsFile, HotSpotsUpTo9999AndVisibleOpacityLoad) {
  struct Case { const wchar_t* text; std::int32_t x, y, alpha; };
  const Case cases[] = {
      {L"HotPointX=1000\nHotPointY=9999\nAlpha=1", 1000, 9999, 1},
      {L"HotPointX=10000\nHotPointY=-1\nAlpha=0", 0, 0, 255},
      {L"HotPointX=999\nHotPointY=0\nAlpha=255", 999, 0, 255},
      {L"HotPointX=5000\nAlpha=256", 5000, 0, 255},
      {L"Alpha=-1", 0, 0, 255},
  };
  for (const Case& c : cases) {
    Given(std::wstring(L"[BigCursor]\n") + c.text + L"\n");
    const TACFSetting s = Load();
    EXPECT_EQ(s.BigCurHotPointX, c.x) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(s.BigCurHotPointY, c.y) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(s.BigCurAlphaValue, c.alpha) << testing::PrintToString(std::wstring(c.text));
  }
}

// Pasted blocks: repeated and re-numbered keys all load, in file order.
TEST_F(SettingsFile, AppListReadsRepeatedKeysByPosition) {
  Given(L"[AppList]\n1=A\t0\ta\t0\t0\n2=B\t0\tb\t0\t0\n1=C\t0\tc\t0\t0\n2=D\t0\td\t0\t0\n");
  const TACFSetting s = Load();
  ASSERT_EQ(s.WheelAppList.size(), 5u);
  EXPECT_EQ(s.WheelAppList[3].AppName, L"C");
  EXPECT_EQ(s.WheelAppList[4].AppName, L"D");
}

// The file is replaced once per save, never key by key, so a failure cannot
// leave part of the keys written.
TEST_F(SettingsFile, SaveIsOneReplacement) {
  Given(L"[Wheel]\nButton=1\n[AppList]\n1=Old\t0\to\t0\t0\n");
  Setting = SampleRecord(5);
  SaveSetting();
  EXPECT_EQ(fake::Files[kFile].writes, 1);
  EXPECT_EQ(Load(), SampleRecord(5));
}

TEST_F(SettingsFile, AppListKeepsFileOrderAndIgnoresKeyNames) {
  Given(L"[AppList]\n7=Seven\t0\tS\t0\t0\nx=Ex\t1\tX\t1\t1\n1=One\t2\tO\t2\t2\n");
  const TACFSetting s = Load();
  ASSERT_EQ(s.WheelAppList.size(), 4u);
  EXPECT_EQ(s.WheelAppList[1].AppName, L"Seven");
  EXPECT_EQ(s.WheelAppList[2].AppName, L"Ex");
  EXPECT_EQ(s.WheelAppList[3].AppName, L"One");
}

TEST_F(SettingsFile, EmptyAppListLeavesNoSection) {
  Setting = DefaultSetting();
  Setting.WheelAppList.push_back({L"A", 0, L"B", 0, 0});
  SaveSetting();
  ASSERT_TRUE(Section(L"AppList"));
  Setting.WheelAppList.resize(1);
  SaveSetting();
  EXPECT_FALSE(Section(L"AppList"));
  EXPECT_EQ(Load().WheelAppList.size(), 1u);
}

TEST_F(SettingsFile, SaveWritesSectionsAndKeysInOrder) {
  Setting = DefaultSetting();
  Setting.WheelAppList.push_back({L"Editor", 0, L"Notepad", 1, 2});
  Setting.WinStartup = true;
  SaveSetting();
  const auto secs = fake::Sections(fake::Files[kFile]);
  std::vector<std::wstring> names;
  for (const auto& s : secs) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Common", L"Wheel", L"AppList", L"CursorControl",
                                              L"BigCursor", L"Chattering", L"Ime"}));
  auto keys = [&](const std::wstring& sec) {
    std::vector<std::wstring> k;
    const auto found = Section(sec);
    for (const auto& kv : found->keys) k.push_back(kv.first);
    return k;
  };
  EXPECT_EQ(keys(L"Common"),
            (std::vector<std::wstring>{L"WindowsStartup", L"WindowsStartupAdmin", L"WindowsStartDelay", L"TrayLeftClick",
                                       L"OriginalCursor", L"CursorInterval", L"HotKeyValue",
                                       L"HotKeyModifiers", L"HotKeyCode", L"HookHotKeyValue",
                                       L"HookHotKeyModifiers", L"HookHotKeyCode", L"UseHookExW", L"Language"}));
  EXPECT_EQ(keys(L"Wheel"), (std::vector<std::wstring>{L"Button", L"Release", L"StartTime", L"CancelTime",
                                                       L"Vertical", L"Horizontal", L"MethodV", L"MethodH",
                                                       L"CursorMode"}));
  EXPECT_EQ(Section(L"Common")->keys[0].second, L"1");
  EXPECT_EQ(Section(L"AppList")->keys,
            (std::vector<std::pair<std::wstring, std::wstring>>{{L"1", L"Editor\t0\tNotepad\t1\t2"}}));
  const auto cc = keys(L"CursorControl");
  ASSERT_EQ(cc.size(), 2u + 256u + 11u);
  EXPECT_EQ(cc[2], L"KeyHide0");
  EXPECT_EQ(cc[257], L"KeyHide255");
  EXPECT_EQ(cc[258], L"CrossLine");
  EXPECT_EQ(cc.back(), L"ToggleTime");
  const auto bc = keys(L"BigCursor");
  EXPECT_EQ(bc.front(), L"ImageFile");
  EXPECT_EQ(bc.back(), L"BigCurHide");
  EXPECT_EQ(keys(L"Chattering"), (std::vector<std::wstring>{L"Change", L"ChangeButton1", L"ChangeButton2",
                                                            L"ChangeButton3", L"ChangeButton4",
                                                            L"ChangeButton5", L"ChatButton", L"ChatTime"}));
  const auto ime = keys(L"Ime");
  ASSERT_EQ(ime.size(), 2u + 84u + 9u);
  EXPECT_EQ(ime[2], L"MarkChar1");
  EXPECT_EQ(ime[5], L"MarkChar2");
  EXPECT_EQ(ime[44], L"MarkCharB1");
  EXPECT_EQ(ime[86], L"MarkSize");
  EXPECT_EQ(ime.back(), L"CaretMaxLen");
}

// A record far from the defaults, every stored field set.
TACFSetting SampleRecord(unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  TACFSetting s = DefaultSetting();
  s.WinStartup = pick(0, 1);
  s.WinStartupSave = s.WinStartup;
  s.WinStartDelay = pick(0, 120);
  s.TrayLeftClick = pick(0, 7);
  s.OrgCursorHide = pick(0, 1);
  s.CurInterval = pick(10, 1000);
  s.TermHotKeyValue = static_cast<TShortCut>(pick(0, 7) << 13 | pick('A', 'Z'));
  s.TermHotKeyModi = static_cast<std::uint32_t>(pick(0, 7));
  s.TermHotKeyCode = 0xFE;  // the highest key code
  s.HookHotKeyValue = static_cast<TShortCut>(pick(0, 7) << 13 | pick(0x70, 0x87));  // F1..F24
  s.HookHotKeyModi = 6;
  s.HookHotKeyCode = static_cast<std::uint32_t>(pick(0x30, 0x39));
  s.UseHookExW = true;
  s.WheelButton = pick(1, 5);
  s.WheelRelease = true;
  s.WheelStartTime = pick(1, 20);
  s.WheelCancelTime = pick(0, 20);
  s.WheelVertical = pick(-50, 50);
  s.WheelHorizontal = pick(-50, 50);
  s.WheelMethodV = 1;
  s.WheelMethodH = 2;
  s.WheelAppList.push_back({kA + L"エディタ", 0, L"Notepad", 1, 2});
  s.WheelAppList.push_back({L"", 3, L"some caption", 2, 0});
  s.WheelCursorMode = 3;
  s.CursorHideTime = pick(0, 60);
  s.CursorKeyHide = true;
  for (auto& f : s.CursorKeyHideFlag) f = static_cast<std::uint8_t>(pick(0, 2));
  s.CursorCrossLine = pick(0, 8);
  s.CursorAjustKey = pick(0, 8);
  s.CursorSlowDown = pick(0, 8);
  s.CursorSlowValue = pick(10, 200);
  s.CursorKeyMove = true;
  s.CursorReverse = true;
  s.CursorRevStaDot = pick(0, 999);
  s.CursorRevRetDot = pick(0, 999);
  s.CursorLeftHand = true;
  s.CursorRevAll = true;
  s.CursorToggle = pick(50, 900);
  s.BigCurFile = L"C:\\pics\\" + kA + L"\\big.png";
  s.BigCurHotPointX = pick(0, 9999);
  s.BigCurHotPointY = pick(0, 9999);
  s.BigCurAlphaValue = pick(1, 255);
  s.BigCurStdCurDisp = true;
  s.BigCurOrgCur = pick(0, 3);
  s.BigCurRevRotate = true;
  s.BigCurNoTrans = true;
  s.BigCurStartUp = true;
  s.BigCurExpRatio = pick(0, 7);
  s.BigCurHotKeyValue = 0x6041;
  s.BigCurHotKeyModi = 3;
  s.BigCurHotKeyCode = 0x41;
  s.BigCurTopMost = pick(1, 1000);
  s.BigCurHide = false;
  s.ChatChangeMode = pick(0, 2);
  s.ChatChangeBtn1 = pick(0, 5);
  s.ChatChangeBtn2 = pick(0, 5);
  s.ChatChangeBtn3 = pick(0, 5);
  s.ChatChangeBtn4 = pick(0, 5);
  s.ChatChangeBtn5 = pick(0, 5);
  s.ChatteringBtn = pick(0, 4);
  s.ChatteringTime = pick(10, 300);
  s.ImeMark = true;
  s.ImeMarkFlip = false;
  for (int k = 0; k < 14; ++k) {
    s.ImeMarkNLst[k] = {k % 3 == 0 ? L"" : (k % 3 == 1 ? L"A" : kA + kA), pick(0, 31), pick(0, 31)};
    s.ImeMarkBLst[k] = {k % 2 ? L"" : L"\u30AB", pick(0, 500), pick(0, 500)};
  }
  s.ImeMarkNSiz = pick(8, 16);
  s.ImeMarkBSiz = pick(8, 99);
  s.ImeCursorChg = true;
  s.ImeCursorFile = L"C:\\cur\\ime01.cur";
  s.ImeCaret = true;
  s.ImeColor = pick(0, 0xFFFFFF);
  s.ImeCaretNon = true;
  s.ImeColorNon = -5;
  s.ImeCaretMaxLen = pick(4, 100000);
  s.WinStartupAdmin = pick(0, 1);
  s.WinStartupAdminSave = s.WinStartupAdmin;
  return s;
}

TEST_F(SettingsFile, SaveThenLoadGivesTheSameRecord) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const TACFSetting saved = SampleRecord(seed);
    Setting = saved;
    Setting.Changing = true;
    SaveSetting();
    EXPECT_FALSE(Setting.Changing);
    Setting = TACFSetting{};
    const TACFSetting loaded = Load();
    EXPECT_EQ(loaded, saved) << "seed " << seed << "\n" << testing::PrintToString(fake::DumpIni(fake::Files[kFile]));
    fake::Files.clear();
  }
}

// The reader trims blanks, drops a pair of quotes and ends a line at a CR or
// LF; every string field must still come back as it was saved, line breaks as
// blanks.
TEST_F(SettingsFile, StringValuesReadBackUnchanged) {
  struct Case { std::wstring saved, loaded; };
  const Case cases[] = {
      {L"", L""},                 {L" lead", L" lead"},     {L"trail ", L"trail "},
      {L"\tTab\t", L"\tTab\t"},   {L"\"q\"", L"\"q\""},     {L"'q'", L"'q'"},
      {L"x\"", L"x\""},           {L"'", L"'"},             {L"\v\x1A" L"x\f", L"\v\x1A" L"x\f"},
      {L"a  b", L"a  b"},         {L"  ", L"  "},           {L"\"", L"\""},
      {L"line\r\nbreak", L"line  break"},                   {L"cr\r", L"cr "},
      {L"\nlf", L" lf"},          {L"x\r\n[Wheel]\r\nButton=5", L"x  [Wheel]  Button=5"},
  };
  for (const Case& c : cases) {
    const bool tab = c.saved.find(L'\t') != std::wstring::npos;  // a TAB in a name shifts the list fields
    Setting = DefaultSetting();
    Setting.BigCurFile = c.saved;
    Setting.ImeCursorFile = c.saved + L"\u3042";
    Setting.ImeMarkNLst[4].Mark = c.saved.substr(0, 2);
    Setting.ImeMarkBLst[13].Mark = c.saved.substr(c.saved.size() < 2 ? 0 : c.saved.size() - 2);
    if (!tab) Setting.WheelAppList.push_back({c.saved, 1, c.saved, 2, 1});
    Setting.WheelAppList.push_back({L"", 3, L"Cls", 0, 2});
    SaveSetting();
    TACFSetting expected = Setting;
    expected.BigCurFile = c.loaded;
    expected.ImeCursorFile = c.loaded + L"\u3042";
    expected.ImeMarkNLst[4].Mark = c.loaded.substr(0, 2);
    expected.ImeMarkBLst[13].Mark = c.loaded.substr(c.loaded.size() < 2 ? 0 : c.loaded.size() - 2);
    if (!tab) expected.WheelAppList[1] = {c.loaded, 1, c.loaded, 2, 1};
    Setting = TACFSetting{};
    EXPECT_EQ(Load(), expected) << testing::PrintToString(c.saved) << "\n"
                                << testing::PrintToString(fake::DumpIni(fake::Files[kFile]));
    fake::Files.clear();
  }
}

// Only values the reader would change get quotes, so files stay as they were.
TEST_F(SettingsFile, QuotesOnlyWhatTheReaderWouldChange) {
  Setting = DefaultSetting();
  Setting.BigCurFile = L"C:\\my pics\\big cursor.png";
  Setting.ImeCursorFile = L"\"C:\\quoted.cur\"";
  Setting.ImeMarkNLst[0].Mark = L" \u3042";
  Setting.ImeMarkNLst[1].Mark = L"a\n";
  Setting.WheelAppList.push_back({L"Editor", 0, L"Notepad", 1, 2});
  Setting.WheelAppList.push_back({L"", 0, L"Cls", 1, 2});
  Setting.WheelAppList.push_back({L"x\r\ny", 0, L"'Cls", 1, 2});
  SaveSetting();
  auto raw = [&](const std::wstring& sec, const std::wstring& key) {
    const auto found = Section(sec);
    for (const auto& [k, v] : found->keys)
      if (k == key) return v;
    return std::wstring(L"(missing)");
  };
  EXPECT_EQ(raw(L"BigCursor", L"ImageFile"), L"C:\\my pics\\big cursor.png");
  EXPECT_EQ(raw(L"Ime", L"CursorFile"), L"\"\"C:\\quoted.cur\"\"");
  EXPECT_EQ(raw(L"Ime", L"MarkChar1"), L"\" \u3042\"");
  EXPECT_EQ(raw(L"Ime", L"MarkChar2"), L"\"a \"");
  EXPECT_EQ(raw(L"Ime", L"MarkChar4"), L"");
  EXPECT_EQ(raw(L"AppList", L"1"), L"Editor\t0\tNotepad\t1\t2");
  EXPECT_EQ(raw(L"AppList", L"2"), L"\"\t0\tCls\t1\t2\"");
  EXPECT_EQ(raw(L"AppList", L"3"), L"x  y\t0\t'Cls\t1\t2");
  EXPECT_EQ(Section(L"AppList")->keys.size(), 3u);
}

TEST_F(SettingsFile, RefusedWriteKeepsChangingAndEverythingInMemory) {
  Given(L"[Common]\nWindowsStartDelay=7\n");
  fake::Files[kFile].readOnly = true;
  const fake::IniFile before = fake::Files[kFile];
  Setting = SampleRecord(3);
  Setting.Changing = true;
  const TACFSetting inMemory = Setting;
  SaveSetting();
  EXPECT_TRUE(Setting.Changing);
  EXPECT_EQ(Setting, inMemory);
  EXPECT_EQ(fake::DumpIni(fake::Files[kFile]), fake::DumpIni(before));
  EXPECT_EQ(fake::Files[kFile].writes, 0);
}

// The hook-suspend hotkey's pause is no setting: a save made during it
// stores the values it holds, and the pause goes on.
TEST_F(SettingsFile, SuspendedWheelAndChatteringAreSavedAsTheUserSetThem) {
  Setting = DefaultSetting();
  Setting.WheelButton = 3;
  Setting.ChatChangeMode = 2;
  SuspendHooks(true);
  ASSERT_TRUE(HookPaused);
  SaveSetting();
  const TIniText ini(fake::DumpIni(fake::Files[kFile]));
  EXPECT_EQ(ini.Read(L"Wheel", L"Button", L"?"), L"3");
  EXPECT_EQ(ini.Read(L"Chattering", L"Change", L"?"), L"2");
  EXPECT_EQ(WheelButtonInForce(), 0);
  EXPECT_EQ(ChatModeInForce(), 0);
  EXPECT_FALSE(Setting.Changing);
}

// What the program holds or measures at run time is no setting: a save
// writes the same bytes whether the hotkey pauses the hooks or not, and
// whatever the big cursor measured.
TEST_F(SettingsFile, RunTimeStateLeavesTheSavedBytesAlone) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    Setting = SampleRecord(seed);
    Setting.WheelButton = 1 + static_cast<std::int32_t>(seed % 5);  // something to pause
    SaveSetting();
    const std::string plain = fake::Files[kFile].bytes;
    fake::Files.clear();
    SuspendHooks(true);
    ASSERT_TRUE(HookPaused);
    BigCurRevStaDot = 300 + static_cast<std::int32_t>(seed);
    BigCurRevRetDot = 7;
    SaveSetting();
    EXPECT_TRUE(fake::Files[kFile].bytes == plain) << "seed " << seed;  // the bytes are too many to show
    fake::Files.clear();
    SuspendHooks(false);
  }
}

TEST_F(SettingsFile, BadFilesLoadIntoRange) {
  const std::wstring cases[] = {
      L"garbage \x01\x02 no sections at all",
      L"[Wheel]\nStartTime=999999999999\nVertical=-2147483648\n[Ime]\nMarkX1=-5\nMarkY14=99\nCaretMaxLen=-7",
      L"[Common\nCursorInterval=0\n[Wheel]Button=9\n[Wheel]\nButton=9\n",  // truncated header
      L"[AppList]\n1\n2=\t\t\t\t\t\t\t\n3=a\t-99999\tb\t99999\t-0x10\n",
      L"\u00EF\u00BB\u00BF[Ime]\nMarkChar1=\u00E3\u0081\u0082\n",  // UTF-8 with BOM as an ANSI reader sees it
      L"[Common]\nTrayLeftClick=0xFFFFFFFF\n[BigCursor]\nAlpha=0x100\nTopMost=1001\n",
      L"[Common]\nLanguage=3\n",
      L"[Common]\nLanguage=-1\n",
  };
  for (const auto& text : cases) {
    Given(text);
    const TACFSetting s = Load();
    EXPECT_EQ(FirstOutOfRange(s, kCursorWidth), "") << testing::PrintToString(text);
  }
  // A folder where the file should be: nothing to read, defaults.
  fake::Files[kFile] = fake::IniFile{};
  fake::Files[kFile].isFolder = true;
  EXPECT_EQ(Load(), DefaultSetting());
}

// Bytes without a mark are the old program's ANSI, unless they are UTF-8
// past doubt: half-width katakana of code page 932 ("\uFF83\uFF7D" is C3 BD)
// are valid UTF-8 by chance and must not turn into other characters.
TEST_F(SettingsFile, OldAnsiFileThatIsValidUtf8ByChanceLoadsAsAnsi) {
  const std::string kana = "\xC3\xBD";
  fake::Files[kFile] = fake::FileOfBytes("[BigCursor]\r\nImageFile=C:\\" + kana + "\\big.png\r\n"
                                         "[Ime]\r\nMarkChar1=" + kana + "\r\n");
  const std::wstring ansi = plat::AnsiToWide(kana);
  ASSERT_EQ(ansi.size(), 2u);
  TACFSetting s = Load();
  EXPECT_EQ(s.BigCurFile, L"C:\\" + ansi + L"\\big.png");
  EXPECT_EQ(s.ImeMarkNLst[0].Mark, ansi);
  SaveSetting();
  EXPECT_EQ(Load(), s);
}

// UTF-16 without a mark (an editor's "Unicode" without signature): the
// user's values load, and the save writes text, never NUL characters.
TEST_F(SettingsFile, Utf16WithoutMarkLoadsAndSavesAsText) {
  const std::wstring text =
      L"[Wheel]\r\nButton=3\r\n[Notes]\r\nmemo=\u30E1\u30E2\r\n[Ime]\r\nMarkChar1=\u3042\u30A2\r\n";
  for (const bool little : {true, false}) {
    std::string bytes;
    for (wchar_t c : text) {
      const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
      bytes += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    fake::Files[kFile] = fake::FileOfBytes(bytes);
    TACFSetting s = Load();
    EXPECT_EQ(s.WheelButton, 3) << little;
    EXPECT_EQ(s.ImeMarkNLst[0].Mark, L"\u3042\u30A2") << little;
    SaveSetting();
    const std::wstring saved = fake::DumpIni(fake::Files[kFile]);
    EXPECT_EQ(saved.find(L'\0'), std::wstring::npos) << little;
    EXPECT_EQ(fake::Files[kFile].bytes.substr(0, 2), "\xFF\xFE") << little;
    EXPECT_EQ(TIniText(saved).Read(L"Notes", L"memo", L""), L"\u30E1\u30E2") << little;
    EXPECT_EQ(Load(), s) << little;
    fake::Files.clear();
  }
}

// What cannot be text is not kept, so garbage does not grow the file: random
// bytes, an endless line, and a file pasted into itself save as a clean file.
TEST_F(SettingsFile, GarbageAroundTheSettingsIsNotKept) {
  Setting = SampleRecord(7);
  SaveSetting();
  const std::string clean = fake::Files[kFile].bytes;
  const std::wstring cleanText = fake::DumpIni(fake::Files[kFile]);

  std::mt19937 rng(39);
  std::string random(64 * 1024, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  const std::string endless = "[Notes]\r\n" + std::string(5 * 1024 * 1024, 'x') + "\r\nmemo=1\r\n";
  for (const std::string& bytes : {random, endless}) {
    fake::Files[kFile] = fake::FileOfBytes(bytes);
    SaveSetting();
    const std::wstring saved = fake::DumpIni(fake::Files[kFile]);
    EXPECT_LT(fake::Files[kFile].bytes.size(), clean.size() + 2048) << bytes.size();
    EXPECT_EQ(saved.find(L'\0'), std::wstring::npos) << bytes.size();
    EXPECT_EQ(Load(), SampleRecord(7));
  }
  EXPECT_EQ(TIniText(fake::DumpIni(fake::Files[kFile])).Read(L"Notes", L"memo", L""), L"1");

  Given(cleanText + cleanText + cleanText + cleanText);
  SaveSetting();
  EXPECT_EQ(fake::DumpIni(fake::Files[kFile]), cleanText);
}

TEST_F(SettingsFile, HugeFileLoads) {
  std::wstring text = L"[AppList]\n";
  for (int i = 0; i < 20000; ++i) text += std::to_wstring(i) + L"=n\t1\tc\t1\t1\n";
  text += L"[Wheel]\nButton=" + std::wstring(100000, L'7') + L"\n";
  Given(text);
  const TACFSetting s = Load();
  EXPECT_EQ(s.WheelAppList.size(), 20001u);
  EXPECT_EQ(s.WheelButton, 0);
  EXPECT_EQ(FirstOutOfRange(s, kCursorWidth), "");
}

}  // namespace

// The trace switch is set in the file by hand: absent it is off, and a save
// writes it only while it is on, so everyone else's file stays as it was.
TEST_F(SettingsFile, TraceLoadsFromTheFileAndIsSavedOnlyWhileOn) {
  Given(L"[Common]\nUseHookExW=1\n");
  EXPECT_FALSE(Load().Trace);
  Given(L"[Common]\nTrace=1\n");
  Setting = Load();
  ASSERT_TRUE(Setting.Trace);
  SaveSetting();
  const auto key = [&](const wchar_t* name) -> std::wstring {
    const auto common = Section(L"Common");
    for (const auto& kv : common->keys)
      if (kv.first == name) return kv.second;
    return L"(absent)";
  };
  EXPECT_EQ(key(L"Trace"), L"1");
  EXPECT_TRUE(Load().Trace);
  Given(L"[Wheel]\nButton=1\n");
  Setting = DefaultSetting();
  SaveSetting();
  EXPECT_EQ(key(L"Trace"), L"(absent)");
  EXPECT_FALSE(Load().Trace);
}
