// The settings window's rules: record to controls and back, value labels,
// enabled and visible states, what an apply refreshes, hot keys and the
// input aids. Portable.
#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>

#include "ui/logic/setting_controls.h"

namespace {

using S = TACFSetting;

TControlValue& At(TControlValues& v, const char* name) {
  const int i = ControlIndex(name);
  EXPECT_GE(i, 0) << name;
  return v.at(i);
}

const TControlDef& Def(const char* name) { return SettingControls().at(ControlIndex(name)); }

// Fields the window does not edit yet or at all, each set apart from the
// defaults so that a write to one of them shows.
S WithUnmappedFieldsSet() {
  S s;
  s.Changing = true;
  s.WinStartupSave = true;
  s.WinStartupAdminSave = true;
  s.TermHotKeyModi = 3, s.TermHotKeyCode = 0x41, s.HookHotKeyModi = 5, s.HookHotKeyCode = 0x42;
  s.BigCurHotKeyModi = 6, s.BigCurHotKeyCode = 0x43;
  s.WheelAppList = {{}, {L"メモ帳", 1, L"Notepad", 1, 2}};
  s.CursorKeyHideFlag[0x41] = 2;
  s.BigCurHide = true, s.ImeMarkFlip = true;
  s.ImeMarkNLst[3] = {L"あ", 1, 2};
  s.ImeMarkBLst[13] = {L"A", 30, 40};
  return s;
}

bool S::*const MappedBools[] = {
    &S::WinStartup,     &S::OrgCursorHide,   &S::UseHookExW,       &S::WheelRelease,    &S::CursorKeyHide,
    &S::CursorKeyMove,  &S::CursorReverse,   &S::CursorLeftHand,   &S::CursorRevAll,    &S::BigCurNoTrans,
    &S::BigCurStdCurDisp, &S::BigCurRevRotate, &S::BigCurStartUp,  &S::ImeMark,         &S::ImeCaret,
    &S::ImeCaretNon,    &S::ImeCursorChg,    &S::WinStartupAdmin,
};
std::int32_t S::*const MappedInts[] = {
    &S::WinStartDelay,   &S::TrayLeftClick,   &S::CurInterval,     &S::WheelButton,     &S::WheelStartTime,
    &S::WheelCancelTime, &S::WheelVertical,   &S::WheelHorizontal, &S::WheelMethodV,    &S::WheelMethodH,
    &S::WheelCursorMode, &S::CursorHideTime,  &S::CursorCrossLine, &S::CursorAjustKey,  &S::CursorSlowDown,
    &S::CursorSlowValue, &S::CursorToggle,    &S::CursorRevStaDot, &S::CursorRevRetDot, &S::BigCurHotPointX,
    &S::BigCurHotPointY, &S::BigCurExpRatio,  &S::BigCurAlphaValue, &S::BigCurTopMost,  &S::BigCurOrgCur,
    &S::ChatChangeMode,  &S::ChatChangeBtn1,  &S::ChatChangeBtn2,  &S::ChatChangeBtn3,  &S::ChatChangeBtn4,
    &S::ChatChangeBtn5,  &S::ChatteringBtn,   &S::ChatteringTime,  &S::ImeCaretMaxLen,  &S::ImeColor,
    &S::ImeColorNon,     &S::ImeMarkNSiz,     &S::ImeMarkBSiz,     &S::WheelSmooth,     &S::WheelAccel,
};

S RoundTrip(const S& from, S into) {
  SettingFromValues(ValuesFromSetting(from), into);
  return into;
}

TEST(SettingControls, EveryMappedFieldRoundTripsAndNothingElseIsWritten) {
  const S base = WithUnmappedFieldsSet();
  S s = base;
  int n = 101;
  for (auto f : MappedInts) s.*f = n++;
  s.WheelVertical = -7;  // a sign survives the track bar
  s.TermHotKeyValue = 0x4041, s.HookHotKeyValue = 0x2042, s.BigCurHotKeyValue = 0x8043;
  s.BigCurFile = L"C:\\画像\\arrow.12.34.png";
  s.ImeCursorFile = L"C:\\ImeCursor\\arrow01.cur";
  for (auto f : MappedBools) s.*f = true;
  EXPECT_EQ(RoundTrip(s, base), s);

  // One check box at a time, so that two boxes bound to each other's field show.
  for (auto f : MappedBools) {
    S one = base;
    one.*f = true;
    EXPECT_EQ(RoundTrip(one, base), one);
  }
}

TEST(SettingControls, NumericEditsReadTheirTextOrTheirEmptyValue) {
  const struct { const char* edit; const wchar_t* text; std::int32_t S::*field; std::int32_t want; } cases[] = {
      {"edtCursorRevStaDot", L"123", &S::CursorRevStaDot, 123}, {"edtCursorRevStaDot", L"", &S::CursorRevStaDot, 0},
      {"edtCursorRevRetDot", L"1a", &S::CursorRevRetDot, 0},    {"edtBigCurHotPointX", L"0042", &S::BigCurHotPointX, 42},
      {"edtBigCurHotPointY", L"", &S::BigCurHotPointY, 0},      {"edtImeCaretMaxLen", L"", &S::ImeCaretMaxLen, 20},
      {"edtImeCaretMaxLen", L"x", &S::ImeCaretMaxLen, 20},      {"edtImeCaretMaxLen", L"3", &S::ImeCaretMaxLen, 3},
      {"edtImeMarkNSiz", L"", &S::ImeMarkNSiz, 0},              {"edtImeMarkBSiz", L"40", &S::ImeMarkBSiz, 40},
  };
  for (const auto& c : cases) {
    S s;
    s.*c.field = 555;
    TControlValues v = ValuesFromSetting(s);
    EXPECT_EQ(At(v, c.edit).Text, L"555");
    At(v, c.edit).Text = c.text;
    SettingFromValues(v, s);
    EXPECT_EQ(s.*c.field, c.want) << c.edit << " \"" << std::string(c.text, c.text + wcslen(c.text)) << "\"";
  }
}

TEST(SettingControls, ValueLabelTexts) {
  const struct { const char* label; std::int32_t S::*field; std::int32_t value; const wchar_t* want; } cases[] = {
      {"lblWinStartDelay", &S::WinStartDelay, 0, L"起動後、すぐに初期化処理を行う"},
      {"lblWinStartDelay", &S::WinStartDelay, 15, L"起動して15秒後に初期化処理を行う"},
      {"lblCurInterval", &S::CurInterval, 10, L"マウスカーソルを把握する間隔(10ミリ秒)"},
      {"lblCurInterval", &S::CurInterval, 0, L"マウスカーソルを把握する間隔(0ミリ秒)"},
      {"lblWheelStartTime", &S::WheelStartTime, 1, L"ホイール機能有効化までの時間(0.1秒)"},
      {"lblWheelStartTime", &S::WheelStartTime, 15, L"ホイール機能有効化までの時間(1.5秒)"},
      {"lblWheelStartTime", &S::WheelStartTime, 20, L"ホイール機能有効化までの時間(2.0秒)"},
      {"lblWheelStartTime", &S::WheelStartTime, 0, L"ホイール機能有効化までの時間(0.0秒)"},
      {"lblWheelCancelTime", &S::WheelCancelTime, 0, L"ホイール機能有効化の解除は行わない"},
      {"lblWheelCancelTime", &S::WheelCancelTime, 5, L"ホイール機能有効化解除までの時間(0.5秒)"},
      {"lblWheelVertical", &S::WheelVertical, -5, L"ホイール縦回転時の移動量と方向(-5)"},
      {"lblWheelVertical", &S::WheelVertical, 0, L"ホイールの縦回転は行わない"},
      {"lblWheelHorizontal", &S::WheelHorizontal, 50, L"ホイール横倒し時の移動量と方向(50)"},
      {"lblWheelHorizontal", &S::WheelHorizontal, 0, L"ホイールの横倒しは行わない"},
      {"lblCursorHideTime", &S::CursorHideTime, 0, L"マウスカーソルを自動的に消さない"},
      {"lblCursorHideTime", &S::CursorHideTime, 30, L"30秒間操作しない場合、マウスカーソルを消す"},
      {"lblCursorSlowValue", &S::CursorSlowValue, 100, L"減速量(100)"},
      {"lblCursorToggle", &S::CursorToggle, 300, L"Shift、Ctrlキー２回連続押しの間隔(300ミリ秒)"},
      {"lblBigCurAlphaValue", &S::BigCurAlphaValue, 255, L"巨大マウスカーソルの透明度(255)"},
      {"lblBigCurTopMost", &S::BigCurTopMost, 1000, L"一定の処理回数ごとに前面移動する(1000回)"},
      {"lblChatteringTime", &S::ChatteringTime, 0, L"チャタリングと判断する間隔(0ミリ秒)"},
      {"lblTrayLeftClick", &S::TrayLeftClick, 3, L"トレイアイコンを左クリックした時の動作"},
  };
  std::set<std::string> covered;
  for (const auto& c : cases) {
    S s;
    s.*c.field = c.value;
    EXPECT_EQ(ValueLabelText(Def(c.label), s), c.want) << c.label << " " << c.value;
    covered.insert(c.label);
  }
  for (const TControlDef& c : SettingControls())
    if (c.Kind == TCtl::ValueLabel) EXPECT_TRUE(covered.count(c.Name)) << "no case for " << c.Name;
}

std::set<std::string> Names(const TControlValues& v, const S& s, bool visible) {
  std::set<std::string> off;
  for (const TControlDef& c : SettingControls()) {
    const TControlState st = ControlStateOf(c, v, s);
    if (!(visible ? st.Visible : st.Enabled)) off.insert(c.Name);
  }
  return off;
}

TEST(SettingControls, EverythingOffDisablesAndHidesExactlyTheDependents) {
  const S s;  // no wheel button, no slow-down, every box unticked
  const TControlValues v = ValuesFromSetting(s);
  const std::set<std::string> disabled = {
      "lblWinStartDelay", "barWinStartDelay", "boxWheelRelease", "lblWheelStartTime", "barWheelStartTime",
      "lblWheelCancelTime", "barWheelCancelTime", "lblWheelVertical", "barWheelVertical", "lblWheelHorizontal",
      "barWheelHorizontal", "lblWheelMethodV", "cmbWheelMethodV", "lblWheelMethodH", "cmbWheelMethodH",
      "lblWheelCursorMode", "cmbWheelCursorMode", "boxWheelSmooth", "cmbWheelAccel", "lblWheelAppList",
      "btnWheelIniLoad", "btnWheelIniSave",
      "grdWheelAppList", "btnCursorKeyHide", "lblCursorSlowValue", "barCursorSlowValue", "boxCursorKeyMove",
      "lblCursorToggle", "barCursorToggle", "edtCursorRevStaDot", "edtCursorRevRetDot", "lblCursorRevStaDot",
      "lblCursorRevRetDot", "boxCursorRevAll", "boxStartUpAdmin", "pnlImeMark", "lblImeMarkNLst", "edtImeMarkNSiz",
      "lblImeMarkBLst", "edtImeMarkBSiz", "boxImeCursorChg", "edtImeCursorFile", "btnImeCursorFile",
      "boxImeCaretNon", "lblImeCaretMaxLen", "edtImeCaretMaxLen"};
  EXPECT_EQ(Names(v, s, false), disabled);
  EXPECT_EQ(Names(v, s, true), (std::set<std::string>{"lblImeColor", "lblImeColorNon"}));

  S on;
  on.WheelButton = 1, on.CursorSlowDown = 6;
  for (auto f : MappedBools) on.*f = true;
  const TControlValues all = ValuesFromSetting(on);
  EXPECT_TRUE(Names(all, on, false).empty());
  EXPECT_TRUE(Names(all, on, true).empty());
}

TEST(SettingControls, EachRuleReadsItsOwnSource) {
  struct Case { const char* what; void (*set)(TControlValues&, S&); const char* control; TControlState want; };
  const Case cases[] = {
      // Check boxes count by the control's value, not by the record.
      {"start-up ticked", [](TControlValues& v, S&) { At(v, "boxStartUp").Number = 1; }, "barWinStartDelay", {true, true}},
      {"start-up in the record only", [](TControlValues&, S& s) { s.WinStartup = true; }, "barWinStartDelay", {false, true}},
      {"start-up ticked", [](TControlValues& v, S&) { At(v, "boxStartUp").Number = 1; }, "boxStartUpAdmin", {true, true}},
      {"start-up off", [](TControlValues&, S&) {}, "boxStartUpAdmin", {false, true}},
      {"key hide ticked", [](TControlValues& v, S&) { At(v, "boxCursorKeyHide").Number = 1; }, "btnCursorKeyHide", {true, true}},
      {"reverse ticked", [](TControlValues& v, S&) { At(v, "boxCursorReverse").Number = 1; }, "lblCursorRevRetDot", {true, true}},
      {"reverse only", [](TControlValues& v, S&) { At(v, "boxCursorReverse").Number = 1; }, "boxCursorRevAll", {true, true}},
      {"left hand only", [](TControlValues& v, S&) { At(v, "boxCursorLeftHand").Number = 1; }, "boxCursorRevAll", {true, true}},
      {"mark ticked", [](TControlValues& v, S&) { At(v, "boxImeMark").Number = 1; }, "pnlImeMark", {true, true}},
      {"mark ticked", [](TControlValues& v, S&) { At(v, "boxImeMark").Number = 1; }, "edtImeMarkBSiz", {true, true}},
      {"mark ticked", [](TControlValues& v, S&) { At(v, "boxImeMark").Number = 1; }, "btnImeCursorFile", {false, true}},
      {"cursor file only", [](TControlValues& v, S&) { At(v, "boxImeCursorChg").Number = 1; }, "edtImeCursorFile",
       {false, true}},
      {"mark and cursor file", [](TControlValues& v, S&) { At(v, "boxImeMark").Number = At(v, "boxImeCursorChg").Number = 1; },
       "btnImeCursorFile", {true, true}},
      {"caret ticked", [](TControlValues& v, S&) { At(v, "boxImeCaret").Number = 1; }, "edtImeCaretMaxLen", {true, true}},
      {"caret ticked", [](TControlValues& v, S&) { At(v, "boxImeCaret").Number = 1; }, "lblImeColor", {true, true}},
      {"caret ticked", [](TControlValues& v, S&) { At(v, "boxImeCaret").Number = 1; }, "lblImeColorNon", {true, false}},
      {"normal caret only", [](TControlValues& v, S&) { At(v, "boxImeCaretNon").Number = 1; }, "lblImeColorNon", {true, false}},
      {"both carets", [](TControlValues& v, S&) { At(v, "boxImeCaret").Number = At(v, "boxImeCaretNon").Number = 1; },
       "lblImeColorNon", {true, true}},
      // The wheel and cursor-condition rules read the record (written by the apply).
      {"wheel button in the combo only", [](TControlValues& v, S&) { At(v, "cmbWheelButton").Number = 2; },
       "cmbWheelMethodV", {false, true}},
      {"wheel button 5", [](TControlValues&, S& s) { s.WheelButton = 5; }, "grdWheelAppList", {true, true}},
      {"wheel button 2 paused by the hotkey", [](TControlValues&, S& s) { s.WheelButton = 2; HookPaused = true; },
       "barWheelStartTime", {true, true}},
      {"slow-down item 1", [](TControlValues&, S& s) { s.CursorSlowDown = 1; }, "boxCursorKeyMove", {true, true}},
      {"cross line double Shift", [](TControlValues&, S& s) { s.CursorCrossLine = 6; }, "barCursorToggle", {true, true}},
      {"adjust double Ctrl", [](TControlValues&, S& s) { s.CursorAjustKey = 7; }, "lblCursorToggle", {true, true}},
      {"slow-down double Ctrl", [](TControlValues&, S& s) { s.CursorSlowDown = 7; }, "barCursorToggle", {true, true}},
      {"slow-down Ctrl held", [](TControlValues&, S& s) { s.CursorSlowDown = 5; }, "barCursorToggle", {false, true}},
      {"cross line Pause", [](TControlValues&, S& s) { s.CursorCrossLine = 8; }, "barCursorToggle", {false, true}},
  };
  for (const Case& c : cases) {
    S s;
    TControlValues v = ValuesFromSetting(s);
    c.set(v, s);
    EXPECT_EQ(ControlStateOf(Def(c.control), v, s), c.want) << c.what << ": " << c.control;
    HookPaused = false;
  }
  S s;
  EXPECT_FALSE(SaveButtonsEnabled(s));
  s.Changing = true;
  EXPECT_TRUE(SaveButtonsEnabled(s));
}

TEST(SettingControls, ColourLabelTextByLuminance) {
  const struct { TColor c; bool dark; } cases[] = {
      {0xFFFFFF, true},  {0x000000, false}, {0xFF0000, false},  // pure blue, L ≈ 29.2
      {0x0000FF, false}, {0x00FF00, true},  {0x00FFFF, true},  {0xFFFF00, true},
      // Grey 136 is 136.000136 with these weights, just above the line; no
      // byte triple gives exactly 136.
      {0x888888, true},  {0x878787, false},
  };
  for (const auto& c : cases) EXPECT_EQ(DarkTextOn(c.c), c.dark) << std::hex << c.c;
}

TEST(SettingControls, ApplyPlanFollowsOnlyTheControlsThatNeedMore) {
  S s;
  s.CursorSlowDown = 2, s.CursorCrossLine = 1, s.CursorAjustKey = 3;  // no double-press item
  s.BigCurFile = L"C:\\big\\Arrow.png";
  const struct { const char* control; TApplyPlan want; } special[] = {
      {"boxCursorReverse", {.OrientationChanged = true}},
      {"boxCursorLeftHand", {.OrientationChanged = true}},
      {"boxCursorRevAll", {.OrientationChanged = true, .RestartRegChange = true}},
      {"edtBigCurImageFile", {.BigCursorChanged = true}},
      {"cmbBigCurExpRatio", {.BigCursorChanged = true}},
      {"boxBigCurNoTrans", {.BigCursorChanged = true}},
      {"edtImeCursorFile", {.ImeCursorChanged = true}},
      {"edtImeMarkNSiz", {.ImeCursorChanged = true}},
      {"boxImeMark", {.MarksRedraw = true}},
      {"edtImeMarkBSiz", {.MarksRedraw = true}},
      {"boxUseHookExW", {.HookKindChanged = true}},
      {"cmbCursorCrossLine", {.ResetCrossLineToggle = true}},
      {"cmbCursorAjust", {.ResetAjustToggle = true}},
      {"cmbCursorSlowDown", {.ResetSlowToggle = true}},  // 2 -> 3: neither is a double press
  };
  EXPECT_EQ(PlanApply(ValuesFromSetting(s), s), TApplyPlan{});
  const auto& controls = SettingControls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    TControlValues v = ValuesFromSetting(s);
    v[i].Number ^= 1;
    v[i].Text += L"1";
    TApplyPlan want;
    for (const auto& c : special)
      if (std::string(c.control) == controls[i].Name) want = c.want;
    EXPECT_EQ(PlanApply(v, s), want) << "changed " << controls[i].Name;
  }
  // The path compares exactly: a change of case is another picture.
  TControlValues v = ValuesFromSetting(s);
  At(v, "edtBigCurImageFile").Text = L"C:\\big\\arrow.png";
  EXPECT_TRUE(PlanApply(v, s).BigCursorChanged);
}

