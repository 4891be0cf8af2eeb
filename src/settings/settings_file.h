// The settings file: number reading, the application-list line format, the
// range checks, and LoadSetting / SaveSetting, each one read or one write of
// the whole file. Portable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_text.h"
#include "settings/setting.h"

// One AppList value: AppName TAB DiscMode TAB DiscName TAB MethodV TAB MethodH.
// A missing TAB yields an empty field and leaves the rest as it was; the three
// numbers are put into their ranges.
TACFAppList ParseAppListEntry(const std::wstring& value);
std::wstring FormatAppListEntry(const TACFAppList& entry);

// A value as it has to be written to read back unchanged (line breaks become
// blanks; edges the reader would trim are quoted).
std::wstring IniValueText(std::wstring value);

// The record as a missing file leaves it: defaults, a placeholder application
// entry, derived fields set.
TACFSetting DefaultSetting();

// Forces every checked field into its range, in the fixed order of the loader.
void ClampSetting(TACFSetting& s, std::int32_t cursorWidth);

// Values of the list section in file order to a list (element 0 the
// placeholder); the section as a save writes it.
void AppListFromValues(const std::vector<std::wstring>& values, std::vector<TACFAppList>& list);
TIniSectionUpdate AppListUpdate(const std::vector<TACFAppList>& list);
// Entries that take whole notches even with smooth scrolling on: the section
// [AppWholeNotches], keys the entries' positions in the list (1-based, as the
// list is read), value 1; missing means no. A save writes it only for such
// entries and replaces it together with the list.
extern const wchar_t* const WholeNotchesSection;
TIniSectionUpdate WholeNotchesUpdate(const std::vector<TACFAppList>& list);
// The list section and its whole-notch section of a file, as a load reads them.
void AppListFromIni(const TIniText& ini, std::vector<TACFAppList>& list);

// The file's bytes into a record (defaults, range checks, the saved copies;
// not the button values), and a record into the file's new bytes with
// everything else of the old file kept. No platform call: either may run on
// any thread.
void ParseSettingFile(TACFSetting& s, std::string_view bytes, std::int32_t cursorWidth);
std::string ComposeSettingFile(const TACFSetting& s, std::string_view oldBytes);

// The record IniFileName holds, starting from `from` (fields a failed read
// leaves keep its values); may run on any thread. InstallSetting makes it
// the live record and derives the button values, on the main thread.
TACFSetting LoadedSetting(TACFSetting from);
void InstallSetting(TACFSetting&& s);

// Fills Setting from IniFileName, then range checks and derived values. Never
// fails towards the caller.
void LoadSetting();

// Writes every stored field to IniFileName in one replacement of the file.
// Setting.Changing becomes false only when it succeeded; otherwise the file
// is as it was.
void SaveSetting();

// Same as above on any record and file (LoadSetting/SaveSetting use Setting and
// IniFileName); the derived button values are not touched.
void LoadSettingFrom(TACFSetting& s, const std::wstring& file, std::int32_t cursorWidth);
bool SaveSettingTo(const TACFSetting& s, const std::wstring& file);
