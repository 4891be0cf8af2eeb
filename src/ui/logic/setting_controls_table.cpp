// The settings window's controls, page by page in tab order, with their
// places, captions, items, ranges and fields. Portable.
#include <string_view>

#include "ui/logic/setting_controls.h"

const wchar_t* const SettingPageCaptions[SettingPageCount] = {
    L"はじめに", L"共通", L"ホイール機能", L"マウスカーソル制御", L"巨大マウスカーソル", L"チャタリング対策", L"日本語入力",
};

const wchar_t* const SettingIntroText =
    L"変更した設定は「保存する」ボタンで保存しなくてもすぐに反映されます。\r"
    L"試しに使ってみたい時や設定値を微調整するときにわざわざ保存しなくてもすぐに試せます。\r"
    L"(一部の設定を除く。詳細はヘルプ参照)\r"
    L"\r"
    L"「元に戻す」ボタンを押すと変更した設定はすべて変更前に戻ります。\r"
    L"ただし、保存した後は保存する前に戻せませんので注意してください。\r"
    L"\r"
    L"設定を保存せずに、この設定画面を閉じた場合、当ソフトを終了するまでは変更した設定を内部で保持しています。\r"
    L"保存せずに終了した場合は次回起動時に変更前の設定に戻ります。\r"
    L"\r"
    L"詳細はヘルプボタンをクリックして表示されるドキュメントをご覧ください。\r"
    L"\r"
    L"\r";

const wchar_t* const SettingButtonCaptions[SettingButtonCount] = {
    L"ヘルプ", L"マウスのプロパティを表示", L"保存する", L"元に戻す", L"閉じる",
};

namespace {

using S = TACFSetting;

TFieldRef Ref(bool S::*f) { return {.Kind = TFieldRef::Bool, .B = f}; }
TFieldRef Ref(std::int32_t S::*f) { return {.Kind = TFieldRef::Int, .I = f}; }
TFieldRef Ref(TShortCut S::*f) { return {.Kind = TFieldRef::ShortCut, .S = f}; }
TFieldRef Ref(std::wstring S::*f) { return {.Kind = TFieldRef::Text, .T = f}; }
TFieldRef ColourRef(TColor S::*f) { return {.Kind = TFieldRef::Colour, .I = f}; }

constexpr int RowY(int row) { return 4 + 30 * row; }

// Builds one page's rows. Every control of a row sits in the row's 30-pixel
// band; text is nudged down so that it lines up with the combo beside it.
class TPage {
 public:
  TPage(std::vector<TControlDef>& out, TSettingPage page) : out_(out), page_(page) {}

