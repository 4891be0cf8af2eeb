// The settings window's rules over its control table: filling and reading
// back the record, value labels, enabled and visible states, what an apply
// must refresh, hot-key conversions and the input aids. Portable.
#include "ui/logic/setting_controls.h"

#include <cwchar>
#include <limits>

namespace {

using std::string_view;

// A decimal integer with an optional sign, nothing else; out of range of
// int32 counts as invalid.
std::optional<std::int32_t> ParseDecimal(std::wstring_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  if (i == text.size()) return std::nullopt;
  std::int64_t n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
    n = n * 10 + (text[i] - L'0');
    if (n > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) n = -n;
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(n);
}

bool IsDigits(std::wstring_view text) {
  if (text.empty()) return false;
  for (wchar_t ch : text)
    if (ch < L'0' || ch > L'9') return false;
  return ParseDecimal(text).has_value();
}

const TControlValue* ValueOf(const TControlValues& v, string_view name) {
  const int i = ControlIndex(name);
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[i] : nullptr;
}

// A check box that does not exist is not checked.
bool Checked(const TControlValues& v, string_view name) {
  const TControlValue* c = ValueOf(v, name);
  return c && c->Number != 0;
}

bool DiffersFrom(const TControlValues& v, string_view name, bool field) { return Checked(v, name) != field; }
bool DiffersFrom(const TControlValues& v, string_view name, std::int32_t field) {
  const TControlValue* c = ValueOf(v, name);
  return c && c->Number != field;
}

// A number edit holds text; it stands for what the apply would store.
bool NumberDiffers(const TControlValues& v, string_view name, std::int32_t field) {
  const TControlValue* c = ValueOf(v, name);
  if (!c) return false;
  const std::int32_t empty = SettingControls()[static_cast<std::size_t>(ControlIndex(name))].EmptyValue;
  return ParseDecimal(c->Text).value_or(empty) != field;
}

bool IsDoublePress(std::int32_t condition) { return condition == 6 || condition == 7; }

template <std::size_t N>
bool OneOf(string_view name, const char* const (&names)[N]) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

struct TValueFormat {
  const char* Label;
  bool FromBase;  // the text starts with the designed caption
  TText Head;     // after the base, or the whole start
  bool Tenths;    // the field is in tenths and shows as "%1.1f"
  TText Tail;
  bool BaseWhenZero;
};

using enum TText;
const TValueFormat ValueFormats[] = {
    {"lblWinStartDelay", false, ValWinStartDelayHead, false, ValWinStartDelayTail, true},
    {"lblCurInterval", true, ValCurIntervalHead, false, ValCurIntervalTail, false},
    {"lblWheelStartTime", false, ValWheelStartTimeHead, true, ValWheelStartTimeTail, false},
    {"lblWheelCancelTime", false, ValWheelCancelTimeHead, true, ValWheelCancelTimeTail, true},
    {"lblWheelVertical", false, ValWheelVerticalHead, false, ValWheelVerticalTail, true},
    {"lblWheelHorizontal", false, ValWheelHorizontalHead, false, ValWheelHorizontalTail, true},
    {"lblCursorHideTime", false, ValCursorHideTimeHead, false, ValCursorHideTimeTail, true},
    {"lblCursorSlowValue", true, None, false, ValCursorSlowValueTail, false},
    {"lblCursorToggle", true, None, false, ValCursorToggleTail, false},
    {"lblBigCurAlphaValue", true, None, false, ValBigCurAlphaValueTail, false},
    {"lblBigCurTopMost", true, None, false, ValBigCurTopMostTail, false},
    {"lblChatteringTime", true, None, false, ValChatteringTimeTail, false},
};

}  // namespace

TControlValues ValuesFromSetting(const TACFSetting& s) {
  const auto& controls = SettingControls();
  TControlValues v(controls.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const TFieldRef& f = controls[i].Field;
    switch (f.Kind) {
      case TFieldRef::None: break;
      case TFieldRef::Bool: v[i].Number = s.*f.B ? 1 : 0; break;
      case TFieldRef::Int:
        if (controls[i].Kind == TCtl::NumberEdit)
          v[i].Text = std::to_wstring(s.*f.I);
        else
          v[i].Number = s.*f.I;
        break;
      case TFieldRef::Colour: v[i].Number = s.*f.I; break;
      case TFieldRef::ShortCut: v[i].Number = s.*f.S; break;
      case TFieldRef::Text: v[i].Text = s.*f.T; break;
    }
  }
  return v;
}

