// The application list editor's rules and definition files. Portable.
#include "ui/logic/app_list.h"

#include <algorithm>

#include "platform/ini.h"
#include "settings/settings_file.h"

const TTextRow<7> DiscModeTexts{TText::DiscMode0};
const TTextRow<3> ScrollMethodTexts{TText::Method0};
const TTextRow<AppGridCols> AppGridHeaders{TText::AppGridHeader0};
const TTextRow<AppMenuItemCount> AppMenuCaptions{TText::AppMenuAdd};
const TTextRef NoDiscModeMessage{TText::NoDiscMode};
const TTextRef WholeNotchesCaption{TText::boxWholeNotches};

namespace {

bool KnownMode(std::int32_t v) { return v >= dmClassExact && v <= dmFilePart && v != dmNone; }
const wchar_t* ModeText(std::int32_t v) { return DiscModeTexts[KnownMode(v) ? v : dmNone]; }
const wchar_t* MethodText(std::int32_t v) { return ScrollMethodTexts[v >= 0 && v <= 1 ? v : 2]; }

// A grid filled before the language changed is read back after it: its
// words are known in every language.
std::int32_t ModeOf(const std::wstring& text) {
  for (std::int32_t i = 0; i <= dmFilePart; ++i)
    if (KnownMode(i) && AnyLanguageSays(static_cast<TText>(static_cast<int>(TText::DiscMode0) + i), text)) return i;
  return dmNone;
}

std::int32_t MethodOf(const std::wstring& text) {
  if (AnyLanguageSays(TText::Method0, text)) return smWheel;
  if (AnyLanguageSays(TText::Method1, text)) return smScrollBar;
  return smNone;
}

bool BlankOnly(const std::wstring& s) {
  return std::all_of(s.begin(), s.end(), [](wchar_t c) { return c == L' '; });
}

bool HoldsEntry(const TStringGridModel& grid, int row) {
  return row >= grid.FixedRows() && row < grid.RowCount() && !grid.Cell(0, row).empty();
}

}  // namespace

void FillAppGrid(const std::vector<TACFAppList>& list, TStringGridModel& grid) {
  if (list.size() > 1) {
    grid.SetRowCount(static_cast<int>(list.size()));
    for (std::size_t r = 1; r < list.size(); ++r) {
      const TACFAppList& e = list[r];
      const int row = static_cast<int>(r);
      grid.SetCell(0, row, e.AppName);
      grid.SetCell(1, row, ModeText(e.DiscMode));
      grid.SetCell(2, row, e.DiscName);
      grid.SetCell(3, row, MethodText(e.MethodV));
      grid.SetCell(4, row, MethodText(e.MethodH));
    }
  } else {
    grid.SetRowCount(2);
    grid.ClearRow(1);
  }
}

void ReadAppGrid(const TStringGridModel& grid, std::vector<TACFAppList>& list) {
  if (grid.RowCount() == 2 && grid.Cell(0, 1).empty()) {
    list.assign(1, TACFAppList{});
    return;
  }
  list.resize(static_cast<std::size_t>(grid.RowCount()));
  for (int r = 1; r < grid.RowCount(); ++r) {
    TACFAppList& e = list[static_cast<std::size_t>(r)];
    e.AppName = grid.Cell(0, r);
    e.DiscMode = ModeOf(grid.Cell(1, r));
    e.DiscName = grid.Cell(2, r);
    e.MethodV = MethodOf(grid.Cell(3, r));
    e.MethodH = MethodOf(grid.Cell(4, r));
  }
}

std::wstring CleanListName(std::wstring name) {
  for (wchar_t& c : name)
    if (c == L'\t' || c == L'\r' || c == L'\n') c = L' ';
  return name;
}

TAppMenuRule AppMenuRule(const TStringGridModel& grid, bool fromKeyboard, int pointerRow) {
  TAppMenuRule m;
  const int row = fromKeyboard ? grid.Row() : pointerRow;
  if (row < grid.FixedRows() || row >= grid.RowCount()) return m;
  m.Row = row;
  m.CanModify = m.CanDelete = !grid.Cell(0, row).empty();
  return m;
}

bool DoubleClickOpensEntry(const TStringGridModel& grid, int pointerRow) { return HoldsEntry(grid, pointerRow); }

int AddAppEntry(std::vector<TACFAppList>& list, const TACFAppList& entry) {
  if (list.empty()) list.resize(1);
  if (list.size() == 2 && list[1].AppName.empty()) {
    list[1] = entry;
    return 1;
  }
  list.push_back(entry);
  return static_cast<int>(list.size()) - 1;
}