TEST(SettingControls, HotKeysCollideOnlyWhenEqualAndSet) {
  const struct { TShortCut term, hook, big; bool collide; } cases[] = {
      {0, 0, 0, false},           {0x4141, 0, 0x4141, true}, {0x4141, 0x4141, 0, true},
      {0, 0x4142, 0x4142, true},  {0x4141, 0x4142, 0x4143, false}, {0x4141, 0x2141, 0x8141, false},
  };
  // Checked as registered: on the pairs the fields give.
  const auto pair = [](TShortCut s) { return HotKeyPairOf(RawHotKeyOf(s)); };
  for (const auto& c : cases)
    EXPECT_EQ(HotKeysCollide(pair(c.term), pair(c.hook), pair(c.big)), c.collide)
        << c.term << " " << c.hook << " " << c.big;
  // Modifiers with no key register nothing, so they collide with nothing.
  EXPECT_FALSE(HotKeysCollide(THotKeyPair{2, 0}, THotKeyPair{2, 0}, THotKeyPair{2, 0}));
}

TEST(SettingControls, HotKeyWordsAndRegistrationPair) {
  // shortcut, raw word of the hot-key field, RegisterHotKey's modifiers and code
  const struct { TShortCut shortcut; std::uint16_t raw; std::uint32_t modi, code; } cases[] = {
      {0x0000, 0x0000, 0, 0},
      {0x2041, 0x0141, 4, 0x41},  // Shift+A
      {0x4041, 0x0241, 2, 0x41},  // Ctrl+A
      {0x8041, 0x0441, 1, 0x41},  // Alt+A
      {0xE070, 0x0770, 7, 0x70},  // Ctrl+Alt+Shift+F1
      {0x4025, 0x0A25, 2, 0x25},  // Ctrl+Left: an extended key, named as such in the field
      {0x802E, 0x0C2E, 1, 0x2E},  // Alt+Delete
      {0x0064, 0x0064, 0, 0x64},  // number-pad 4 stays a number-pad key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shortcut);
    EXPECT_EQ(RawHotKeyOf(c.shortcut), c.raw);
    EXPECT_EQ(ShortCutOfRaw(c.raw), c.shortcut);
    EXPECT_EQ(HotKeyPairOf(c.raw), (THotKeyPair{c.modi, c.code}));
  }
  // The field may report the extended flag on any key; it is dropped.
  EXPECT_EQ(ShortCutOfRaw(0x0E41), 0xC041);
  EXPECT_EQ(HotKeyPairOf(0x0E41), (THotKeyPair{3, 0x41}));
}