void SettingFromValues(const TControlValues& v, TACFSetting& s) {
  const auto& controls = SettingControls();
  for (std::size_t i = 0; i < controls.size() && i < v.size(); ++i) {
    const TControlDef& c = controls[i];
    const TFieldRef& f = c.Field;
    switch (f.Kind) {
      case TFieldRef::None: break;
      case TFieldRef::Bool: s.*f.B = v[i].Number != 0; break;
      case TFieldRef::Int:
        if (c.Kind == TCtl::NumberEdit)
          s.*f.I = ParseDecimal(v[i].Text).value_or(c.EmptyValue);
        else
          s.*f.I = v[i].Number;
        break;
      case TFieldRef::Colour: s.*f.I = v[i].Number; break;
      case TFieldRef::ShortCut: s.*f.S = static_cast<TShortCut>(v[i].Number); break;
      case TFieldRef::Text: s.*f.T = v[i].Text; break;
    }
  }
}

std::wstring ValueLabelText(const TControlDef& label, const TACFSetting& s) {
  const TValueFormat* format = nullptr;
  for (const TValueFormat& f : ValueFormats)
    if (string_view(label.Name) == f.Label) format = &f;
  // The value is the field of the control the label captions, the one after it.
  const int i = ControlIndex(label.Name);
  const auto& controls = SettingControls();
  if (!format || i < 0 || static_cast<std::size_t>(i) + 1 >= controls.size()) return label.Caption;
  const TFieldRef& field = controls[i + 1].Field;
  if (field.Kind != TFieldRef::Int) return label.Caption;
  const std::int32_t n = s.*field.I;
  if (n == 0 && format->BaseWhenZero) return label.Caption;

  std::wstring number;
  if (format->Tenths) {
    wchar_t buf[32];
    std::swprintf(buf, sizeof buf / sizeof buf[0], L"%1.1f", n / 10.0);
    number = buf;
  } else {
    number = std::to_wstring(n);
  }
  return (format->FromBase ? label.Caption : std::wstring()) + Tx(format->Head) + number + Tx(format->Tail);
}

TControlState ControlStateOf(const TControlDef& c, const TControlValues& v, const TACFSetting& s) {
  static const char* const startDelay[] = {"lblWinStartDelay", "barWinStartDelay"};
  static const char* const wheel[] = {
      "lblWheelStartTime", "barWheelStartTime", "lblWheelCancelTime", "barWheelCancelTime", "lblWheelVertical",
      "barWheelVertical",  "lblWheelHorizontal", "barWheelHorizontal", "lblWheelMethodV",   "cmbWheelMethodV",
      "lblWheelMethodH",   "cmbWheelMethodH",    "lblWheelCursorMode", "cmbWheelCursorMode", "lblWheelAppList",
      "btnWheelIniLoad",   "btnWheelIniSave",    "grdWheelAppList",    "boxWheelRelease",   "boxWheelSmooth",
      "cmbWheelAccel"};
  static const char* const slow[] = {"lblCursorSlowValue", "barCursorSlowValue", "boxCursorKeyMove"};
  static const char* const toggle[] = {"lblCursorToggle", "barCursorToggle"};
  static const char* const reverse[] = {"edtCursorRevStaDot", "edtCursorRevRetDot", "lblCursorRevStaDot",
                                        "lblCursorRevRetDot"};
  static const char* const imeCursor[] = {"edtImeCursorFile", "btnImeCursorFile"};
  static const char* const caret[] = {"boxImeCaretNon", "lblImeCaretMaxLen", "edtImeCaretMaxLen"};

  const string_view name = c.Name;
  TControlState st;
  if (OneOf(name, startDelay) || name == "boxStartUpAdmin") st.Enabled = Checked(v, "boxStartUp");
  // The wheel's options follow the record: boxWheelRelease is enabled by it
  // and the rest by boxWheelRelease.
  else if (OneOf(name, wheel)) st.Enabled = s.WheelButton > 0;
  else if (name == "btnCursorKeyHide") st.Enabled = Checked(v, "boxCursorKeyHide");
  else if (OneOf(name, slow)) st.Enabled = s.CursorSlowDown > 0;
  else if (OneOf(name, toggle))
    st.Enabled = IsDoublePress(s.CursorCrossLine) || IsDoublePress(s.CursorAjustKey) || IsDoublePress(s.CursorSlowDown);
  else if (OneOf(name, reverse)) st.Enabled = Checked(v, "boxCursorReverse");
  else if (name == "boxCursorRevAll") st.Enabled = Checked(v, "boxCursorReverse") || Checked(v, "boxCursorLeftHand");
  else if (OneOf(name, imeCursor)) st.Enabled = Checked(v, "boxImeCursorChg") && Checked(v, "boxImeMark");
  else if (name == "pnlImeMark" || (c.Parent && string_view(c.Parent) == "pnlImeMark"))
    st.Enabled = Checked(v, "boxImeMark");
  else if (OneOf(name, caret)) st.Enabled = Checked(v, "boxImeCaret");

  if (name == "lblImeColor") st.Visible = Checked(v, "boxImeCaret");
  else if (name == "lblImeColorNon") st.Visible = Checked(v, "boxImeCaret") && Checked(v, "boxImeCaretNon");
  return st;
}

