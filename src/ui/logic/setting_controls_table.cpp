// The settings window's controls, page by page in tab order, with their
// places, captions, items, ranges and fields. Portable.
#include <string_view>

#include "ui/logic/setting_controls.h"

const TTextRow<SettingPageCount> SettingPageCaptions{TText::PageIntro};
const TTextRef SettingIntroText{TText::IntroText};
const TTextRow<SettingButtonCount> SettingButtonCaptions{TText::ButtonHelp};

namespace {

using S = TACFSetting;
using enum TText;

// The language the table being built speaks.
TLanguage Building = TLanguage::Japanese;
std::wstring T(TText key) { return Tx(Building, key); }
std::vector<std::wstring> Items(TText key) { return TxItems(Building, key); }
std::vector<std::wstring> Items3Methods() { return {T(Method0), T(Method1), T(Method2)}; }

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

std::vector<std::wstring> ButtonNames() { return {T(Button1), T(Button2), T(Button3), T(Button4), T(Button5)}; }

std::vector<std::wstring> ConditionItems(TText off) {
  std::vector<std::wstring> items = Items(Conditions);
  items.insert(items.begin(), T(off));
  return items;
}

// Items 2 to 5 name the other buttons, so their meaning depends on the row.
std::vector<std::wstring> ChangeButtonItems(int button) {
  std::vector<std::wstring> items = {T(ChatNoChange), T(ChatDisable)};
  const std::vector<std::wstring> names = ButtonNames();
  for (int other = 0; other < 5; ++other) {
    if (other == button) continue;
    std::wstring item = T(ChatActsAs);
    item.replace(item.find(L"%1"), 2, names[static_cast<std::size_t>(other)]);
    items.push_back(item);
  }
  return items;
}

void IntroPage(std::vector<TControlDef>& out) {
  TPage p(out, tsIntro);
  p.Add("lblIntroMsg1", TCtl::Label, T(IntroText), 6, 6, SettingPageWidth - 12, SettingPageHeight - 12);
}

void CommonPage(std::vector<TControlDef>& out) {
  TPage p(out, tsCommon);
  p.Check("boxStartUp", 0, T(boxStartUp), &S::WinStartup, false, 300);
  // Beside it: the Startup folder cannot start a program elevated, a task can.
  p.Add("boxStartUpAdmin", TCtl::CheckBox, T(boxStartUpAdmin), 320, RowY(0) + 2, 384, 20).Field =
      Ref(&S::WinStartupAdmin);
  p.ValueCaption("lblWinStartDelay", 1, T(lblWinStartDelay), true);
  p.Bar("barWinStartDelay", 1, 0, 120, &S::WinStartDelay, 5, 5);
  p.Check("boxOrgCursorHide", 2, T(boxOrgCursorHide), &S::OrgCursorHide);
  p.Caption("lblTrayLeftClick", 3, T(lblTrayLeftClick));
  p.Combo("cmbTrayLeftClick", 3,
          Items(cmbTrayLeftClick),
          &S::TrayLeftClick);
  p.ValueCaption("lblCurInterval", 4, T(lblCurInterval));
  p.Bar("barCurInterval", 4, 10, 1000, &S::CurInterval, 10, 50);
  p.Caption("lblTermHotKey", 5, T(lblTermHotKey));
  p.Hot("hotTermHotKey", 5, &S::TermHotKeyValue);
  p.Caption("lblHookHotKey", 6, T(lblHookHotKey));
  p.Hot("hotHookHotKey", 6, &S::HookHotKeyValue);
  p.Check("boxUseHookExW", 7, T(boxUseHookExW), &S::UseHookExW);
  // Each language by its own name, after the one that follows Windows.
  std::vector<std::wstring> languages = {T(LanguageSameAsWindows)};
  for (const TTextTable& t : TextTables()) languages.push_back(Tx(t.Language, LanguageName));
  p.Caption("lblLanguage", 8, T(lblLanguage));
  p.Combo("cmbLanguage", 8, languages, &S::Language);
}

void WheelPage(std::vector<TControlDef>& out) {
  TPage p(out, tsWheel);
  p.Caption("lblWheelButton", 0, T(lblWheelButton));
  std::vector<std::wstring> buttons = ButtonNames();
  buttons.insert(buttons.begin(), T(WheelButtonOff));
  p.Combo("cmbWheelButton", 0, buttons, &S::WheelButton);
  p.Check("boxWheelRelease", 1, T(boxWheelRelease), &S::WheelRelease, true);
  p.ValueCaption("lblWheelStartTime", 2, T(lblWheelStartTime));
  p.Bar("barWheelStartTime", 2, 1, 20, &S::WheelStartTime);
  p.ValueCaption("lblWheelCancelTime", 3, T(lblWheelCancelTime));
  p.Bar("barWheelCancelTime", 3, 0, 20, &S::WheelCancelTime);
  p.ValueCaption("lblWheelVertical", 4, T(lblWheelVertical));
  p.Bar("barWheelVertical", 4, -50, 50, &S::WheelVertical, 5, 5);
  p.ValueCaption("lblWheelHorizontal", 5, T(lblWheelHorizontal));
  p.Bar("barWheelHorizontal", 5, -50, 50, &S::WheelHorizontal, 5, 5);
  p.Caption("lblWheelMethodV", 6, T(lblWheelMethodV));
  p.Combo("cmbWheelMethodV", 6, Items3Methods(), &S::WheelMethodV, 100);
  p.Caption("lblWheelMethodH", 7, T(lblWheelMethodH));
  p.Combo("cmbWheelMethodH", 7, Items3Methods(), &S::WheelMethodH, 100);
  p.Caption("lblWheelCursorMode", 8, T(lblWheelCursorMode));
  p.Combo("cmbWheelCursorMode", 8,
          Items(cmbWheelCursorMode),
          &S::WheelCursorMode);
  // Scrolling finer than a notch, and its speed curve beside it: the items
  // say what they do, so the row needs no caption of its own.
  p.Add("boxWheelSmooth", TCtl::CheckBox, T(boxWheelSmooth), 4, RowY(9) + 2, 300, 20).Field = Ref(&S::WheelSmooth);
  p.Combo("cmbWheelAccel", 9, Items(cmbWheelAccel), &S::WheelAccel);
  p.Caption("lblWheelAppList", 10, T(lblWheelAppList));
  p.Add("btnWheelIniLoad", TCtl::Button, T(btnWheelIniLoad), 556, RowY(10), 80, 25);
  p.Add("btnWheelIniSave", TCtl::Button, T(btnWheelIniSave), 640, RowY(10), 80, 25);
  p.Add("grdWheelAppList", TCtl::Grid, L"", 4, RowY(11), 716, SettingPageHeight - 4 - RowY(11));
}

void CursorPage(std::vector<TControlDef>& out) {
  TPage p(out, tsCursor);
  p.ValueCaption("lblCursorHideTime", 0, T(lblCursorHideTime));
  p.Bar("barCursorHideTime", 0, 0, 60, &S::CursorHideTime, 5, 5);
  p.Check("boxCursorKeyHide", 1, T(boxCursorKeyHide), &S::CursorKeyHide, false, 300);
  p.Button("btnCursorKeyHide", 1, T(btnCursorKeyHide), 320, 100);
  p.Caption("lblCursorCrossLine", 2, T(lblCursorCrossLine));
  p.Combo("cmbCursorCrossLine", 2, ConditionItems(CrossLineOff), &S::CursorCrossLine);
  p.Caption("lblCursorAjust", 3, T(lblCursorAjust));
  p.Combo("cmbCursorAjust", 3, ConditionItems(AjustOff), &S::CursorAjustKey);
  p.Caption("lblCursorSlowDown", 4, T(lblCursorSlowDown));
  p.Combo("cmbCursorSlowDown", 4, ConditionItems(SlowDownOff), &S::CursorSlowDown);
  p.ValueCaption("lblCursorSlowValue", 5, T(lblCursorSlowValue), true);
  p.Bar("barCursorSlowValue", 5, 10, 200, &S::CursorSlowValue, 20, 10);
  p.Check("boxCursorKeyMove", 6, T(boxCursorKeyMove),
          &S::CursorKeyMove, true);
  p.ValueCaption("lblCursorToggle", 7, T(lblCursorToggle), true);
  p.Bar("barCursorToggle", 7, 50, 900, &S::CursorToggle, 50, 50);
  p.Check("boxCursorReverse", 8, T(boxCursorReverse), &S::CursorReverse, false, 240);
  p.Add("lblCursorRevStaDot", TCtl::Label, T(lblCursorRevStaDot), 252, RowY(8) + 3, 140, 20);
  p.Number("edtCursorRevStaDot", 8, 396, 3, &S::CursorRevStaDot);
  p.Add("lblCursorRevRetDot", TCtl::Label, T(lblCursorRevRetDot), 448, RowY(8) + 3, 140, 20);
  p.Number("edtCursorRevRetDot", 8, 592, 3, &S::CursorRevRetDot);
  p.Check("boxCursorLeftHand", 9, T(boxCursorLeftHand), &S::CursorLeftHand);
  p.Check("boxCursorRevAll", 10, T(boxCursorRevAll), &S::CursorRevAll);
}

void BigCursorPage(std::vector<TControlDef>& out) {
  TPage p(out, tsBigCur);
  p.Add("lblBigCurFile", TCtl::Label,
        T(lblBigCurFile), 4, RowY(0) + 3,
        716, 20);
  p.Add("edtBigCurImageFile", TCtl::PathEdit, L"", 20, RowY(1), 520, 24).Field = Ref(&S::BigCurFile);
  p.Button("btnBigCurFile", 1, T(PickButton), 548, 80);
  p.Button("btnBigCurFileClear", 1, T(btnBigCurFileClear), 636, 80);
  p.Add("lblBigCurHotPointX", TCtl::Label, T(lblBigCurHotPointX), 4, RowY(2) + 3, 112, 20);
  p.Number("edtBigCurHotPointX", 2, 120, 4, &S::BigCurHotPointX);
  p.Add("lblBigCurHotPointY", TCtl::Label, T(lblBigCurHotPointY), 176, RowY(2) + 3, 24, 20);
  p.Number("edtBigCurHotPointY", 2, 204, 4, &S::BigCurHotPointY);
  p.Button("btnBigCurHotPointCalc", 2, T(btnBigCurHotPointCalc), 264, 100);
  p.Check("boxBigCurNoTrans", 3, T(boxBigCurNoTrans), &S::BigCurNoTrans);
  p.Check("boxBigCurStdCurDisp", 4,
          T(boxBigCurStdCurDisp),
          &S::BigCurStdCurDisp);
  p.Caption("lblBigCurExpRatio", 5, T(lblBigCurExpRatio));
  p.Combo("cmbBigCurExpRatio", 5, Items(cmbBigCurExpRatio),
          &S::BigCurExpRatio, 50);
  p.ValueCaption("lblBigCurAlphaValue", 6, T(lblBigCurAlphaValue));
  p.Bar("barBigCurAlphaValue", 6, 1, 255, &S::BigCurAlphaValue, 15, 15);
  p.Check("boxBigCurRevRotate", 7, T(boxBigCurRevRotate), &S::BigCurRevRotate);
  p.Check("boxBigCurStartup", 8, T(boxBigCurStartup), &S::BigCurStartUp);
  p.Caption("lblBigCurHotkey", 9, T(lblBigCurHotkey));
  p.Hot("hotBigCurHotkey", 9, &S::BigCurHotKeyValue);
  p.ValueCaption("lblBigCurTopMost", 10, T(lblBigCurTopMost));
  p.Bar("barBigCurTopMost", 10, 1, 1000, &S::BigCurTopMost, 50, 50);
  p.Caption("lblBigCurOrgCur", 11, T(lblBigCurOrgCur));
  p.Combo("cmbBigCurOrgCur", 11,
          Items(cmbBigCurOrgCur),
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
  p.Caption("lblChatteringMode", 0, T(lblChatteringMode)).Width = 240;
  p.Combo("cmbChatteringMode", 0,
          Items(cmbChatteringMode),
          &S::ChatChangeMode, 260, 254);

  const int group1 = RowY(1);
  p.Add("gbxChatteringMode1", TCtl::GroupBox, T(gbxChatteringMode1), 4, group1, 716, 20 + 5 * 30 + 6);
  p.EnterGroup("gbxChatteringMode1");
  for (int b = 0; b < 5; ++b) {
    const int y = group1 + 20 + 30 * b;
    p.Add(labels[b], TCtl::Label, ButtonNames()[static_cast<std::size_t>(b)], 16, y + 3, 236, 20);
    p.Add(combos[b], TCtl::Combo, L"", 254, y, 260, 24);
    out.back().Items = ChangeButtonItems(b);
    out.back().Field = Ref(fields[b]);
  }
  p.LeaveGroup();

  const int group2 = RowY(7);
  p.Add("gbxChatteringMode2", TCtl::GroupBox, T(gbxChatteringMode2), 4, group2, 716, 20 + 2 * 30 + 6);
  p.EnterGroup("gbxChatteringMode2");
  p.Add("lblChatteringButton", TCtl::Label, T(lblChatteringButton), 16, group2 + 23, 236, 20);
  p.Add("cmbChatteringButton", TCtl::Combo, L"", 254, group2 + 20, 260, 24);
  out.back().Items = ButtonNames();
  out.back().Field = Ref(&S::ChatteringBtn);
  p.Add("lblChatteringTime", TCtl::ValueLabel, T(lblChatteringTime), 16, group2 + 53, 236, 20);
  p.Add("barChatteringTime", TCtl::TrackBar, L"", 312, group2 + 50, 270, 26);
  TControlDef& bar = out.back();
  bar.Min = 10, bar.Max = 300, bar.PageSize = 10, bar.Frequency = 10;
  bar.Field = Ref(&S::ChatteringTime);
  p.LeaveGroup();
}

void ImePage(std::vector<TControlDef>& out) {
  TPage p(out, tsIme);
  p.Check("boxImeMark", 0, T(boxImeMark), &S::ImeMark);
  // The mark editor: the window builds its previews, toggle and grids in the
  // panel; the controls below map fields like any other.
  p.Add("pnlImeMark", TCtl::Panel, L"", 4, RowY(1), 716, RowY(12) - 6 - RowY(1));
  p.EnterGroup("pnlImeMark");
  const int top = RowY(1);
  p.Add("lblImeMarkNLst", TCtl::Label, T(lblImeMarkNLst), 8, top + 45, 290, 20);
  p.Number("edtImeMarkNSiz", 0, 300, 2, &S::ImeMarkNSiz).Top = top + 42;
  p.Add("lblImeMarkBLst", TCtl::Label, T(lblImeMarkBLst), 8, top + 137, 290, 20);
  p.Number("edtImeMarkBSiz", 0, 300, 2, &S::ImeMarkBSiz).Top = top + 134;
  p.Check("boxImeCursorChg", 0, T(boxImeCursorChg),
          &S::ImeCursorChg, false, 700)
      .Top = top + 228;
  p.Add("edtImeCursorFile", TCtl::PathEdit, L"", 24, top + 256, 592, 24).Field = Ref(&S::ImeCursorFile);
  p.Add("btnImeCursorFile", TCtl::Button, T(PickButton), 620, top + 256, 80, 25);
  p.LeaveGroup();
  p.Check("boxImeCaret", 12, T(boxImeCaret), &S::ImeCaret, false, 300);
  p.Add("lblImeColor", TCtl::ColourLabel, T(ColourLabel), 320, RowY(12) + 2, 180, 20).Field =
      ColourRef(&S::ImeColor);
  p.Check("boxImeCaretNon", 13, T(boxImeCaretNon), &S::ImeCaretNon, true, 284);
  p.Add("lblImeColorNon", TCtl::ColourLabel, T(ColourLabel), 320, RowY(13) + 2, 180, 20).Field =
      ColourRef(&S::ImeColorNon);
  p.Caption("lblImeCaretMaxLen", 14, T(lblImeCaretMaxLen), true);
  p.Number("edtImeCaretMaxLen", 14, 320, 3, &S::ImeCaretMaxLen).EmptyValue = 20;
}

std::vector<TControlDef> BuildControls(TLanguage language) {
  Building = language;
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

const std::vector<TControlDef>& SettingControlsIn(TLanguage language) {
  // Built once for every language, so that a change of language only picks
  // another table: the indexes, places and fields are the same in all.
  static const std::vector<std::vector<TControlDef>> tables = [] {
    std::vector<std::vector<TControlDef>> out;
    for (const TTextTable& t : TextTables()) out.push_back(BuildControls(t.Language));
    return out;
  }();
  const auto& all = TextTables();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].Language == language) return tables[i];
  return tables[0];
}

const std::vector<TControlDef>& SettingControls() { return SettingControlsIn(LanguageInForce()); }

int ControlIndex(std::string_view name) {
  const auto& controls = SettingControls();
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (name == controls[i].Name) return static_cast<int>(i);
  return -1;
}