  TControlDef& Add(const char* name, TCtl kind, std::wstring caption, int left, int top, int width, int height) {
    TControlDef& c = out_.emplace_back();
    c.Name = name;
    c.Page = page_;
    c.Kind = kind;
    c.Caption = std::move(caption);
    c.Left = left, c.Top = top, c.Width = width, c.Height = height;
    c.Parent = parent_;
    return c;
  }
  // A row's caption, left of its control.
  TControlDef& Caption(const char* name, int row, std::wstring text, bool indented = false, bool value = false) {
    const int x = indented ? 20 : 4;
    return Add(name, value ? TCtl::ValueLabel : TCtl::Label, std::move(text), x, RowY(row) + 3, 310 - x, 20);
  }
  TControlDef& ValueCaption(const char* name, int row, std::wstring text, bool indented = false) {
    return Caption(name, row, std::move(text), indented, true);
  }
  TControlDef& Check(const char* name, int row, std::wstring text, bool S::*f, bool indented = false,
                     int width = 0) {
    const int x = indented ? 20 : 4;
    TControlDef& c = Add(name, TCtl::CheckBox, std::move(text), x, RowY(row) + 2, width ? width : 704 - x, 20);
    c.Field = Ref(f);
    return c;
  }
  TControlDef& Combo(const char* name, int row, std::vector<std::wstring> items, std::int32_t S::*f,
                     int width = 260, int left = 320) {
    TControlDef& c = Add(name, TCtl::Combo, L"", left, RowY(row), width, 24);
    c.Items = std::move(items);
    c.Field = Ref(f);
    return c;
  }
  // Without a page size and tick step the bar keeps the designed 2 and 1.
  TControlDef& Bar(const char* name, int row, int min, int max, std::int32_t S::*f, int pageSize = 2,
                   int frequency = 1) {
    TControlDef& c = Add(name, TCtl::TrackBar, L"", 312, RowY(row), 270, 26);
    c.Min = min, c.Max = max, c.PageSize = pageSize, c.Frequency = frequency;
    c.Field = Ref(f);
    return c;
  }
  TControlDef& Hot(const char* name, int row, TShortCut S::*f) {
    TControlDef& c = Add(name, TCtl::HotKey, L"", 320, RowY(row), 260, 24);
    c.Field = Ref(f);
    return c;
  }
  TControlDef& Number(const char* name, int row, int left, int maxLength, std::int32_t S::*f) {
    TControlDef& c = Add(name, TCtl::NumberEdit, L"", left, RowY(row), 16 + 8 * maxLength, 24);
    c.MaxLength = maxLength;
    c.Field = Ref(f);
    return c;
  }
  TControlDef& Button(const char* name, int row, std::wstring text, int left, int width) {
    return Add(name, TCtl::Button, std::move(text), left, RowY(row), width, 25);
  }
  // Children of a group box: rows from just below its caption, in page
  // coordinates like every other control.
  void EnterGroup(const char* name) { parent_ = name; }
  void LeaveGroup() { parent_ = nullptr; }

