#include "settings/settings_file.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/ini.h"
#include "platform/trace.h"
#include "settings/ini_text.h"
#include "settings/system_params.h"
#include "settings/texts.h"

namespace {

const wchar_t* const kMarkA = L"\u3042";  // "あ"

// Decimal text of a number; std::to_wstring goes through the locale-aware
// printf machinery, a large part of what a save costs.
std::wstring Decimal(std::int64_t v) {
  wchar_t buf[24];
  wchar_t* p = buf + 24;
  const bool negative = v < 0;
  std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  do {
    *--p = static_cast<wchar_t>(L'0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (negative) *--p = L'-';
  return std::wstring(p, buf + 24);
}

// A key name followed by a number, e.g. "KeyHide65", without a heap copy.
struct Numbered {
  wchar_t buf[32];
  std::size_t len = 0;
  Numbered(const wchar_t* prefix, int n) {
    while (prefix[len] != L'\0' && len < 16) buf[len] = prefix[len], ++len;
    wchar_t digits[12];
    std::size_t d = 0;
    do digits[d++] = static_cast<wchar_t>(L'0' + n % 10); while ((n /= 10) > 0);
    while (d > 0) buf[len++] = digits[--d];
  }
  operator std::wstring_view() const { return {buf, len}; }
};

// One description of every stored key, in file order, shared by the loader and
// the saver so the two can never disagree on names, order or defaults.
template <class V>
void VisitStored(V& v, std::conditional_t<V::kConst, const TACFSetting, TACFSetting>& s) {
  v.Section(L"Common");
  v.Bool(L"WindowsStartup", s.WinStartup, false);
  v.Bool(L"WindowsStartupAdmin", s.WinStartupAdmin, false);
  v.Int(L"WindowsStartDelay", s.WinStartDelay, 0);
  v.Int(L"TrayLeftClick", s.TrayLeftClick, 0);
  v.Bool(L"OriginalCursor", s.OrgCursorHide, false);
  v.Int(L"CursorInterval", s.CurInterval, 10);
  v.ShortCut(L"HotKeyValue", s.TermHotKeyValue);
  v.Card(L"HotKeyModifiers", s.TermHotKeyModi);
  v.Card(L"HotKeyCode", s.TermHotKeyCode);
  v.ShortCut(L"HookHotKeyValue", s.HookHotKeyValue);
  v.Card(L"HookHotKeyModifiers", s.HookHotKeyModi);
  v.Card(L"HookHotKeyCode", s.HookHotKeyCode);
  v.Bool(L"UseHookExW", s.UseHookExW, false);
  v.Int(L"Language", s.Language, 0);
  v.ByHand(L"Trace", s.Trace);
  v.AfterCommon();

  v.Section(L"Wheel");
  v.Int(L"Button", s.WheelButton, 0);
  v.Bool(L"Release", s.WheelRelease, false);
  v.Int(L"StartTime", s.WheelStartTime, 4);
  v.Int(L"CancelTime", s.WheelCancelTime, 8);
  v.Int(L"Vertical", s.WheelVertical, 25);
  v.Int(L"Horizontal", s.WheelHorizontal, 25);
  v.Int(L"MethodV", s.WheelMethodV, 0);
  v.Int(L"MethodH", s.WheelMethodH, 0);
  v.Int(L"CursorMode", s.WheelCursorMode, 0);
  v.Later(L"Smooth", s.WheelSmooth, 0);
  v.Later(L"Accel", s.WheelAccel, 0);

  v.AppList(s.WheelAppList);

  v.Section(L"CursorControl");
  v.Int(L"HideTime", s.CursorHideTime, 0);
  v.Bool(L"KeyHide", s.CursorKeyHide, false);
  for (int i = 0; i < 256; ++i) v.KeyFlag(Numbered(L"KeyHide", i), s.CursorKeyHideFlag[i]);
  v.Int(L"CrossLine", s.CursorCrossLine, 0);
  v.Int(L"Ajust", s.CursorAjustKey, 0);
  v.Int(L"SlowDown", s.CursorSlowDown, 0);
  v.Int(L"SlowValue", s.CursorSlowValue, 100);
  v.Bool(L"CurKeyMove", s.CursorKeyMove, false);
  v.Bool(L"Reverse", s.CursorReverse, false);
  v.Int(L"StartDot", s.CursorRevStaDot, 16);
  v.Int(L"ReturnDot", s.CursorRevRetDot, 16);
  v.Bool(L"LeftHand", s.CursorLeftHand, false);
  v.Bool(L"RevAll", s.CursorRevAll, false);
  v.Int(L"ToggleTime", s.CursorToggle, 200);

  v.Section(L"BigCursor");
  v.Str(L"ImageFile", s.BigCurFile, L"");
  v.Int(L"HotPointX", s.BigCurHotPointX, 0);
  v.Int(L"HotPointY", s.BigCurHotPointY, 0);
  v.Int(L"Alpha", s.BigCurAlphaValue, 255);
  v.Bool(L"StandardCursorDisp", s.BigCurStdCurDisp, false);
  v.Int(L"BigCurOrgCur", s.BigCurOrgCur, 0);
  v.Bool(L"Rotate", s.BigCurRevRotate, false);
  v.Bool(L"NoTrans", s.BigCurNoTrans, false);
  v.Bool(L"StartUp", s.BigCurStartUp, false);
  v.Int(L"Ratio", s.BigCurExpRatio, 0);
  v.ShortCut(L"HotKeyValue", s.BigCurHotKeyValue);
  v.Card(L"HotKeyModifiers", s.BigCurHotKeyModi);
  v.Card(L"HotKeyCode", s.BigCurHotKeyCode);
  v.Int(L"TopMost", s.BigCurTopMost, 1);
  v.Bool(L"BigCurHide", s.BigCurHide, true);

  v.Section(L"Chattering");
  v.Int(L"Change", s.ChatChangeMode, 0);
  v.Int(L"ChangeButton1", s.ChatChangeBtn1, 0);
  v.Int(L"ChangeButton2", s.ChatChangeBtn2, 0);
  v.Int(L"ChangeButton3", s.ChatChangeBtn3, 0);
  v.Int(L"ChangeButton4", s.ChatChangeBtn4, 0);
  v.Int(L"ChangeButton5", s.ChatChangeBtn5, 0);
  v.Int(L"ChatButton", s.ChatteringBtn, 0);
  v.Int(L"ChatTime", s.ChatteringTime, 100);

  v.Section(L"Ime");
  v.Bool(L"Mark", s.ImeMark, false);
  v.Bool(L"MarkRev", s.ImeMarkFlip, true);
  for (int k = 1; k <= CursorKindCount; ++k) {
    const bool marked = k == 1 || k == 2 || k == 3 || k == 6;
    const std::int32_t x = k == 6 ? 15 : 23;
    const std::int32_t y = k == 6 ? 9 : (k == 2 || k == 3) ? 0 : 22;
    auto& cell = s.ImeMarkNLst[k - 1];
    v.Str(Numbered(L"MarkChar", k), cell.Mark, marked ? kMarkA : L"");
    v.Int(Numbered(L"MarkX", k), cell.X, x);
    v.Int(Numbered(L"MarkY", k), cell.Y, y);
  }
  for (int k = 1; k <= CursorKindCount; ++k) {
    auto& cell = s.ImeMarkBLst[k - 1];
    v.Str(Numbered(L"MarkCharB", k), cell.Mark, kMarkA);
    v.Int(Numbered(L"MarkXB", k), cell.X, 0);
    v.Int(Numbered(L"MarkYB", k), cell.Y, 0);
  }
  v.Int(L"MarkSize", s.ImeMarkNSiz, 8);
  v.Int(L"MarkSizeB", s.ImeMarkBSiz, 11);
  v.Bool(L"CursorChange", s.ImeCursorChg, false);
  v.Str(L"CursorFile", s.ImeCursorFile, L"");
  v.Bool(L"Caret", s.ImeCaret, false);
  v.Int(L"Color", s.ImeColor, 255);
  v.Bool(L"CaretNon", s.ImeCaretNon, false);
  v.Int(L"ColorNon", s.ImeColorNon, 65280);
  v.Int(L"CaretMaxLen", s.ImeCaretMaxLen, 20);
}

// Reads through a key lookup; also serves DefaultSetting with a lookup that
// finds nothing.
template <class Lookup>
struct Reader {
  static constexpr bool kConst = false;
  Lookup lookup;
  TACFSetting* setting = nullptr;
  const wchar_t* section = L"";

  void Section(const wchar_t* s) { section = s; }
  // Read (or "missing") as text; the number rules apply afterwards.
  std::wstring Text(std::wstring_view key) { return lookup.Read(section, key, {}); }
  void Int(std::wstring_view key, std::int32_t& f, std::int32_t d) { f = ParseIniInt(Text(key), d); }
  void Card(std::wstring_view key, std::uint32_t& f) {
    f = static_cast<std::uint32_t>(ParseIniInt(Text(key), 0));
  }
  void ShortCut(std::wstring_view key, TShortCut& f) {
    f = static_cast<TShortCut>(ParseIniInt(Text(key), 0) & 0xFFFF);
  }
  void Bool(std::wstring_view key, bool& f, bool d) { f = ParseIniInt(Text(key), d ? 1 : 0) != 0; }
  void ByHand(std::wstring_view key, bool& f) { Bool(key, f, false); }
  void Later(std::wstring_view key, std::int32_t& f, std::int32_t d) { Int(key, f, d); }
  void Str(std::wstring_view key, std::wstring& f, const wchar_t* d) { f = lookup.Read(section, key, d); }
  void KeyFlag(std::wstring_view key, std::uint8_t& f) {
    const std::int32_t v = ParseIniInt(Text(key), 0);
    f = static_cast<std::uint8_t>(v >= 0 && v <= 2 ? v : 0);
  }
  void AfterCommon() {
    setting->WinStartupSave = setting->WinStartup;
    setting->WinStartupAdminSave = setting->WinStartupAdmin;
  }
  void AppList(std::vector<TACFAppList>& list) { lookup.AppList(list); }
};

struct TextLookup {
  const TIniText* ini;
  std::wstring Read(std::wstring_view sec, std::wstring_view key, std::wstring_view d) const {
    return ini->Read(sec, key, d);
  }
  void AppList(std::vector<TACFAppList>& list) const { AppListFromIni(*ini, list); }
};

struct EmptyLookup {
  std::wstring Read(std::wstring_view, std::wstring_view, std::wstring_view d) const { return std::wstring(d); }
  void AppList(std::vector<TACFAppList>& list) const { AppListFromValues({}, list); }
};

// Characters the private-profile reader trims from both ends of a value.
bool TrimmedByReader(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f' || c == 0x1A; }

}  // namespace

// Text as it has to stand in the file to read back unchanged: a line break
// would end the line, so it becomes a blank; a value the reader would trim or
// unquote gets one pair of double quotes, which every reader removes again.

std::wstring IniValueText(std::wstring v) {
  for (wchar_t& c : v)
    if (c == L'\r' || c == L'\n') c = L' ';
  if (v.empty()) return v;
  const auto edge = [](wchar_t c) { return TrimmedByReader(c) || c == L'"' || c == L'\''; };
  if (edge(v.front()) || edge(v.back())) return L'"' + v + L'"';
  return v;
}

namespace {

// Collects what a save writes, section by section, for one composition of
// the whole file.
struct Writer {
  static constexpr bool kConst = true;
  const TIniText* old = nullptr;  // the file as it was
  std::vector<TIniSectionUpdate> updates;
  const wchar_t* section = L"";

  void Section(const wchar_t* s) {
    section = s;
    updates.push_back({s, {}, false});
  }
  void Put(std::wstring_view key, std::wstring value) { updates.back().keys.emplace_back(key, std::move(value)); }
  void Int(std::wstring_view key, const std::int32_t& f, std::int32_t) { Put(key, Decimal(f)); }
  // Unsigned fields go out as the signed value of their bits, which reads back unchanged.
  void Card(std::wstring_view key, const std::uint32_t& f) {
    Put(key, Decimal(static_cast<std::int32_t>(f)));
  }
  void ShortCut(std::wstring_view key, const TShortCut& f) { Put(key, Decimal(f)); }
  void Bool(std::wstring_view key, const bool& f, bool) { Put(key, f ? L"1" : L"0"); }
  // A switch set in the file by hand (off when absent): written only while
  // on, so the files of those who never use it stay as they were, and a save
  // keeps a switch the user put in the file.
  void ByHand(std::wstring_view key, const bool& f) {
    if (f) Put(key, L"1");
  }
  // A key that later versions added: written once it differs from its
  // default or stands in the file, so a file saved with it at its default
  // stays what earlier versions wrote.
  void Later(std::wstring_view key, const std::int32_t& f, std::int32_t d) {
    if (f != d || InOldFile(key)) Put(key, Decimal(f));
  }
  bool InOldFile(std::wstring_view key) const {
    if (!old) return false;
    const auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - 32) : c; };
    for (const std::wstring& k : old->Keys(section))
      if (k.size() == key.size() && std::equal(k.begin(), k.end(), key.begin(),
                                               [&](wchar_t a, wchar_t b) { return upper(a) == upper(b); }))
        return true;
    return false;
  }
  void Str(std::wstring_view key, const std::wstring& f, const wchar_t*) { Put(key, IniValueText(f)); }
  void KeyFlag(std::wstring_view key, const std::uint8_t& f) { Put(key, Decimal(f)); }
  void AfterCommon() {}
  void AppList(const std::vector<TACFAppList>& list) {
    updates.push_back(AppListUpdate(list));
    updates.push_back(WholeNotchesUpdate(list));
  }
};

// Cuts the text before the next TAB off `rest`; without a TAB the field is
// empty and `rest` stays as it is.
std::wstring TakeField(std::wstring& rest) {
  const std::size_t tab = rest.find(L'\t');
  if (tab == std::wstring::npos) return {};
  std::wstring field = rest.substr(0, tab);
  rest.erase(0, tab + 1);
  return field;
}

void Clamp(std::int32_t& v, std::int32_t lo, std::int32_t hi, std::int32_t repl) {
  if (v < lo || v > hi) v = repl;
}

}  // namespace

TACFAppList ParseAppListEntry(const std::wstring& value) {
  std::wstring rest = value;
  TACFAppList e;
  e.AppName = TakeField(rest);
  e.DiscMode = ParseIniInt(TakeField(rest), 0);
  e.DiscName = TakeField(rest);
  e.MethodV = ParseIniInt(TakeField(rest), 0);
  e.MethodH = ParseIniInt(rest, 0);
  Clamp(e.DiscMode, 0, dmFilePart, dmNone);  // 5 and 6 (file names) are kept
  Clamp(e.MethodV, 0, 2, 2);
  Clamp(e.MethodH, 0, 2, 2);
  return e;
}

std::wstring FormatAppListEntry(const TACFAppList& e) {
  return e.AppName + L'\t' + Decimal(e.DiscMode) + L'\t' + e.DiscName + L'\t' +
         Decimal(e.MethodV) + L'\t' + Decimal(e.MethodH);
}

void ClampSetting(TACFSetting& s, std::int32_t cursorWidth) {
  Clamp(s.WinStartDelay, 0, 120, 0);
  Clamp(s.TrayLeftClick, 0, 7, 0);
  Clamp(s.Language, 0, LanguageCount, 0);
  Clamp(s.CurInterval, 10, 1000, 10);
  Clamp(s.WheelButton, 0, 5, 0);
  Clamp(s.WheelStartTime, 1, 20, 4);
  Clamp(s.WheelCancelTime, 0, 20, 8);
  Clamp(s.WheelVertical, -50, 50, 25);
  Clamp(s.WheelHorizontal, -50, 50, 25);
  Clamp(s.WheelMethodV, 0, 2, 0);
  Clamp(s.WheelMethodH, 0, 2, 0);
  Clamp(s.CursorHideTime, 0, 60, 0);
  Clamp(s.CursorCrossLine, 0, 8, 0);
  Clamp(s.CursorAjustKey, 0, 8, 0);
  Clamp(s.CursorSlowDown, 0, 8, 0);
  Clamp(s.CursorSlowValue, 10, 200, 100);
  Clamp(s.CursorRevStaDot, 0, 999, 16);
  Clamp(s.CursorRevRetDot, 0, 999, 16);
  Clamp(s.CursorToggle, 50, 900, 300);
  // Hot spots as far as the settings window and the picture file names go.
  Clamp(s.BigCurHotPointX, 0, 9999, 0);
  Clamp(s.BigCurHotPointY, 0, 9999, 0);
  // 0 would show a big cursor nobody can see.
  Clamp(s.BigCurAlphaValue, 1, 255, 255);
  Clamp(s.BigCurOrgCur, 0, 3, 0);
  Clamp(s.BigCurTopMost, 1, 1000, 1);
  Clamp(s.ChatteringBtn, 0, 4, 0);
  Clamp(s.ChatteringTime, 10, 300, 100);
  Clamp(s.ImeColor, 0, 0xFFFFFF, 255);
  for (int k = 0; k < CursorKindCount; ++k) {
    auto& c = s.ImeMarkNLst[k];
    if (c.Mark.size() > 2) c.Mark = kMarkA;
    if (c.X < 0 || c.X >= cursorWidth) c.X = 23;
    if (c.Y < 0 || c.Y >= cursorWidth) c.Y = k < 12 ? 22 : 0;
  }
  for (auto& c : s.ImeMarkBLst) {
    if (c.Mark.size() > 2) c.Mark = kMarkA;
    if (c.X < 0) c.X = 0;
    if (c.Y < 0) c.Y = 0;
  }
  Clamp(s.ImeMarkNSiz, 8, 16, 8);
  Clamp(s.ImeMarkBSiz, 8, 99, 11);
  if (s.ImeCaretMaxLen < 4) s.ImeCaretMaxLen = 20;
  // The settings window shows these by item; a value without one would show
  // an empty list while the engine treats it as off.
  Clamp(s.WheelCursorMode, 0, 3, 0);
  Clamp(s.WheelSmooth, 0, 1, 0);
  Clamp(s.WheelAccel, 0, 2, 0);
  Clamp(s.BigCurExpRatio, 0, 7, 0);
  Clamp(s.ChatChangeMode, 0, 2, 0);
  for (std::int32_t* b :
       {&s.ChatChangeBtn1, &s.ChatChangeBtn2, &s.ChatChangeBtn3, &s.ChatChangeBtn4, &s.ChatChangeBtn5})
    Clamp(*b, 0, 5, 0);
  // A hot key is a key with the modifiers the fields know (Shift, Ctrl, Alt),
  // or none: never a mouse button or a code that names no key.
  for (TShortCut* v : {&s.TermHotKeyValue, &s.HookHotKeyValue, &s.BigCurHotKeyValue}) {
    *v &= 0xE0FF;
    if (!IsHotKeyCode(*v & 0xFFu)) *v = 0;
  }
  // The registration pair likewise; a modifier beyond MOD_ALT, MOD_CONTROL
  // and MOD_SHIFT would make it another combination than the field shows,
  // so such a pair registers nothing rather than a key of someone else's.
  for (auto [modi, code] : {std::pair{&s.TermHotKeyModi, &s.TermHotKeyCode},
                            std::pair{&s.HookHotKeyModi, &s.HookHotKeyCode},
                            std::pair{&s.BigCurHotKeyModi, &s.BigCurHotKeyCode}})
    if (!IsHotKeyCode(*code) || (*modi & ~7u) != 0) *code = *modi = 0;
}

TACFSetting DefaultSetting() {
  TACFSetting s;
  Reader<EmptyLookup> r{EmptyLookup{}, &s};
  VisitStored(r, s);
  return s;
}

void AppListFromValues(const std::vector<std::wstring>& values, std::vector<TACFAppList>& list) {
  list.assign(values.size() + 1, TACFAppList{});
  for (std::size_t i = 0; i < values.size(); ++i) list[i + 1] = ParseAppListEntry(values[i]);
}

TIniSectionUpdate AppListUpdate(const std::vector<TACFAppList>& list) {
  TIniSectionUpdate u{L"AppList", {}, true};
  u.keys.reserve(list.size());
  for (std::size_t i = 1; i < list.size(); ++i)
    u.keys.emplace_back(Decimal(static_cast<std::int64_t>(i)), IniValueText(FormatAppListEntry(list[i])));
  return u;
}

// The fallback to whole notches lives in a section of its own, keyed by the
// entry's position: the list's line keeps the five fields every reader of
// it knows, and a list that never uses it leaves no trace in the file.
const wchar_t* const WholeNotchesSection = L"AppWholeNotches";

TIniSectionUpdate WholeNotchesUpdate(const std::vector<TACFAppList>& list) {
  TIniSectionUpdate u{WholeNotchesSection, {}, true};
  for (std::size_t i = 1; i < list.size(); ++i)
    if (list[i].WholeNotches) u.keys.emplace_back(Decimal(static_cast<std::int64_t>(i)), L"1");
  return u;
}

void AppListFromIni(const TIniText& ini, std::vector<TACFAppList>& list) {
  AppListFromValues(ini.ListValues(L"AppList"), list);
  if (!ini.HasSection(WholeNotchesSection)) return;
  for (std::size_t i = 1; i < list.size(); ++i)
    list[i].WholeNotches =
        ParseIniInt(ini.Read(WholeNotchesSection, Decimal(static_cast<std::int64_t>(i)), L""), 0) != 0;
}

void ParseSettingFile(TACFSetting& s, std::string_view bytes, std::int32_t cursorWidth) {
  s.Changing = false;
  try {
    const TIniText ini(DecodeIniBytes(bytes));
    Reader<TextLookup> r{TextLookup{&ini}, &s};
    VisitStored(r, s);
  } catch (...) {
    // Whatever was not read keeps its previous value; the checks below still run.
  }
  if (s.WheelAppList.empty()) s.WheelAppList.resize(1);
  ClampSetting(s, cursorWidth);
}

std::string ComposeSettingFile(const TACFSetting& s, std::string_view oldBytes) {
  const TIniText old(DecodeIniBytes(oldBytes));
  Writer w;
  w.old = &old;
  VisitStored(w, s);
  return EncodeIniText(ComposeIni(old, w.updates));
}

void LoadSettingFrom(TACFSetting& s, const std::wstring& file, std::int32_t cursorWidth) {
  std::string bytes;
  if (plat::ReadWholeFile(file, bytes) != plat::TFileRead::Ok) bytes.clear();  // missing or unreadable: defaults
  ParseSettingFile(s, bytes, cursorWidth);
}

bool SaveSettingTo(const TACFSetting& s, const std::wstring& file) {
  try {
    std::string bytes;
    // What cannot be read cannot be kept: leave such a file alone.
    if (plat::ReadWholeFile(file, bytes) == plat::TFileRead::Failed) {
      Trace(TTraceKind::SaveFailed, tsfUnreadable);
      return false;
    }
    if (plat::ReplaceWholeFile(file, ComposeSettingFile(s, bytes))) return true;
    Trace(TTraceKind::SaveFailed, tsfNotWritten);
    return false;
  } catch (...) {
    Trace(TTraceKind::SaveFailed, tsfException);
    return false;
  }
}

TACFSetting LoadedSetting(TACFSetting from) {
  LoadSettingFrom(from, IniFileName, CursorWidth);
  return from;
}

void InstallSetting(TACFSetting&& s) {
  Setting = std::move(s);
  UpdateButtonMessages();
  PublishTrackerSetting();
}

void LoadSetting() {
  LoadSettingFrom(Setting, IniFileName, CursorWidth);
  SuspendHooks(false);  // the file's values are in force
  UpdateButtonMessages();
  PublishTrackerSetting();
}

void SaveSetting() {
  if (SaveSettingTo(Setting, IniFileName)) Setting.Changing = false;
}
