// The settings window as data: every control with its page, place, caption,
// items and range, and the settings field it edits; and the rules the window
// follows (value labels, enabled and visible states, what an apply must
// refresh, hot keys, the input aids). Portable: the Win32 window is built
// from this table and asks these functions; the tests read them directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/setting.h"
#include "settings/texts.h"

enum TSettingPage : int { tsIntro, tsCommon, tsWheel, tsCursor, tsBigCur, tsChattering, tsIme, SettingPageCount };
// "はじめに", "共通", …, in page order.
extern const TTextRow<SettingPageCount> SettingPageCaptions;
// A page's client area at 96 dpi (the page control is 732×492).
constexpr std::int32_t SettingPageWidth = 724, SettingPageHeight = 460;
// The introduction page's text; the window appends the version line.
extern const TTextRef SettingIntroText;
// The button row under the pages, left to right.
enum TSettingButton : int { sbHelp, sbMouse, sbSave, sbCancel, sbClose, SettingButtonCount };
extern const TTextRow<SettingButtonCount> SettingButtonCaptions;

enum class TCtl {
  Label,        // static text
  ValueLabel,   // static text that shows the value of the control after it
  CheckBox,
  TrackBar,
  Combo,        // drop-down list
  HotKey,
  NumberEdit,   // digits only
  PathEdit,     // read-only path
  Button,
  ColourLabel,  // a label painted in its colour; a click opens the colour dialog
  GroupBox,
  Grid,         // the application list's string grid
  Panel,        // a borderless area whose contents the window builds itself
  Placeholder,  // a place kept for an editor that is not part of the window yet
};

// The settings field a control edits.
struct TFieldRef {
  enum Kind { None, Bool, Int, ShortCut, Text, Colour } Kind = None;
  bool TACFSetting::*B = nullptr;
  std::int32_t TACFSetting::*I = nullptr;  // Int and Colour
  TShortCut TACFSetting::*S = nullptr;
  std::wstring TACFSetting::*T = nullptr;
};

struct TControlDef {
  const char* Name;           // "boxStartUp"
  TSettingPage Page;
  TCtl Kind;
  std::wstring Caption;       // designed caption; the base text of a value label
  std::vector<std::wstring> Items;  // combo items
  std::int32_t Min = 0, Max = 0, PageSize = 0, Frequency = 0;  // track bars
  std::int32_t MaxLength = 0;       // numeric edits
  // In the page, at 96 dpi; a group box's children too. A combo's height is
  // its closed height.
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  const char* Parent = nullptr;     // a group box's name; nullptr = the page
  TFieldRef Field;
  std::int32_t EmptyValue = 0;      // numeric edits: what empty or invalid text reads as
};

// In tab order: page by page, row by row, left to right; in the language in
// force. Every language's table has the same controls in the same order.
const std::vector<TControlDef>& SettingControls();
const std::vector<TControlDef>& SettingControlsIn(TLanguage language);
// Index into SettingControls(), or -1.
int ControlIndex(std::string_view name);

// What the window's controls hold, parallel to SettingControls(): the number
// (item index, position, 0/1 for a check box, shortcut, colour) or the text
// (numeric and path edits hold text).
struct TControlValue {
  std::int32_t Number = 0;
  std::wstring Text;
  bool operator==(const TControlValue&) const = default;
};
using TControlValues = std::vector<TControlValue>;

// Filling the controls from the record, and writing the record back from
// them (the application list and the mark lists are not touched).
TControlValues ValuesFromSetting(const TACFSetting& s);
void SettingFromValues(const TControlValues& v, TACFSetting& s);

// Value labels: the text a value label shows for the current record.
std::wstring ValueLabelText(const TControlDef& label, const TACFSetting& s);
// Enabled and visible, from the controls' current values and the record.
struct TControlState {
  bool Enabled = true;
  bool Visible = true;
  bool operator==(const TControlState&) const = default;
};
TControlState ControlStateOf(const TControlDef& c, const TControlValues& v, const TACFSetting& s);
// A colour label's text is black on a light colour, white on a dark one.
bool DarkTextOn(TColor c);
// "保存する" and "元に戻す", the window's own buttons outside the table.
bool SaveButtonsEnabled(const TACFSetting& s);

// What an apply must do besides writing the record, decided before it does.
struct TApplyPlan {
  bool OrientationChanged = false;  // re-apply the cursor at the pointer
  bool RestartRegChange = false;    // the full cursor rebuild, one timer period later
  bool BigCursorChanged = false;    // reload the big cursor's pictures
  bool ImeCursorChanged = false;    // rebuild the cursor set (its marked variants too)
  bool MarksRedraw = false;         // the marks in force change: install and draw them again
  bool HookKindChanged = false;     // re-install the hooks
  bool ResetCrossLineToggle = false, ResetAjustToggle = false, ResetSlowToggle = false;
  bool operator==(const TApplyPlan&) const = default;
};
TApplyPlan PlanApply(const TControlValues& v, const TACFSetting& s);

// The hot-key field's raw word (low byte virtual key, high byte HOTKEYF_*
// flags) and the shortcut value stored in the record.
std::uint16_t RawHotKeyOf(TShortCut s);
TShortCut ShortCutOfRaw(std::uint16_t raw);
// RegisterHotKey's modifier word and key code from the raw word.
struct THotKeyPair {
  std::uint32_t Modi = 0, Code = 0;
  bool operator==(const THotKeyPair&) const = default;
};
THotKeyPair HotKeyPairOf(std::uint16_t raw);
// Hot keys: two equal pairs collide, unless they have no key (no hotkey).
bool HotKeysCollide(THotKeyPair term, THotKeyPair hook, THotKeyPair bigCur);

// Input aids.
struct THotSpot {
  std::int32_t X = 0, Y = 0;
  bool operator==(const THotSpot&) const = default;
};
// "arrow.12.34.png" brings its own hot spot; nothing when the name has no
// such fields or they are out of 0..9999.
std::optional<THotSpot> HotSpotFromFileName(const std::wstring& path);
// The centre of a picture, as the hot-spot button sets it; a picture that
// could not be decoded (0×0) gives 0, 0.
THotSpot CentreHotSpot(std::uint32_t width, std::uint32_t height);
// Only digits enter a numeric edit, typed or pasted.
bool NumberEditAccepts(wchar_t typed);
std::wstring DigitsOnly(const std::wstring& text);
// Leaving a numeric edit: empty or invalid text becomes "0"; the caret's
// maximum width below 4 becomes "20".
std::wstring NumberTextOnExit(const std::wstring& text);
std::wstring ImeCaretMaxLenTextOnExit(const std::wstring& text);