bool DarkTextOn(TColor c) {
  // In millionths, so that the threshold compares exactly.
  const std::int64_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return r * 298912 + g * 586611 + b * 114478 > std::int64_t{136} * 1000000;
}

bool SaveButtonsEnabled(const TACFSetting& s) { return s.Changing; }

TApplyPlan PlanApply(const TControlValues& v, const TACFSetting& s) {
  TApplyPlan p;
  p.OrientationChanged = DiffersFrom(v, "boxCursorReverse", s.CursorReverse) ||
                         DiffersFrom(v, "boxCursorRevAll", s.CursorRevAll) ||
                         DiffersFrom(v, "boxCursorLeftHand", s.CursorLeftHand);
  p.RestartRegChange = DiffersFrom(v, "boxCursorRevAll", s.CursorRevAll);
  const TControlValue* file = ValueOf(v, "edtBigCurImageFile");
  p.BigCursorChanged = (file && file->Text != s.BigCurFile) || DiffersFrom(v, "cmbBigCurExpRatio", s.BigCurExpRatio) ||
                       DiffersFrom(v, "boxBigCurNoTrans", s.BigCurNoTrans);
  const TControlValue* imeFile = ValueOf(v, "edtImeCursorFile");
  // The normal cursors' marks are drawn into the set at their size; the big
  // cursor draws its mark at each redraw.
  p.ImeCursorChanged = (imeFile && imeFile->Text != s.ImeCursorFile) || NumberDiffers(v, "edtImeMarkNSiz", s.ImeMarkNSiz);
  p.MarksRedraw = DiffersFrom(v, "boxImeMark", s.ImeMark) || NumberDiffers(v, "edtImeMarkBSiz", s.ImeMarkBSiz);
  p.HookKindChanged = DiffersFrom(v, "boxUseHookExW", s.UseHookExW);
  p.ResetCrossLineToggle = DiffersFrom(v, "cmbCursorCrossLine", s.CursorCrossLine);
  p.ResetAjustToggle = DiffersFrom(v, "cmbCursorAjust", s.CursorAjustKey);
  p.ResetSlowToggle = DiffersFrom(v, "cmbCursorSlowDown", s.CursorSlowDown);
  return p;
}

