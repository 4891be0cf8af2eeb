// Every word the program shows, looked up by key in the table of the
// language in force: one table file per language (texts_ja.cpp,
// texts_en.cpp). A new language is one more line in MOVALY_LANGUAGES and one
// more table file. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// X(name, stored value, table): the languages, by their [Common] Language value.
#define MOVALY_LANGUAGES(X) \
  X(Japanese, 1, TextsJa)   \
  X(English, 2, TextsEn)

enum class TLanguage : std::int32_t {
#define MOVALY_LANGUAGE_ENUM(name, value, table) name = value,
  MOVALY_LANGUAGES(MOVALY_LANGUAGE_ENUM)
#undef MOVALY_LANGUAGE_ENUM
};
// The stored values: 0 follows Windows, 1 .. LanguageCount pick one.
constexpr std::int32_t LanguageCount = 0
#define MOVALY_LANGUAGE_COUNT(name, value, table) +1
    MOVALY_LANGUAGES(MOVALY_LANGUAGE_COUNT)
#undef MOVALY_LANGUAGE_COUNT
    ;

enum class TText : int {
  None,  // the empty text
  AppTitle,
  ErrorCaption,
  LanguageName,  // the language's own name, as the language choice lists it
  LanguageSameAsWindows,

  // Start-up.
  EnvironmentError,
  FirstRunCaption,
  FirstRunText,

  // Tray menu and cleaning.
  TrayReset,
  TrayBigCursor,
  TrayCleaning,
  TrayKeyboard,
  TrayTrackball,
  TraySetting,
  TrayRestartAdmin,
  TrayExit,
  CleaningClick,
  CleaningKey,

  // The settings window as a window: title, pages in order, button row.
  SettingTitle,
  PageIntro, PageCommon, PageWheel, PageCursor, PageBigCur, PageChattering, PageIme,
  ButtonHelp, ButtonMouse, ButtonSave, ButtonRevert, ButtonClose,
  IntroText,
  VersionPrefix,  // followed by "1.2.3.4"
  PickButton,     // "選択" beside a path

  // Page "common".
  boxStartUp, boxStartUpAdmin, lblWinStartDelay, boxOrgCursorHide, lblTrayLeftClick,
  cmbTrayLeftClick,  // items, one a line
  lblCurInterval, lblTermHotKey, lblHookHotKey, boxUseHookExW, lblLanguage,

  // Page "wheel".
  lblWheelButton, WheelButtonOff,
  Button1, Button2, Button3, Button4, Button5,
  boxWheelRelease, lblWheelStartTime, lblWheelCancelTime, lblWheelVertical, lblWheelHorizontal,
  lblWheelMethodV, lblWheelMethodH, lblWheelCursorMode,
  cmbWheelCursorMode,  // items, one a line
  boxWheelSmooth,
  cmbWheelAccel,  // items, one a line
  lblWheelAppList, btnWheelIniLoad, btnWheelIniSave,

  // Page "cursor".
  lblCursorHideTime, boxCursorKeyHide, btnCursorKeyHide,
  lblCursorCrossLine, CrossLineOff, lblCursorAjust, AjustOff, lblCursorSlowDown, SlowDownOff,
  Conditions,  // the shared items 1 to 8, one a line
  lblCursorSlowValue, boxCursorKeyMove, lblCursorToggle, boxCursorReverse, lblCursorRevStaDot,
  lblCursorRevRetDot, boxCursorLeftHand, boxCursorRevAll,

  // Page "big cursor".
  lblBigCurFile, btnBigCurFileClear, lblBigCurHotPointX, lblBigCurHotPointY, btnBigCurHotPointCalc,
  boxBigCurNoTrans, boxBigCurStdCurDisp, lblBigCurExpRatio,
  cmbBigCurExpRatio,  // items, one a line
  lblBigCurAlphaValue, boxBigCurRevRotate, boxBigCurStartup, lblBigCurHotkey, lblBigCurTopMost,
  lblBigCurOrgCur,
  cmbBigCurOrgCur,  // items, one a line

  // Page "chattering".
  lblChatteringMode,
  cmbChatteringMode,  // items, one a line
  gbxChatteringMode1, gbxChatteringMode2, ChatNoChange, ChatDisable,
  ChatActsAs,  // %1: a button's name
  lblChatteringButton, lblChatteringTime,