TEST(SettingControls, HotSpotFromTheFileName) {
  const struct { const wchar_t* path; std::optional<THotSpot> want; } cases[] = {
      {L"arrow.12.34.png", THotSpot{12, 34}},
      {L"C:\\my.1.2\\arrow.12.34.png", THotSpot{12, 34}},  // the folder's dots do not count
      {L"D:/cur/hand.0.9999.bmp", THotSpot{0, 9999}},
      {L"big arrow 5 6.png", THotSpot{5, 6}},
      {L"a.b.7.8.gif", THotSpot{7, 8}},
      {L"arrow.12 .34.png", THotSpot{12, 34}},
      {L"a.b.png", std::nullopt},
      {L"12.34.png", std::nullopt},
      {L"x.10000.5.png", std::nullopt},
      {L"x.5.-1.png", std::nullopt},
      {L"x.five.5.png", std::nullopt},
      {L"C:\\a.1.2.3\\plain.png", std::nullopt},
      {L"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path, c.path + wcslen(c.path)));
    const auto got = HotSpotFromFileName(c.path);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) EXPECT_EQ(*got, *c.want);
  }
}

TEST(SettingControls, CentreHotSpot) {
  const struct { std::uint32_t w, h; THotSpot want; } cases[] = {
      {32, 32, {15, 15}}, {33, 17, {16, 8}}, {1, 2, {0, 0}},
      {0, 0, {0, 0}},  // nothing decoded: the corner, not a wrapped 2^31 - 1
      {0, 10, {0, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(CentreHotSpot(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(SettingControls, NumericEditInput) {
  for (wchar_t ch : std::wstring(L"0123456789\b")) EXPECT_TRUE(NumberEditAccepts(ch)) << int(ch);
  for (wchar_t ch : std::wstring(L"-+ .a/:０\r")) EXPECT_FALSE(NumberEditAccepts(ch)) << int(ch);
  EXPECT_EQ(DigitsOnly(L"１2a-3 4\r\n"), L"234");

  const struct { const wchar_t* text; const wchar_t* exit; const wchar_t* caretExit; } cases[] = {
      {L"", L"0", L"20"},     {L"12", L"12", L"12"}, {L"007", L"007", L"007"}, {L"abc", L"0", L"20"},
      {L"3", L"3", L"20"},    {L"4", L"4", L"4"},    {L"-5", L"0", L"20"},    {L"99999999999", L"0", L"20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberTextOnExit(c.text), c.exit) << std::string(c.text, c.text + wcslen(c.text));
    EXPECT_EQ(ImeCaretMaxLenTextOnExit(c.text), c.caretExit) << std::string(c.text, c.text + wcslen(c.text));
  }
}

}  // namespace
