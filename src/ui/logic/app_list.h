// The application list editor as data: the grid's fill and read rules, the
// pop-up menu's rule, adding and deleting entries, the entry dialog's checks
// and pick-a-window countdown, and definition files. Portable.
#pragma once

#include <string>
#include <vector>

#include "settings/setting.h"
#include "settings/settings_file.h"
#include "settings/texts.h"
#include "ui/logic/string_grid_model.h"

constexpr int AppGridCols = 5;
// Texts of the DiscMode values 0..6 (4 is "none") and of the scroll methods 0..2.
extern const TTextRow<7> DiscModeTexts;
// The entry dialog's mode list leaves "none" out: item i is mode
// DiscModeOfItem(i); a mode not offered is item -1.
constexpr int DiscModeItemCount = 6;
int DiscModeOfItem(int item);
int ItemOfDiscMode(int mode);
extern const TTextRow<3> ScrollMethodTexts;
// The grid's header row, and the items of its pop-up menu.
extern const TTextRow<AppGridCols> AppGridHeaders;
enum TAppMenuItem : int { amAdd, amModify, amDelete, AppMenuItemCount };
extern const TTextRow<AppMenuItemCount> AppMenuCaptions;

// List to grid: one row per entry below the header, one empty row for an
// empty list.
void FillAppGrid(const std::vector<TACFAppList>& list, TStringGridModel& grid);
// Grid to list; unknown texts read as "none".
void ReadAppGrid(const TStringGridModel& grid, std::vector<TACFAppList>& list);

// A name as it may enter the list: a TAB, CR or LF would split the entry's
// line in the file, so each becomes a blank.
std::wstring CleanListName(std::wstring name);

// The pop-up menu's items for the row it concerns.
struct TAppMenuRule {
  int Row = -1;        // the row that becomes current, or -1
  bool CanModify = false;
  bool CanDelete = false;
};
// pointerRow: the row under the pointer, -1 for none.
TAppMenuRule AppMenuRule(const TStringGridModel& grid, bool fromKeyboard, int pointerRow);
// A double-click on pointerRow opens that entry.
bool DoubleClickOpensEntry(const TStringGridModel& grid, int pointerRow);

// Adds an entry, filling the slot of an empty list's blank entry; returns its index.
int AddAppEntry(std::vector<TACFAppList>& list, const TACFAppList& entry);
// Removes entry index (1-based) and moves the rest down. False when nothing went.
bool DeleteAppEntry(std::vector<TACFAppList>& list, int index);

// What the entry dialog holds; -1 = no item selected (DiscMode: the mode, not its item).
struct TAppEntryInput {
  std::wstring AppName;
  int DiscMode = -1;
  std::wstring DiscName;
  int MethodV = -1;
  int MethodH = -1;
  bool WholeNotches = false;
};
TACFAppList EntryFromInput(const TAppEntryInput& in);
// The entry dialog's check box for TACFAppList::WholeNotches.
extern const TTextRef WholeNotchesCaption;

enum class TEntryField { None, AppName, DiscMode, DiscNameButton, MethodV, MethodH };
struct TEntryVerdict {
  const wchar_t* Message = nullptr;  // null: the entry may be stored
  TEntryField Focus = TEntryField::None;
};
// ownIndex: the entry being modified (skipped by the duplicate checks), 0 when adding.
TEntryVerdict ValidateAppEntry(const TAppEntryInput& in, const std::vector<TACFAppList>& list, int ownIndex);
extern const TTextRef NoDiscModeMessage;

// The mode combo's change: whether the class/caption name is emptied and
// whether it stays read-only (exact class names and captions are picked
// from a window; file names are what users know and may be typed).
struct TModeChange {
  bool ClearName = false;
  bool ReadOnly = true;
};
TModeChange DiscModeChange(int remembered, int selected);
bool DiscNameReadOnly(int mode);

// The five-second pick-a-window countdown.
enum class TPickAction { None, ShowFirst, Show, Read, Cancelled };
class TPickCountdown {
 public:
  TPickAction Start();        // the "…" button: shows 5
  TPickAction Tick();         // the timer: 4, 3, 2, 1, then read
  TPickAction Cancel();       // Escape: ends without reading
  bool Running() const { return tag_ > 0; }
  int Seconds() const { return tag_; }
 private:
  int tag_ = 0;
};
std::wstring CountdownText(int seconds);
// The text read from a window, as it enters the name edit.
std::wstring PickedName(const wchar_t* buffer, int length);
constexpr int PickBufferLength = 256;

// Definition files: the section "AppList" of an INI file, read by position,
// with the whole-notch section beside it (AppListFromIni), in any of the
// encodings the settings file takes, and written in one replacement of the
// file.
// The list a definition file's bytes hold; the file's new bytes for a list.
std::vector<TACFAppList> AppListFromFileBytes(std::string_view bytes);
std::string ComposeAppListFile(const std::vector<TACFAppList>& list, std::string_view oldBytes);
// Replaces the list from file; false (list untouched) when the file cannot be read.
bool LoadAppListFile(const std::wstring& file, std::vector<TACFAppList>& list);
// Replaces the file's section, everything else kept. False (the file as it
// was) when the file could not be read or replaced.
bool SaveAppListFile(const std::wstring& file, const std::vector<TACFAppList>& list);