  // Page "IME".
  boxImeMark, lblImeMarkNLst, lblImeMarkBLst, boxImeCursorChg, boxImeCaret, ColourLabel, boxImeCaretNon,
  lblImeCaretMaxLen,
  DrawToggle,
  MarkRowText, MarkRowX, MarkRowY,
  MarkGridHint,
  Cursor0, Cursor1, Cursor2, Cursor3, Cursor4, Cursor5, Cursor6, Cursor7, Cursor8, Cursor9, Cursor10, Cursor11,
  Cursor12, Cursor13,

  // What a value label shows around its number (None: nothing).
  ValWinStartDelayHead, ValWinStartDelayTail, ValCurIntervalHead, ValCurIntervalTail,
  ValWheelStartTimeHead, ValWheelStartTimeTail, ValWheelCancelTimeHead, ValWheelCancelTimeTail,
  ValWheelVerticalHead, ValWheelVerticalTail, ValWheelHorizontalHead, ValWheelHorizontalTail,
  ValCursorHideTimeHead, ValCursorHideTimeTail, ValCursorSlowValueTail, ValCursorToggleTail,
  ValBigCurAlphaValueTail, ValBigCurTopMostTail, ValChatteringTimeTail,

  // The application list, its entry dialog and definition files.
  DiscMode0, DiscMode1, DiscMode2, DiscMode3, DiscMode4, DiscMode5, DiscMode6,
  Method0, Method1, Method2,
  AppGridHeader0, AppGridHeader1, AppGridHeader2, AppGridHeader3, AppGridHeader4,
  AppMenuAdd, AppMenuModify, AppMenuDelete,
  AppEntryTitle, EntryButton, CancelButton, boxWholeNotches,
  NoDiscMode, AppNameMissing, DiscNameMissing, MethodVMissing, MethodHMissing, AppNameTaken, DiscNameTaken,
  Countdown,  // %1: the seconds left
  IniFilter, ImageFilter, CursorFilter,  // "text|pattern" pairs

  // The key-hide map.
  KeyMapTitle, KeyHide, KeyShow, KeyNone, KeyChange,
  KeyGroup0, KeyGroup1, KeyGroup2, KeyGroup3, KeyGroup4, KeyGroup5, KeyGroup6,

  // Messages.
  ErrorCode,  // %1: the code
  StartupTaskRefused, StartupTaskFailed, RestartAdminFailed, HotKeyDuplicate, HelpMissing, SaveFailed,
  DefinitionSaveFailed, HotKeyRefused, BigCurTooLarge,
  UnreachableTitle, UnreachableText,
  RemapCaption, RemapKeep, RemapRevert,
  RemapText,  // %1: the seconds left

  Count
};
constexpr int TextCount = static_cast<int>(TText::Count);

struct TTextEntry {
  TText Key;
  const wchar_t* Text;
};
struct TTextTable {
  TLanguage Language;
  const TTextEntry* Entries;
  std::size_t Size;
};
// Every language's table, in MOVALY_LANGUAGES order.
const std::vector<TTextTable>& TextTables();

// [Common] Language with 0 resolved: Japanese when Windows shows its own
// interface in Japanese, English otherwise.
TLanguage LanguageInForce();
// The text in the language in force, or in the given one; a key a table
// lacks falls back to the first table. Never null.
const wchar_t* Tx(TText key);
const wchar_t* Tx(TLanguage language, TText key);
// A list text split at its line feeds.
std::vector<std::wstring> TxItems(TText key);
std::vector<std::wstring> TxItems(TLanguage language, TText key);
// A pattern's %1 replaced by the argument.
std::wstring TxFill(TText key, std::wstring_view arg);
// A dialog filter: the text's "|" become NULs, and it ends in two.
std::wstring TxFilter(TText key);
// Whether any table holds this exact text for this key (a grid read back
// after the language changed still knows its words).
bool AnyLanguageSays(TText key, std::wstring_view text);

// A text that is looked up when it is read, so a name keeps following the
// language: it reads as a const wchar_t*.
struct TTextRef {
  TText Key;
  operator const wchar_t*() const { return Tx(Key); }
  const wchar_t* c_str() const { return Tx(Key); }
};
inline bool operator==(const std::wstring& a, const TTextRef& b) { return a == b.c_str(); }
// Consecutive keys read by index.
template <int N>
struct TTextRow {
  TText First;
  const wchar_t* operator[](int i) const { return Tx(static_cast<TText>(static_cast<int>(First) + i)); }
  static constexpr int size() { return N; }
  struct iterator {
    const TTextRow* row;
    int i;
    const wchar_t* operator*() const { return (*row)[i]; }
    iterator& operator++() { return ++i, *this; }
    bool operator!=(const iterator& o) const { return i != o.i; }
  };
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, N}; }
};