 private:
  std::vector<TControlDef>& out_;
  TSettingPage page_;
  const char* parent_ = nullptr;
};

const std::vector<std::wstring> ButtonNames = {
    L"第１ボタン（左ボタン）", L"第２ボタン（右ボタン）", L"第３ボタン（中ボタン）", L"第４ボタン（戻るボタン）",
    L"第５ボタン（進むボタン）",
};

std::vector<std::wstring> ConditionItems(const wchar_t* off) {
  return {off,
          L"ScrollLockランプ点灯中",
          L"CapsLockランプ点灯中",
          L"NumLockランプ点灯中",
          L"Shiftキー押下中",
          L"Ctrlキー押下中",
          L"Shiftキー２回連続押しで切り替え",
          L"Ctrlキー２回連続押しで切り替え",
          L"Pause(Break)キー押下で切り替え"};
}

// Items 2 to 5 name the other buttons, so their meaning depends on the row.
std::vector<std::wstring> ChangeButtonItems(int button) {
  std::vector<std::wstring> items = {L"変更しない（チャタリング対策対象外）", L"このボタンは使用しない（ボタンの無効化）"};
  for (int other = 0; other < 5; ++other)
    if (other != button) items.push_back(ButtonNames[other] + L"として動作する");
  return items;
}

void IntroPage(std::vector<TControlDef>& out) {
  TPage p(out, tsIntro);
  p.Add("lblIntroMsg1", TCtl::Label, SettingIntroText, 6, 6, SettingPageWidth - 12, SettingPageHeight - 12);
}

void CommonPage(std::vector<TControlDef>& out) {
  TPage p(out, tsCommon);
  p.Check("boxStartUp", 0, L"Windows起動時に自動的に起動する", &S::WinStartup, false, 300);
  // Beside it: the Startup folder cannot start a program elevated, a task can.
  p.Add("boxStartUpAdmin", TCtl::CheckBox, L"管理者権限で起動する", 320, RowY(0) + 2, 384, 20).Field =
      Ref(&S::WinStartupAdmin);
  p.ValueCaption("lblWinStartDelay", 1, L"起動後、すぐに初期化処理を行う", true);
  p.Bar("barWinStartDelay", 1, 0, 120, &S::WinStartDelay, 5, 5);
  p.Check("boxOrgCursorHide", 2, L"独自マウスカーソルも消す", &S::OrgCursorHide);
  p.Caption("lblTrayLeftClick", 3, L"トレイアイコンを左クリックした時の動作");
  p.Combo("cmbTrayLeftClick", 3,
          {L"何もしない", L"ポップアップメニューを表示", L"設定画面を表示", L"キーボードの掃除",
           L"マウス／トラックボールの掃除", L"巨大マウスカーソル切り替え", L"再初期化", L"終了する"},
          &S::TrayLeftClick);
  p.ValueCaption("lblCurInterval", 4, L"マウスカーソルを把握する間隔");
  p.Bar("barCurInterval", 4, 10, 1000, &S::CurInterval, 10, 50);
  p.Caption("lblTermHotKey", 5, L"緊急終了用のホットキー");
  p.Hot("hotTermHotKey", 5, &S::TermHotKeyValue);
  p.Caption("lblHookHotKey", 6, L"フック処理一部無効化用のホットキー");
  p.Hot("hotHookHotKey", 6, &S::HookHotKeyValue);
  p.Check("boxUseHookExW", 7, L"SetWindowsHookExWに戻す", &S::UseHookExW);
}

void WheelPage(std::vector<TControlDef>& out) {
  TPage p(out, tsWheel);
  p.Caption("lblWheelButton", 0, L"ホイールモード切り替えに使用するボタン");
  std::vector<std::wstring> buttons = {L"ホイール機能は使用しない"};
  buttons.insert(buttons.end(), ButtonNames.begin(), ButtonNames.end());
  p.Combo("cmbWheelButton", 0, buttons, &S::WheelButton);
  p.Check("boxWheelRelease", 1, L"ホイールモード切り替え用ボタンで解除する", &S::WheelRelease, true);
  p.ValueCaption("lblWheelStartTime", 2, L"ホイール機能有効化までの時間");
  p.Bar("barWheelStartTime", 2, 1, 20, &S::WheelStartTime);
  p.ValueCaption("lblWheelCancelTime", 3, L"ホイール機能有効化の解除は行わない");
  p.Bar("barWheelCancelTime", 3, 0, 20, &S::WheelCancelTime);
  p.ValueCaption("lblWheelVertical", 4, L"ホイールの縦回転は行わない");
  p.Bar("barWheelVertical", 4, -50, 50, &S::WheelVertical, 5, 5);
  p.ValueCaption("lblWheelHorizontal", 5, L"ホイールの横倒しは行わない");
  p.Bar("barWheelHorizontal", 5, -50, 50, &S::WheelHorizontal, 5, 5);
  p.Caption("lblWheelMethodV", 6, L"ホイール機能の実現方法(縦)");
  p.Combo("cmbWheelMethodV", 6, {L"ホイール", L"スクロール", L"無し"}, &S::WheelMethodV, 100);
  p.Caption("lblWheelMethodH", 7, L"ホイール機能の実現方法(横)");
  p.Combo("cmbWheelMethodH", 7, {L"ホイール", L"スクロール", L"無し"}, &S::WheelMethodH, 100);
  p.Caption("lblWheelCursorMode", 8, L"ホイールモード時のマウスカーソル");
  p.Combo("cmbWheelCursorMode", 8,
          {L"通常のマウスカーソル", L"Movalyのマウスカーソル(非表示あり)", L"Movalyのマウスカーソル(非表示なし)",
           L"マウスカーソルは表示しない"},
          &S::WheelCursorMode);
  // Scrolling finer than a notch, and its speed curve beside it: the items
  // say what they do, so the row needs no caption of its own.
  p.Add("boxWheelSmooth", TCtl::CheckBox, L"なめらかにスクロールする", 4, RowY(9) + 2, 300, 20).Field =
      Ref(&S::WheelSmooth);
  p.Combo("cmbWheelAccel", 9, {L"加速しない", L"弱く加速する", L"強く加速する"}, &S::WheelAccel);
  p.Caption("lblWheelAppList", 10, L"アプリケーションごとのホイール機能実現方法");
  p.Add("btnWheelIniLoad", TCtl::Button, L"定義読込", 556, RowY(10), 80, 25);
  p.Add("btnWheelIniSave", TCtl::Button, L"定義保存", 640, RowY(10), 80, 25);
  p.Add("grdWheelAppList", TCtl::Grid, L"", 4, RowY(11), 716, SettingPageHeight - 4 - RowY(11));
}

void CursorPage(std::vector<TControlDef>& out) {
  TPage p(out, tsCursor);
  p.ValueCaption("lblCursorHideTime", 0, L"マウスカーソルを自動的に消さない");
  p.Bar("barCursorHideTime", 0, 0, 60, &S::CursorHideTime, 5, 5);
  p.Check("boxCursorKeyHide", 1, L"キー入力時、すぐにマウスカーソルを消す", &S::CursorKeyHide, false, 300);
  p.Button("btnCursorKeyHide", 1, L"詳細設定", 320, 100);
  p.Caption("lblCursorCrossLine", 2, L"クロス線を表示する時の条件");
  p.Combo("cmbCursorCrossLine", 2, ConditionItems(L"表示しない"), &S::CursorCrossLine);
  p.Caption("lblCursorAjust", 3, L"垂直水平補正する時の条件");
  p.Combo("cmbCursorAjust", 3, ConditionItems(L"補正しない"), &S::CursorAjustKey);
  p.Caption("lblCursorSlowDown", 4, L"減速機能を有効にする時の条件");
  p.Combo("cmbCursorSlowDown", 4, ConditionItems(L"減速しない"), &S::CursorSlowDown);
  p.ValueCaption("lblCursorSlowValue", 5, L"減速量(", true);
  p.Bar("barCursorSlowValue", 5, 10, 200, &S::CursorSlowValue, 20, 10);
  p.Check("boxCursorKeyMove", 6, L"減速機能有効時、カーソルキーによるマウスカーソル移動ができるようにする",
          &S::CursorKeyMove, true);
  p.ValueCaption("lblCursorToggle", 7, L"Shift、Ctrlキー２回連続押しの間隔(", true);
  p.Bar("barCursorToggle", 7, 50, 900, &S::CursorToggle, 50, 50);
  p.Check("boxCursorReverse", 8, L"画面端でマウスカーソルを反転させる", &S::CursorReverse, false, 240);
  p.Add("lblCursorRevStaDot", TCtl::Label, L"反転開始位置（ドット）", 252, RowY(8) + 3, 140, 20);
  p.Number("edtCursorRevStaDot", 8, 396, 3, &S::CursorRevStaDot);
  p.Add("lblCursorRevRetDot", TCtl::Label, L"反転戻し位置（ドット）", 448, RowY(8) + 3, 140, 20);
  p.Number("edtCursorRevRetDot", 8, 592, 3, &S::CursorRevRetDot);
  p.Check("boxCursorLeftHand", 9, L"マウスカーソルの向きを左右反転させる", &S::CursorLeftHand);
  p.Check("boxCursorRevAll", 10, L"全種類のマウスカーソルを反転させる", &S::CursorRevAll);
}

void BigCursorPage(std::vector<TControlDef>& out) {
  TPage p(out, tsBigCur);
  p.Add("lblBigCurFile", TCtl::Label,
        L"巨大マウスカーソルに使用する画像ファイル（未指定やファイルが見つからない場合は無効）", 4, RowY(0) + 3,
        716, 20);
  p.Add("edtBigCurImageFile", TCtl::PathEdit, L"", 20, RowY(1), 520, 24).Field = Ref(&S::BigCurFile);
  p.Button("btnBigCurFile", 1, L"選択", 548, 80);
  p.Button("btnBigCurFileClear", 1, L"クリア", 636, 80);
  p.Add("lblBigCurHotPointX", TCtl::Label, L"ホットスポット X=", 4, RowY(2) + 3, 112, 20);
  p.Number("edtBigCurHotPointX", 2, 120, 4, &S::BigCurHotPointX);
  p.Add("lblBigCurHotPointY", TCtl::Label, L"Y=", 176, RowY(2) + 3, 24, 20);
  p.Number("edtBigCurHotPointY", 2, 204, 4, &S::BigCurHotPointY);
  p.Button("btnBigCurHotPointCalc", 2, L"中央値設定", 264, 100);
  p.Check("boxBigCurNoTrans", 3, L"画像ファイルの右下の色を透明色にしない", &S::BigCurNoTrans);
  p.Check("boxBigCurStdCurDisp", 4,
          L"複数画像形式時、通常のマウスカーソルに対応する画像がない場合、通常のマウスカーソルを表示する",
          &S::BigCurStdCurDisp);
  p.Caption("lblBigCurExpRatio", 5, L"画像ファイル無効時のマウスカーソル拡大率");
  p.Combo("cmbBigCurExpRatio", 5, {L"2倍", L"3倍", L"4倍", L"5倍", L"6倍", L"7倍", L"8倍", L"9倍"},
          &S::BigCurExpRatio, 50);
  p.ValueCaption("lblBigCurAlphaValue", 6, L"巨大マウスカーソルの透明度(");
  p.Bar("barBigCurAlphaValue", 6, 1, 255, &S::BigCurAlphaValue, 15, 15);
  p.Check("boxBigCurRevRotate", 7, L"上下反転は回転方式を採用する", &S::BigCurRevRotate);
  p.Check("boxBigCurStartup", 8, L"起動直後から巨大マウスを使用する", &S::BigCurStartUp);
  p.Caption("lblBigCurHotkey", 9, L"マウスカーソル切り替え用のホットキー");
  p.Hot("hotBigCurHotkey", 9, &S::BigCurHotKeyValue);
  p.ValueCaption("lblBigCurTopMost", 10, L"一定の処理回数ごとに前面移動する(");
  p.Bar("barBigCurTopMost", 10, 1, 1000, &S::BigCurTopMost, 50, 50);
  p.Caption("lblBigCurOrgCur", 11, L"独自マウスカーソル時に表示するマウスカーソル");
  p.Combo("cmbBigCurOrgCur", 11,
          {L"独自マウスカーソルのみ表示", L"巨大マウスカーソルのみ表示(Type1)", L"巨大マウスカーソルのみ表示(Type2)",
           L"両方表示"},
          &S::BigCurOrgCur);
}

void ChatteringPage(std::vector<TControlDef>& out) {
  static const char* const labels[] = {"lblChatteringChgBtn1", "lblChatteringChgBtn2", "lblChatteringChgBtn3",
                                       "lblChatteringChgBtn4", "lblChatteringChgBtn5"};
  static const char* const combos[] = {"cmbChatteringChgBtn1", "cmbChatteringChgBtn2", "cmbChatteringChgBtn3",
                                       "cmbChatteringChgBtn4", "cmbChatteringChgBtn5"};
  static std::int32_t S::*const fields[] = {&S::ChatChangeBtn1, &S::ChatChangeBtn2, &S::ChatChangeBtn3,
                                            &S::ChatChangeBtn4, &S::ChatChangeBtn5};
  // Inside a group box the rows start 20 pixels below its top, under its
  // caption; labels and combos line up with the mode combo at x = 254.
  TPage p(out, tsChattering);
  p.Caption("lblChatteringMode", 0, L"チャタリング対策の方式").Width = 240;
  p.Combo("cmbChatteringMode", 0,
          {L"チャタリング対策は行わない", L"ボタンの動作を変更する方式", L"ボタンのイベントを破棄する方式"},
          &S::ChatChangeMode, 260, 254);

  const int group1 = RowY(1);
  p.Add("gbxChatteringMode1", TCtl::GroupBox, L"ボタンの動作を変更する方式", 4, group1, 716, 20 + 5 * 30 + 6);
  p.EnterGroup("gbxChatteringMode1");
  for (int b = 0; b < 5; ++b) {
    const int y = group1 + 20 + 30 * b;
    p.Add(labels[b], TCtl::Label, ButtonNames[b], 16, y + 3, 236, 20);
    p.Add(combos[b], TCtl::Combo, L"", 254, y, 260, 24);
    out.back().Items = ChangeButtonItems(b);
    out.back().Field = Ref(fields[b]);
  }
  p.LeaveGroup();

  const int group2 = RowY(7);
  p.Add("gbxChatteringMode2", TCtl::GroupBox, L"ボタンのイベントを破棄する方式", 4, group2, 716, 20 + 2 * 30 + 6);
  p.EnterGroup("gbxChatteringMode2");
  p.Add("lblChatteringButton", TCtl::Label, L"チャタリング対策を行うボタン", 16, group2 + 23, 236, 20);
  p.Add("cmbChatteringButton", TCtl::Combo, L"", 254, group2 + 20, 260, 24);
  out.back().Items = ButtonNames;
  out.back().Field = Ref(&S::ChatteringBtn);
  p.Add("lblChatteringTime", TCtl::ValueLabel, L"チャタリングと判断する間隔(", 16, group2 + 53, 236, 20);
  p.Add("barChatteringTime", TCtl::TrackBar, L"", 312, group2 + 50, 270, 26);
  TControlDef& bar = out.back();
  bar.Min = 10, bar.Max = 300, bar.PageSize = 10, bar.Frequency = 10;
  bar.Field = Ref(&S::ChatteringTime);
  p.LeaveGroup();
}

void ImePage(std::vector<TControlDef>& out) {
  TPage p(out, tsIme);
  p.Check("boxImeMark", 0, L"日本語入力時、マウスカーソルにマークをつける", &S::ImeMark);
  // The mark editor: the window builds its previews, toggle and grids in the
  // panel; the controls below map fields like any other.
  p.Add("pnlImeMark", TCtl::Panel, L"", 4, RowY(1), 716, RowY(12) - 6 - RowY(1));
  p.EnterGroup("pnlImeMark");
  const int top = RowY(1);
  p.Add("lblImeMarkNLst", TCtl::Label, L"通常のマウスカーソル用　　フォントサイズ=", 8, top + 45, 290, 20);
  p.Number("edtImeMarkNSiz", 0, 300, 2, &S::ImeMarkNSiz).Top = top + 42;
  p.Add("lblImeMarkBLst", TCtl::Label, L"巨大マウスカーソル用　　　フォントサイズ=", 8, top + 137, 290, 20);
  p.Number("edtImeMarkBSiz", 0, 300, 2, &S::ImeMarkBSiz).Top = top + 134;
  p.Check("boxImeCursorChg", 0, L"通常のマウスカーソルはマーク付けではなく、指定したマウスカーソルに変更する",
          &S::ImeCursorChg, false, 700)
      .Top = top + 228;
  p.Add("edtImeCursorFile", TCtl::PathEdit, L"", 24, top + 256, 592, 24).Field = Ref(&S::ImeCursorFile);
  p.Add("btnImeCursorFile", TCtl::Button, L"選択", 620, top + 256, 80, 25);
  p.LeaveGroup();
  p.Check("boxImeCaret", 12, L"日本語入力時、キャレットの色を変更する", &S::ImeCaret, false, 300);
  p.Add("lblImeColor", TCtl::ColourLabel, L"ここをクリックして色を設定", 320, RowY(12) + 2, 180, 20).Field =
      ColourRef(&S::ImeColor);
  p.Check("boxImeCaretNon", 13, L"通常時のキャレットの色も変更する", &S::ImeCaretNon, true, 284);
  p.Add("lblImeColorNon", TCtl::ColourLabel, L"ここをクリックして色を設定", 320, RowY(13) + 2, 180, 20).Field =
      ColourRef(&S::ImeColorNon);
  p.Caption("lblImeCaretMaxLen", 14, L"キャレットの最大幅", true);
  p.Number("edtImeCaretMaxLen", 14, 320, 3, &S::ImeCaretMaxLen).EmptyValue = 20;
}

std::vector<TControlDef> BuildControls() {
  std::vector<TControlDef> out;
  IntroPage(out);
  CommonPage(out);
  WheelPage(out);
  CursorPage(out);
  BigCursorPage(out);
  ChatteringPage(out);
  ImePage(out);
  return out;
}

}  // namespace

const std::vector<TControlDef>& SettingControls() {
  static const std::vector<TControlDef> controls = BuildControls();
  return controls;
}

int ControlIndex(std::string_view name) {
  const auto& controls = SettingControls();
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (name == controls[i].Name) return static_cast<int>(i);
  return -1;
}
