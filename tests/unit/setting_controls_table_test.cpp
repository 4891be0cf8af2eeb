// The settings window's control table: every control with its caption,
// items and range, and a layout that neither overlaps nor leaves the page
// and runs in tab order. Portable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "ui/logic/setting_controls.h"

namespace {

const TControlDef& Def(const char* name) {
  const int i = ControlIndex(name);
  EXPECT_GE(i, 0) << name;
  static const TControlDef none{};
  return i >= 0 ? SettingControls()[i] : none;
}

struct Named { TSettingPage page; const char* name; TCtl kind; const wchar_t* caption; };
using enum TCtl;
const Named Expected[] = {
    {tsIntro, "lblIntroMsg1", Label, nullptr},
    {tsCommon, "boxStartUp", CheckBox, L"Windows起動時に自動的に起動する"},
    {tsCommon, "boxStartUpAdmin", CheckBox, L"管理者権限で起動する"},
    {tsCommon, "lblWinStartDelay", ValueLabel, L"起動後、すぐに初期化処理を行う"},
    {tsCommon, "barWinStartDelay", TrackBar, L""},
    {tsCommon, "boxOrgCursorHide", CheckBox, L"独自マウスカーソルも消す"},
    {tsCommon, "lblTrayLeftClick", Label, L"トレイアイコンを左クリックした時の動作"},
    {tsCommon, "cmbTrayLeftClick", Combo, L""},
    {tsCommon, "lblCurInterval", ValueLabel, L"マウスカーソルを把握する間隔"},
    {tsCommon, "barCurInterval", TrackBar, L""},
    {tsCommon, "lblTermHotKey", Label, L"緊急終了用のホットキー"},
    {tsCommon, "hotTermHotKey", HotKey, L""},
    {tsCommon, "lblHookHotKey", Label, L"フック処理一部無効化用のホットキー"},
    {tsCommon, "hotHookHotKey", HotKey, L""},
    {tsCommon, "boxUseHookExW", CheckBox, L"SetWindowsHookExWに戻す"},
    {tsCommon, "lblLanguage", Label, L"Language"},
    {tsCommon, "cmbLanguage", Combo, L""},
    {tsWheel, "lblWheelButton", Label, L"ホイールモード切り替えに使用するボタン"},
    {tsWheel, "cmbWheelButton", Combo, L""},
    {tsWheel, "boxWheelRelease", CheckBox, L"ホイールモード切り替え用ボタンで解除する"},
    {tsWheel, "lblWheelStartTime", ValueLabel, L"ホイール機能有効化までの時間"},
    {tsWheel, "barWheelStartTime", TrackBar, L""},
    {tsWheel, "lblWheelCancelTime", ValueLabel, L"ホイール機能有効化の解除は行わない"},
    {tsWheel, "barWheelCancelTime", TrackBar, L""},
    {tsWheel, "lblWheelVertical", ValueLabel, L"ホイールの縦回転は行わない"},
    {tsWheel, "barWheelVertical", TrackBar, L""},
    {tsWheel, "lblWheelHorizontal", ValueLabel, L"ホイールの横倒しは行わない"},
    {tsWheel, "barWheelHorizontal", TrackBar, L""},
    {tsWheel, "lblWheelMethodV", Label, L"ホイール機能の実現方法(縦)"},
    {tsWheel, "cmbWheelMethodV", Combo, L""},
    {tsWheel, "lblWheelMethodH", Label, L"ホイール機能の実現方法(横)"},
    {tsWheel, "cmbWheelMethodH", Combo, L""},
    {tsWheel, "lblWheelCursorMode", Label, L"ホイールモード時のマウスカーソル"},
    {tsWheel, "cmbWheelCursorMode", Combo, L""},
    {tsWheel, "boxWheelSmooth", CheckBox, L"なめらかにスクロールする"},
    {tsWheel, "cmbWheelAccel", Combo, L""},
    {tsWheel, "lblWheelAppList", Label, L"アプリケーションごとのホイール機能実現方法"},
    {tsWheel, "btnWheelIniLoad", Button, L"定義読込"},
    {tsWheel, "btnWheelIniSave", Button, L"定義保存"},
    {tsWheel, "grdWheelAppList", Grid, L""},
    {tsCursor, "lblCursorHideTime", ValueLabel, L"マウスカーソルを自動的に消さない"},
    {tsCursor, "barCursorHideTime", TrackBar, L""},
    {tsCursor, "boxCursorKeyHide", CheckBox, L"キー入力時、すぐにマウスカーソルを消す"},
    {tsCursor, "btnCursorKeyHide", Button, L"詳細設定"},
    {tsCursor, "lblCursorCrossLine", Label, L"クロス線を表示する時の条件"},
    {tsCursor, "cmbCursorCrossLine", Combo, L""},
    {tsCursor, "lblCursorAjust", Label, L"垂直水平補正する時の条件"},
    {tsCursor, "cmbCursorAjust", Combo, L""},
    {tsCursor, "lblCursorSlowDown", Label, L"減速機能を有効にする時の条件"},
    {tsCursor, "cmbCursorSlowDown", Combo, L""},
    {tsCursor, "lblCursorSlowValue", ValueLabel, L"減速量("},
    {tsCursor, "barCursorSlowValue", TrackBar, L""},
    {tsCursor, "boxCursorKeyMove", CheckBox, L"減速機能有効時、カーソルキーによるマウスカーソル移動ができるようにする"},
    {tsCursor, "lblCursorToggle", ValueLabel, L"Shift、Ctrlキー２回連続押しの間隔("},
    {tsCursor, "barCursorToggle", TrackBar, L""},
    {tsCursor, "boxCursorReverse", CheckBox, L"画面端でマウスカーソルを反転させる"},
    {tsCursor, "lblCursorRevStaDot", Label, L"反転開始位置（ドット）"},
    {tsCursor, "edtCursorRevStaDot", NumberEdit, L""},
    {tsCursor, "lblCursorRevRetDot", Label, L"反転戻し位置（ドット）"},
    {tsCursor, "edtCursorRevRetDot", NumberEdit, L""},
    {tsCursor, "boxCursorLeftHand", CheckBox, L"マウスカーソルの向きを左右反転させる"},
    {tsCursor, "boxCursorRevAll", CheckBox, L"全種類のマウスカーソルを反転させる"},
    {tsBigCur, "lblBigCurFile", Label, L"巨大マウスカーソルに使用する画像ファイル（未指定やファイルが見つからない場合は無効）"},
    {tsBigCur, "edtBigCurImageFile", PathEdit, L""},
    {tsBigCur, "btnBigCurFile", Button, L"選択"},
    {tsBigCur, "btnBigCurFileClear", Button, L"クリア"},
    {tsBigCur, "lblBigCurHotPointX", Label, L"ホットスポット X="},
    {tsBigCur, "edtBigCurHotPointX", NumberEdit, L""},
    {tsBigCur, "lblBigCurHotPointY", Label, L"Y="},
    {tsBigCur, "edtBigCurHotPointY", NumberEdit, L""},
    {tsBigCur, "btnBigCurHotPointCalc", Button, L"中央値設定"},
    {tsBigCur, "boxBigCurNoTrans", CheckBox, L"画像ファイルの右下の色を透明色にしない"},
    {tsBigCur, "boxBigCurStdCurDisp", CheckBox,
     L"複数画像形式時、通常のマウスカーソルに対応する画像がない場合、通常のマウスカーソルを表示する"},
    {tsBigCur, "lblBigCurExpRatio", Label, L"画像ファイル無効時のマウスカーソル拡大率"},
    {tsBigCur, "cmbBigCurExpRatio", Combo, L""},
    {tsBigCur, "lblBigCurAlphaValue", ValueLabel, L"巨大マウスカーソルの透明度("},
    {tsBigCur, "barBigCurAlphaValue", TrackBar, L""},
    {tsBigCur, "boxBigCurRevRotate", CheckBox, L"上下反転は回転方式を採用する"},
    {tsBigCur, "boxBigCurStartup", CheckBox, L"起動直後から巨大マウスを使用する"},
    {tsBigCur, "lblBigCurHotkey", Label, L"マウスカーソル切り替え用のホットキー"},
    {tsBigCur, "hotBigCurHotkey", HotKey, L""},
    {tsBigCur, "lblBigCurTopMost", ValueLabel, L"一定の処理回数ごとに前面移動する("},
    {tsBigCur, "barBigCurTopMost", TrackBar, L""},
    {tsBigCur, "lblBigCurOrgCur", Label, L"独自マウスカーソル時に表示するマウスカーソル"},
    {tsBigCur, "cmbBigCurOrgCur", Combo, L""},
    {tsChattering, "lblChatteringMode", Label, L"チャタリング対策の方式"},
    {tsChattering, "cmbChatteringMode", Combo, L""},
    {tsChattering, "gbxChatteringMode1", GroupBox, L"ボタンの動作を変更する方式"},
    {tsChattering, "lblChatteringChgBtn1", Label, L"第１ボタン（左ボタン）"},
    {tsChattering, "cmbChatteringChgBtn1", Combo, L""},
    {tsChattering, "lblChatteringChgBtn2", Label, L"第２ボタン（右ボタン）"},
    {tsChattering, "cmbChatteringChgBtn2", Combo, L""},
    {tsChattering, "lblChatteringChgBtn3", Label, L"第３ボタン（中ボタン）"},
    {tsChattering, "cmbChatteringChgBtn3", Combo, L""},
    {tsChattering, "lblChatteringChgBtn4", Label, L"第４ボタン（戻るボタン）"},
    {tsChattering, "cmbChatteringChgBtn4", Combo, L""},
    {tsChattering, "lblChatteringChgBtn5", Label, L"第５ボタン（進むボタン）"},
    {tsChattering, "cmbChatteringChgBtn5", Combo, L""},
    {tsChattering, "gbxChatteringMode2", GroupBox, L"ボタンのイベントを破棄する方式"},
    {tsChattering, "lblChatteringButton", Label, L"チャタリング対策を行うボタン"},
    {tsChattering, "cmbChatteringButton", Combo, L""},
    {tsChattering, "lblChatteringTime", ValueLabel, L"チャタリングと判断する間隔("},
    {tsChattering, "barChatteringTime", TrackBar, L""},
    {tsIme, "boxImeMark", CheckBox, L"日本語入力時、マウスカーソルにマークをつける"},
    {tsIme, "pnlImeMark", Panel, L""},
    {tsIme, "lblImeMarkNLst", Label, L"通常のマウスカーソル用　　フォントサイズ="},
    {tsIme, "edtImeMarkNSiz", NumberEdit, L""},
    {tsIme, "lblImeMarkBLst", Label, L"巨大マウスカーソル用　　　フォントサイズ="},
    {tsIme, "edtImeMarkBSiz", NumberEdit, L""},
    {tsIme, "boxImeCursorChg", CheckBox, L"通常のマウスカーソルはマーク付けではなく、指定したマウスカーソルに変更する"},
    {tsIme, "edtImeCursorFile", PathEdit, L""},
    {tsIme, "btnImeCursorFile", Button, L"選択"},
    {tsIme, "boxImeCaret", CheckBox, L"日本語入力時、キャレットの色を変更する"},
    {tsIme, "lblImeColor", ColourLabel, L"ここをクリックして色を設定"},
    {tsIme, "boxImeCaretNon", CheckBox, L"通常時のキャレットの色も変更する"},
    {tsIme, "lblImeColorNon", ColourLabel, L"ここをクリックして色を設定"},
    {tsIme, "lblImeCaretMaxLen", Label, L"キャレットの最大幅"},
    {tsIme, "edtImeCaretMaxLen", NumberEdit, L""},
};

TEST(SettingControlTable, EveryControlOnceWithItsPageKindAndCaption) {
  const auto& controls = SettingControls();
  ASSERT_EQ(controls.size(), std::size(Expected));
  std::set<std::string> names;
  for (const TControlDef& c : controls) EXPECT_TRUE(names.insert(c.Name).second) << "twice: " << c.Name;
  for (const Named& e : Expected) {
    SCOPED_TRACE(e.name);
    const TControlDef& c = Def(e.name);
    EXPECT_EQ(c.Page, e.page);
    EXPECT_EQ(c.Kind, e.kind);
    if (e.caption) EXPECT_EQ(c.Caption, e.caption);
  }
  // Thirteen lines, each ending in a carriage return; the version line follows.
  EXPECT_EQ(Def("lblIntroMsg1").Caption, SettingIntroText);
  const std::wstring intro(SettingIntroText);
  EXPECT_EQ(intro.size(), 289u);
  EXPECT_EQ(std::count(intro.begin(), intro.end(), L'\r'), 13);
  EXPECT_EQ(intro.find(L'\n'), std::wstring::npos);
  EXPECT_EQ(intro.substr(intro.size() - 4), L"。\r\r\r");

  const std::wstring pages[] = {L"はじめに", L"共通", L"ホイール機能", L"マウスカーソル制御", L"巨大マウスカーソル",
                                L"チャタリング対策", L"日本語入力"};
  for (int p = 0; p < SettingPageCount; ++p) EXPECT_EQ(SettingPageCaptions[p], pages[p]);
}

TEST(SettingControlTable, ComboItems) {
  const std::vector<std::wstring> conditions = {
      L"ScrollLockランプ点灯中", L"CapsLockランプ点灯中",         L"NumLockランプ点灯中",
      L"Shiftキー押下中",        L"Ctrlキー押下中",               L"Shiftキー２回連続押しで切り替え",
      L"Ctrlキー２回連続押しで切り替え", L"Pause(Break)キー押下で切り替え"};
  auto withFirst = [&](const wchar_t* first) {
    std::vector<std::wstring> items = {first};
    items.insert(items.end(), conditions.begin(), conditions.end());
    return items;
  };
  const std::wstring keep = L"変更しない（チャタリング対策対象外）", off = L"このボタンは使用しない（ボタンの無効化）";
  const struct { const char* name; std::vector<std::wstring> items; } cases[] = {
      {"cmbTrayLeftClick",
       {L"何もしない", L"ポップアップメニューを表示", L"設定画面を表示", L"キーボードの掃除",
        L"マウス／トラックボールの掃除", L"巨大マウスカーソル切り替え", L"再初期化", L"終了する"}},
      {"cmbLanguage", {L"Windows に合わせる", L"日本語", L"English"}},
      {"cmbWheelButton",
       {L"ホイール機能は使用しない", L"第１ボタン（左ボタン）", L"第２ボタン（右ボタン）", L"第３ボタン（中ボタン）",
        L"第４ボタン（戻るボタン）", L"第５ボタン（進むボタン）"}},
      {"cmbWheelMethodV", {L"ホイール", L"スクロール", L"無し"}},
      {"cmbWheelMethodH", {L"ホイール", L"スクロール", L"無し"}},
      {"cmbWheelCursorMode",
       {L"通常のマウスカーソル", L"Movalyのマウスカーソル(非表示あり)", L"Movalyのマウスカーソル(非表示なし)",
        L"マウスカーソルは表示しない"}},
      {"cmbWheelAccel", {L"加速しない", L"弱く加速する", L"強く加速する"}},
      {"cmbCursorCrossLine", withFirst(L"表示しない")},
      {"cmbCursorAjust", withFirst(L"補正しない")},
      {"cmbCursorSlowDown", withFirst(L"減速しない")},
      {"cmbBigCurExpRatio", {L"2倍", L"3倍", L"4倍", L"5倍", L"6倍", L"7倍", L"8倍", L"9倍"}},
      {"cmbBigCurOrgCur",
       {L"独自マウスカーソルのみ表示", L"巨大マウスカーソルのみ表示(Type1)", L"巨大マウスカーソルのみ表示(Type2)",
        L"両方表示"}},
      {"cmbChatteringMode",
       {L"チャタリング対策は行わない", L"ボタンの動作を変更する方式", L"ボタンのイベントを破棄する方式"}},
      {"cmbChatteringButton",
       {L"第１ボタン（左ボタン）", L"第２ボタン（右ボタン）", L"第３ボタン（中ボタン）", L"第４ボタン（戻るボタン）",
        L"第５ボタン（進むボタン）"}},
      {"cmbChatteringChgBtn1",
       {keep, off, L"第２ボタン（右ボタン）として動作する", L"第３ボタン（中ボタン）として動作する",
        L"第４ボタン（戻るボタン）として動作する", L"第５ボタン（進むボタン）として動作する"}},
      {"cmbChatteringChgBtn2",
       {keep, off, L"第１ボタン（左ボタン）として動作する", L"第３ボタン（中ボタン）として動作する",
        L"第４ボタン（戻るボタン）として動作する", L"第５ボタン（進むボタン）として動作する"}},
      {"cmbChatteringChgBtn3",
       {keep, off, L"第１ボタン（左ボタン）として動作する", L"第２ボタン（右ボタン）として動作する",
        L"第４ボタン（戻るボタン）として動作する", L"第５ボタン（進むボタン）として動作する"}},
      {"cmbChatteringChgBtn4",
       {keep, off, L"第１ボタン（左ボタン）として動作する", L"第２ボタン（右ボタン）として動作する",
        L"第３ボタン（中ボタン）として動作する", L"第５ボタン（進むボタン）として動作する"}},
      {"cmbChatteringChgBtn5",
       {keep, off, L"第１ボタン（左ボタン）として動作する", L"第２ボタン（右ボタン）として動作する",
        L"第３ボタン（中ボタン）として動作する", L"第４ボタン（戻るボタン）として動作する"}},
  };
  int combos = 0;
  for (const TControlDef& c : SettingControls()) combos += c.Kind == TCtl::Combo;
  EXPECT_EQ(combos, static_cast<int>(std::size(cases)));
  for (const auto& c : cases) EXPECT_EQ(Def(c.name).Items, c.items) << c.name;
}

TEST(SettingControlTable, TrackBarRangesAndNumericEdits) {
  const struct { const char* name; int min, max, page, tick; } bars[] = {
      {"barWinStartDelay", 0, 120, 5, 5},     {"barCurInterval", 10, 1000, 10, 50},
      {"barWheelStartTime", 1, 20, 2, 1},     {"barWheelCancelTime", 0, 20, 2, 1},
      {"barWheelVertical", -50, 50, 5, 5},    {"barWheelHorizontal", -50, 50, 5, 5},
      {"barCursorHideTime", 0, 60, 5, 5},     {"barCursorSlowValue", 10, 200, 20, 10},
      {"barCursorToggle", 50, 900, 50, 50},   {"barBigCurAlphaValue", 1, 255, 15, 15},
      {"barBigCurTopMost", 1, 1000, 50, 50},  {"barChatteringTime", 10, 300, 10, 10},
  };
  const struct { const char* name; int maxLength, emptyValue; } edits[] = {
      {"edtCursorRevStaDot", 3, 0}, {"edtCursorRevRetDot", 3, 0}, {"edtBigCurHotPointX", 4, 0},
      {"edtBigCurHotPointY", 4, 0}, {"edtImeMarkNSiz", 2, 0},     {"edtImeMarkBSiz", 2, 0},
      {"edtImeCaretMaxLen", 3, 20},
  };
  int barCount = 0, editCount = 0;
  for (const TControlDef& c : SettingControls()) {
    barCount += c.Kind == TCtl::TrackBar;
    editCount += c.Kind == TCtl::NumberEdit;
  }
  EXPECT_EQ(barCount, static_cast<int>(std::size(bars)));
  EXPECT_EQ(editCount, static_cast<int>(std::size(edits)));
  for (const auto& b : bars) {
    const TControlDef& c = Def(b.name);
    EXPECT_EQ((std::vector<int>{c.Min, c.Max, c.PageSize, c.Frequency}), (std::vector<int>{b.min, b.max, b.page, b.tick}))
        << b.name;
  }
  for (const auto& e : edits) {
    EXPECT_EQ(Def(e.name).MaxLength, e.maxLength) << e.name;
    EXPECT_EQ(Def(e.name).EmptyValue, e.emptyValue) << e.name;
  }
}

// Page coordinates of a control; group box children are in page coordinates too.
struct Rect { int l, t, r, b; };
Rect RectOf(const TControlDef& c) { return {c.Left, c.Top, c.Left + c.Width, c.Top + c.Height}; }
bool Intersect(const Rect& a, const Rect& b) { return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b; }
bool Inside(const Rect& in, const Rect& out) { return in.l >= out.l && in.t >= out.t && in.r <= out.r && in.b <= out.b; }

TEST(SettingControlTable, LayoutRule) {
  const std::set<std::string> indented = {"lblWinStartDelay",   "boxWheelRelease", "lblCursorSlowValue",
                                          "boxCursorKeyMove",   "lblCursorToggle", "boxImeCaretNon",
                                          "lblImeCaretMaxLen"};
  for (const TControlDef& c : SettingControls()) {
    SCOPED_TRACE(c.Name);
    const std::string name = c.Name;
    if (c.Page != tsIntro && !c.Parent && c.Kind != TCtl::GroupBox && c.Kind != TCtl::Placeholder) {
      const int offset = (c.Top - 4) % 30;  // text sits a few pixels into its row
      EXPECT_TRUE(c.Top >= 4 && offset <= 3) << "top " << c.Top;
    }
    if (indented.count(name)) EXPECT_EQ(c.Left, 20);
    if (c.Kind == TCtl::TrackBar) EXPECT_EQ((std::pair{c.Left, c.Width}), (std::pair{312, 270}));
    if (c.Kind == TCtl::HotKey) EXPECT_EQ((std::pair{c.Left, c.Width}), (std::pair{320, 260}));
    if (c.Kind == TCtl::Combo) {
      const int width = name.starts_with("cmbWheelMethod") ? 100 : name == "cmbBigCurExpRatio" ? 50 : 260;
      const int left = c.Page == tsChattering ? 254 : 320;
      EXPECT_EQ((std::pair{c.Left, c.Width}), (std::pair{left, width}));
    }
    if (c.Kind == TCtl::Button) EXPECT_EQ(c.Height, 25);
  }
  EXPECT_EQ((std::pair{Def("lblImeColor").Width, Def("lblImeColor").Height}), (std::pair{180, 20}));
  // The application list keeps the rest of its page below its caption.
  EXPECT_GT(Def("grdWheelAppList").Top, Def("lblWheelAppList").Top);
  EXPECT_EQ(Def("grdWheelAppList").Top + Def("grdWheelAppList").Height, SettingPageHeight - 4);
}

TEST(SettingControlTable, NothingOverlapsAndEverythingFitsItsPageAndGroup) {
  const auto& controls = SettingControls();
  const Rect page{0, 0, SettingPageWidth, SettingPageHeight};
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const TControlDef& a = controls[i];
    EXPECT_TRUE(a.Width > 0 && a.Height > 0 && Inside(RectOf(a), page)) << a.Name;
    if (a.Parent) {
      const TControlDef& group = Def(a.Parent);
      EXPECT_TRUE(group.Kind == TCtl::GroupBox || group.Kind == TCtl::Panel) << a.Name;
      EXPECT_EQ(group.Page, a.Page) << a.Name;
      // Below the group's caption, inside its frame; a panel has neither.
      const int caption = group.Kind == TCtl::GroupBox ? 16 : 0, frame = group.Kind == TCtl::GroupBox ? 4 : 0;
      EXPECT_TRUE(Inside(RectOf(a), {group.Left + frame, group.Top + caption, group.Left + group.Width - frame,
                                     group.Top + group.Height - frame / 2}))
          << a.Name;
    }
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const TControlDef& b = controls[j];
      const bool sameParent = (!a.Parent && !b.Parent) || (a.Parent && b.Parent && std::string(a.Parent) == b.Parent);
      if (a.Page == b.Page && sameParent)
        EXPECT_FALSE(Intersect(RectOf(a), RectOf(b))) << a.Name << " overlaps " << b.Name;
    }
  }
}

TEST(SettingControlTable, TabOrderRunsPageByPageTopToBottomLeftToRight) {
  const auto& controls = SettingControls();
  for (std::size_t i = 1; i < controls.size(); ++i) {
    const TControlDef& a = controls[i - 1];
    const TControlDef& b = controls[i];
    SCOPED_TRACE(std::string(a.Name) + " -> " + b.Name);
    ASSERT_LE(a.Page, b.Page);
    if (a.Page != b.Page) continue;
    const bool sameRow = std::abs(b.Top - a.Top) < 10;
    EXPECT_TRUE(sameRow ? b.Left > a.Left : b.Top > a.Top);
  }
  for (int p = 0; p < SettingPageCount; ++p)
    EXPECT_TRUE(std::any_of(controls.begin(), controls.end(), [&](const TControlDef& c) { return c.Page == p; }));
}

}  // namespace