bool DeleteAppEntry(std::vector<TACFAppList>& list, int index) {
  if (list.size() <= 1 || index < 1 || index >= static_cast<int>(list.size())) return false;
  list.erase(list.begin() + index);
  return true;
}

TACFAppList EntryFromInput(const TAppEntryInput& in) {
  TACFAppList e;
  e.AppName = CleanListName(in.AppName);
  e.DiscMode = in.DiscMode;
  e.DiscName = CleanListName(in.DiscName);
  e.MethodV = in.MethodV;
  e.MethodH = in.MethodH;
  e.WholeNotches = in.WholeNotches;
  return e;
}

TEntryVerdict ValidateAppEntry(const TAppEntryInput& in, const std::vector<TACFAppList>& list, int ownIndex) {
  using F = TEntryField;
  if (BlankOnly(in.AppName)) return {Tx(TText::AppNameMissing), F::AppName};
  if (in.DiscMode < 0) return {NoDiscModeMessage, F::DiscMode};
  if (BlankOnly(in.DiscName)) return {Tx(TText::DiscNameMissing), F::DiscNameButton};
  if (in.MethodV < 0) return {Tx(TText::MethodVMissing), F::MethodV};
  if (in.MethodH < 0) return {Tx(TText::MethodHMissing), F::MethodH};
  // Compared as they would be stored.
  const TACFAppList e = EntryFromInput(in);
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (static_cast<int>(i) == ownIndex) continue;
    if (list[i].AppName == e.AppName) return {Tx(TText::AppNameTaken), F::AppName};
    if (list[i].DiscName == e.DiscName)
      return {Tx(TText::DiscNameTaken), F::DiscNameButton};
  }
  return {};
}

int DiscModeOfItem(int item) {
  if (item < 0 || item >= DiscModeItemCount) return -1;
  return item < dmNone ? item : item + 1;
}

int ItemOfDiscMode(int mode) {
  if (!KnownMode(mode)) return -1;
  return mode < dmNone ? mode : mode - 1;
}

bool DiscNameReadOnly(int mode) {
  return mode != dmClassPart && mode != dmCaptionPart && mode != dmFileExact && mode != dmFilePart;
}

TModeChange DiscModeChange(int remembered, int selected) {
  return {selected != remembered, DiscNameReadOnly(selected)};
}

TPickAction TPickCountdown::Start() {
  tag_ = 6;
  const TPickAction a = Tick();
  return a == TPickAction::Show ? TPickAction::ShowFirst : a;
}

TPickAction TPickCountdown::Tick() {
  if (tag_ <= 0) return TPickAction::None;
  --tag_;
  return tag_ > 0 ? TPickAction::Show : TPickAction::Read;
}

TPickAction TPickCountdown::Cancel() {
  if (tag_ <= 0) return TPickAction::None;
  tag_ = 0;
  return TPickAction::Cancelled;
}

std::wstring CountdownText(int seconds) {
  return TxFill(TText::Countdown, std::to_wstring(seconds));
}

std::wstring PickedName(const wchar_t* buffer, int length) {
  if (!buffer || length <= 0) return {};
  const int n = std::min(length, PickBufferLength - 1);
  return CleanListName(std::wstring(buffer, static_cast<std::size_t>(n)));
}

std::vector<TACFAppList> AppListFromFileBytes(std::string_view bytes) {
  std::vector<TACFAppList> list;
  AppListFromIni(TIniText(DecodeIniBytes(bytes)), list);
  return list;
}

std::string ComposeAppListFile(const std::vector<TACFAppList>& list, std::string_view oldBytes) {
  return EncodeIniText(ComposeIni(TIniText(DecodeIniBytes(oldBytes)), {AppListUpdate(list), WholeNotchesUpdate(list)}));
}

bool LoadAppListFile(const std::wstring& file, std::vector<TACFAppList>& list) {
  std::string bytes;
  if (plat::ReadWholeFile(file, bytes) != plat::TFileRead::Ok) return false;
  list = AppListFromFileBytes(bytes);
  return true;
}

bool SaveAppListFile(const std::wstring& file, const std::vector<TACFAppList>& list) {
  std::string bytes;
  if (plat::ReadWholeFile(file, bytes) == plat::TFileRead::Failed) return false;
  return plat::ReplaceWholeFile(file, ComposeAppListFile(list, bytes));
}