namespace {

constexpr std::uint16_t HotKeyShift = 1, HotKeyControl = 2, HotKeyAlt = 4, HotKeyExt = 8;  // HOTKEYF_*
constexpr TShortCut ScShift = 0x2000, ScCtrl = 0x4000, ScAlt = 0x8000;

// Keys the keyboard sends with the E0 prefix; without the flag the hot-key
// field names the number-pad key of the same code ("Num 4" for Left).
bool IsExtendedKey(std::uint8_t vk) {
  return (vk >= 0x21 && vk <= 0x28) ||    // Page Up .. Down arrow
         vk == 0x2C || vk == 0x2D || vk == 0x2E ||  // Print Screen, Insert, Delete
         (vk >= 0x5B && vk <= 0x5D) ||    // Windows keys, Applications
         vk == 0x6F || vk == 0x90 ||      // number-pad divide, Num Lock
         vk == 0x03 || vk == 0xA3 || vk == 0xA5;  // Break, right Ctrl, right Alt
}

}  // namespace

std::uint16_t RawHotKeyOf(TShortCut s) {
  const std::uint8_t vk = s & 0xFF;
  std::uint16_t flags = 0;
  if (s & ScShift) flags |= HotKeyShift;
  if (s & ScCtrl) flags |= HotKeyControl;
  if (s & ScAlt) flags |= HotKeyAlt;
  if (vk != 0 && IsExtendedKey(vk)) flags |= HotKeyExt;
  return static_cast<std::uint16_t>(vk | flags << 8);
}

TShortCut ShortCutOfRaw(std::uint16_t raw) {
  const std::uint16_t flags = raw >> 8;
  TShortCut s = raw & 0xFF;
  if (flags & HotKeyShift) s |= ScShift;
  if (flags & HotKeyControl) s |= ScCtrl;
  if (flags & HotKeyAlt) s |= ScAlt;
  return s;
}

THotKeyPair HotKeyPairOf(std::uint16_t raw) {
  const std::uint16_t flags = raw >> 8;
  THotKeyPair p;
  if (flags & HotKeyAlt) p.Modi += 1;      // MOD_ALT
  if (flags & HotKeyControl) p.Modi += 2;  // MOD_CONTROL
  if (flags & HotKeyShift) p.Modi += 4;    // MOD_SHIFT
  p.Code = raw & 0xFF;
  return p;
}

bool HotKeysCollide(THotKeyPair term, THotKeyPair hook, THotKeyPair bigCur) {
  return (term.Code != 0 && (term == bigCur || term == hook)) || (hook.Code != 0 && hook == bigCur);
}

std::optional<THotSpot> HotSpotFromFileName(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  const std::wstring_view name = std::wstring_view(path).substr(slash == std::wstring::npos ? 0 : slash + 1);
  // Runs of separators count as one, so "arrow.12 .34.png" still has its spot.
  std::vector<std::wstring_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == L'.' || name[i] == L' ' || name[i] == L'\t') {
      if (i > start) parts.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  if (parts.size() <= 3) return std::nullopt;
  const std::int32_t x = ParseDecimal(parts[parts.size() - 3]).value_or(-1);
  const std::int32_t y = ParseDecimal(parts[parts.size() - 2]).value_or(-1);
  if (x < 0 || x > 9999 || y < 0 || y > 9999) return std::nullopt;
  return THotSpot{x, y};
}

THotSpot CentreHotSpot(std::uint32_t width, std::uint32_t height) {
  // An empty picture (one that could not be decoded) would wrap to 2^31 - 1,
  // which no hot-spot field can hold; its corner is the one sensible spot.
  auto centre = [](std::uint32_t n) { return n == 0 ? 0 : static_cast<std::int32_t>((n - 1) / 2); };
  return {centre(width), centre(height)};
}

bool NumberEditAccepts(wchar_t typed) { return (typed >= L'0' && typed <= L'9') || typed == L'\b'; }

std::wstring DigitsOnly(const std::wstring& text) {
  std::wstring out;
  for (wchar_t ch : text)
    if (ch >= L'0' && ch <= L'9') out += ch;
  return out;
}

std::wstring NumberTextOnExit(const std::wstring& text) { return IsDigits(text) ? text : L"0"; }

std::wstring ImeCaretMaxLenTextOnExit(const std::wstring& text) {
  return ParseDecimal(text).value_or(0) < 4 ? L"20" : text;
}
