// The big cursor's picture set as the tracker needs it (which slots are
// filled, hot spots, GIF files by reversal status) and the file-name rules of
// numbered sets. Portable: files are found through platform/cursor.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/window.h"
#include "settings/setting.h"

// What the loader built. Main thread only (the tracker reads it inside its
// synchronised update).
struct TBigCurSetInfo {
  // Hot spot of each slot in picture pixels; GIF sets use 0..3 by reversal status.
  std::array<plat::Point, CursorKindCount> HotPoint{};
  // GIF sets: the file for reversal status 0..3.
  std::array<std::wstring, 4> GifFile{};
  // A numbered set (or the magnified system set): pictures by cursor.
  bool SetReady = false;
  // The configured file is a GIF of more than one frame.
  bool GifMode = false;
  bool operator==(const TBigCurSetInfo&) const = default;
};
extern TBigCurSetInfo BigCurSet;
// The window exists but its first picture set is still being built: the
// tracker shows the standard cursors meanwhile. Main thread only.
extern bool BigCurFirstSetPending;

inline auto& BigCurHotPoint = BigCurSet.HotPoint;
inline auto& BigCurGifFile = BigCurSet.GifFile;
inline bool& BigCurSetReady = BigCurSet.SetReady;
inline bool& BigCurGifMode = BigCurSet.GifMode;

// A file name split at its dots: the last four fields are number, hot spot X,
// hot spot Y and extension; the base is everything before the number.
struct TBigCurName {
  std::wstring Folder;  // with its trailing separator; may be empty
  std::wstring Base;
  std::wstring Number;
  std::wstring XField, YField;
  std::wstring Ext;     // with its dot
  int Fields = 0;       // dot-separated fields of the whole name
};
// Nothing when the name has fewer than five fields.
std::optional<TBigCurName> SplitBigCurName(const std::wstring& path);
// A decimal hot-spot field in 0..9999; -1 when unreadable or out of range.
std::int32_t ReadHotField(const std::wstring& field);
// The search pattern of sibling n: "%.2d" numbers for static sets, plain
// decimal for GIF sets.
std::wstring StaticSiblingPattern(const TBigCurName& name, int n);
std::wstring GifSiblingPattern(const TBigCurName& name, int n);

// The files a configured picture brings along, found with the system's file
// search. Slot 0 is always the configured file.
struct TBigCurFilePlan {
  std::array<std::wstring, CursorKindCount> SlotFile{};  // static sets: file per slot
  TBigCurSetInfo Info;  // hot spots, GIF files, SetReady; GifMode as given
};
// settingsHot: the hot spot from the settings; gifMode: the file is a GIF of
// more than one frame.
TBigCurFilePlan PlanBigCurFiles(const std::wstring& file, plat::Point settingsHot, bool gifMode);
