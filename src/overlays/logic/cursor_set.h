// The program's cursor set (copies of the standard cursors, their mirrored,
// flipped and IME-marked variants, replacement files, the blank and the mark
// cursor), the edge-reversal geometry and the choice of what goes into the
// system cursors. Portable: the system is reached through platform/cursor.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "overlays/logic/cursor_state.h"
#include "overlays/logic/cursor_table.h"
#include "platform/cursor.h"
#include "settings/setting.h"

// Edge reversal: S dots from the edge the cursor turns; a band of R dots in
// front of that zone keeps whatever the cursor showed when it entered.
struct TRevGeometry {
  bool Reverse = false;
  bool LeftHand = false;
  std::int32_t S = 0;
  std::int32_t R = 0;
};
// The geometry in force: the big cursor's pair while it is on.
TRevGeometry CurrentRevGeometry();
// The reversal status at (x, y) on a monitor, given the status shown now.
std::int32_t EdgeRevStatus(std::int32_t x, std::int32_t y, const plat::ScreenRect& monitor,
                           std::int32_t current, const TRevGeometry& g);

// What HideCursor puts into the system cursors.
enum class TCursorInstall { Defaults, Mark, Blank, Variants };
struct THideDecision {
  TCursorInstall Install;
  bool Hidden;       // the new value of CurHidden
  bool ImeMark;      // for Variants: the marked variants (and replacement files)
};
// The IME mark is in force: on in the settings and Japanese input open (or previewed).
bool ImeMarkApplies();
THideDecision DecideHideCursor(bool aHide);

// Replacement cursor files for Japanese input: the chosen file minus its last
// six characters is the base; index i uses base + "%.2d"(i + 1) + ".cur"/".ani".
struct TReplacementBase {
  std::wstring Folder;  // with its trailing separator
  std::wstring Base;    // full path without the last six characters
};
std::optional<TReplacementBase> ReplacementFileBase(const TACFSetting& s);
std::wstring ReplacementPattern(const TReplacementBase& base, int index);
bool IsCursorFileName(const std::wstring& name);

// A mark of blanks only draws nothing.
bool MarkIsBlank(const std::wstring& mark);
struct TVariantShape {
  bool Mirror;
  bool Flip;
};
// Only cursors reversed by default turn, unless every cursor should.
TVariantShape VariantShape(int index, std::int32_t status, bool revAll);

// The pointer's cursor; with several monitors the process's handles of the
// standard cursors are given as the system's shared handles.
std::uintptr_t GetCurrentCursor();

class TCursorSet {
 public:
  static constexpr int StatusCount = 4;
  static constexpr int VariantCount = 2;  // 0 plain, 1 with the IME mark

  TCursorSet() = default;
  ~TCursorSet();
  TCursorSet(const TCursorSet&) = delete;
  TCursorSet& operator=(const TCursorSet&) = delete;

  void ChangeCursor(std::int32_t X, std::int32_t Y);
  void HideCursor(bool AHide);
  // Builds the set from the system cursors in force (the defaults).
  void CursorInitialization();
  // Puts the defaults back and destroys every handle of the set.
  void CursorFinalization();

  plat::CursorHandle VariantHandle(int status, int variant, int index) const {
    return FCursorHandle[static_cast<std::size_t>(status)][static_cast<std::size_t>(variant)]
                        [static_cast<std::size_t>(index)];
  }
  plat::CursorHandle CopyHandle(int index) const { return FCurH[static_cast<std::size_t>(index)]; }
  const std::wstring& ReplacementFile(int index) const { return FCurF[static_cast<std::size_t>(index)]; }
  plat::CursorHandle MarkCursorHandle() const { return FMarkCursorHandle; }
  plat::CursorHandle NoneCursorHandle() const { return FNoneCursorHandle; }
  // How many variant handles exist (112 for a complete set).
  int VariantsBuilt() const;

 private:
  void MakeCursorVariant(int index, std::int32_t status);
  void DestroyHandles();

  std::array<std::wstring, CursorKindCount> FCurF{};
  std::array<plat::CursorHandle, CursorKindCount> FCurH{};
  std::array<std::array<std::array<plat::CursorHandle, CursorKindCount>, VariantCount>, StatusCount>
      FCursorHandle{};
  plat::CursorHandle FNoneCursorHandle = 0;
  plat::CursorHandle FMarkCursorHandle = 0;
};
