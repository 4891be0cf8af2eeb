// The settings file: number reading, the application-list line format, the
// range checks, and LoadSetting / SaveSetting over the INI platform calls.
#pragma once

#include <cstdint>
#include <string>

#include "settings/setting.h"

// A decimal integer (optional sign), or hexadecimal after "0x"/"0X" when the
// text is longer than 2 characters; anything else, or a value outside 32 bits,
// gives dflt.
std::int32_t ParseIniInt(const std::wstring& text, std::int32_t dflt);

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

// Fills Setting from IniFileName, then range checks and derived values. Never
// fails towards the caller.
void LoadSetting();

// Writes every stored field to IniFileName. Setting.Changing becomes false only
// when every write succeeded.
void SaveSetting();

// Same as above on any record and file (LoadSetting/SaveSetting use Setting and
// IniFileName); the derived button values are not touched.
void LoadSettingFrom(TACFSetting& s, const std::wstring& file, std::int32_t cursorWidth);
bool SaveSettingTo(const TACFSetting& s, const std::wstring& file);
