// The program's cursor set (copies of the standard cursors, their mirrored,
// flipped and IME-marked variants, replacement files, the blank and the mark
// cursor), the edge-reversal geometry and the choice of what goes into the
// system cursors. Portable: the system is reached through platform/cursor.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "overlays/logic/build_queue.h"
#include "overlays/logic/cursor_state.h"
#include "overlays/logic/cursor_table.h"
#include "platform/cursor.h"
#include "platform/thread_owner.h"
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

// Builds that still have to copy the default cursors. While there are any,
// HideCursor keeps the defaults in force, or the copies would be of the
// program's own cursors. The main thread takes a hold with a request; the
// worker gives it back once it has copied (or when the request is dropped),
// which asks the tracker to put the right set back.
extern std::atomic<int> DefaultCursorHolds;
class TDefaultsHold {
 public:
  TDefaultsHold() {
    CheckOwner(TThreadRole::Main, "DefaultCursorHolds");
    ++DefaultCursorHolds;
  }
  ~TDefaultsHold() { Release(); }
  TDefaultsHold(const TDefaultsHold&) = delete;
  TDefaultsHold& operator=(const TDefaultsHold&) = delete;
  void Release() {
    if (!held_) return;
    // A request dropped on the main thread, or the build that copied.
    CheckOwners(OwnersOf(TThreadRole::Main, TThreadRole::Builder), "DefaultCursorHolds, CursorRefresh");
    held_ = false;
    --DefaultCursorHolds;
    CursorRefresh = true;
  }

 private:
  bool held_ = true;
};
// Owned copies of the fourteen standard cursors as the system has them now.
std::array<plat::CursorHandle, CursorKindCount> CopyStandardCursors();

// Everything a build of the set needs, taken on the main thread while the
// default system cursors are in force; the build owns it from then on.
struct TCursorSetRequest {
  std::array<plat::CursorHandle, CursorKindCount> Source{};  // owned copies of the standard cursors
  std::array<TACFImeMarkList, CursorKindCount> Marks{};
  std::int32_t MarkPoints = 0;
  bool MarkTurns = false;
  bool RevAll = false;
  std::optional<TReplacementBase> Replacement;
  std::uintptr_t Window = 0;  // its monitor gives the cursor size
  // Set when the build copies the defaults itself (then Source is empty).
  std::unique_ptr<TDefaultsHold> Hold;

  TCursorSetRequest() = default;
  ~TCursorSetRequest();
  TCursorSetRequest(TCursorSetRequest&& o) noexcept { *this = std::move(o); }
  TCursorSetRequest& operator=(TCursorSetRequest&& o) noexcept;
  TCursorSetRequest(const TCursorSetRequest&) = delete;
  TCursorSetRequest& operator=(const TCursorSetRequest&) = delete;
};

// One complete set of handles; it destroys what it still holds.
struct TCursorSetHandles {
  static constexpr int StatusCount = 4;
  static constexpr int VariantCount = 2;  // 0 plain, 1 with the IME mark

  std::array<std::wstring, CursorKindCount> FCurF{};
  std::array<plat::CursorHandle, CursorKindCount> FCurH{};
  std::array<std::array<std::array<plat::CursorHandle, CursorKindCount>, VariantCount>, StatusCount>
      FCursorHandle{};
  plat::CursorHandle FNoneCursorHandle = 0;
  plat::CursorHandle FMarkCursorHandle = 0;

  TCursorSetHandles() = default;
  ~TCursorSetHandles() { Destroy(); }
  TCursorSetHandles(TCursorSetHandles&& o) noexcept { *this = std::move(o); }
  TCursorSetHandles& operator=(TCursorSetHandles&& o) noexcept;
  TCursorSetHandles(const TCursorSetHandles&) = delete;
  TCursorSetHandles& operator=(const TCursorSetHandles&) = delete;
  void Destroy();
};

// Main thread: puts the defaults back (the set copies what is in force) and
// takes what a build needs from the settings; copies the defaults now, or
// leaves that to the build and holds the defaults in force until it has.
TCursorSetRequest CaptureCursorSetRequest(bool copyNow = true);
// Anywhere: draws the 112 variants and loads the mark and blank cursors. No
// window, no installing, no shared state; between cursors it asks cancel and
// returns what it has when told to stop.
TCursorSetHandles BuildCursorSet(TCursorSetRequest request, const TBuildCancel& cancel = {});

class TCursorSet {
 public:
  static constexpr int StatusCount = TCursorSetHandles::StatusCount;
  static constexpr int VariantCount = TCursorSetHandles::VariantCount;

  TCursorSet() = default;
  ~TCursorSet();
  TCursorSet(const TCursorSet&) = delete;
  TCursorSet& operator=(const TCursorSet&) = delete;

  void ChangeCursor(std::int32_t X, std::int32_t Y);
  void HideCursor(bool AHide);
  // Asks for a new set made from the system's default cursors. With a build
  // queue the set in force stays until the new one is installed; without
  // one the set is built here and now.
  void CursorInitialization();
  // Puts the defaults back and destroys every handle of the set. A build in
  // flight is left to finish and installs over nothing.
  void CursorFinalization();
  // Builds from now on run on a worker; wakeMain must make the main thread
  // call DeliverBuild. ownThread false: the caller runs them (RunWaitingBuild).
  void UseBuildWorker(std::function<void()> wakeMain, bool ownThread = true);
  // Main thread: installs a finished build if it is the newest request.
  bool DeliverBuild() { return FBuilder && FBuilder->Deliver(); }
  bool RunWaitingBuild() { return FBuilder && FBuilder->RunWaiting(); }
  // A requested set is not installed yet.
  bool BuildPending() const { return FBuilder && FBuilder->Pending(); }
  // Stops taking requests and ends the build in flight; the set in force stays.
  void StopBuilds() {
    if (FBuilder) FBuilder->Shutdown();
  }
  const TBuildQueue* Builder() const { return FBuilder.get(); }
  // How many sets were installed since the start (each install counts once).
  std::uint32_t SetsInstalled() const { return FInstalls; }

  plat::CursorHandle VariantHandle(int status, int variant, int index) const {
    return FSet.FCursorHandle[static_cast<std::size_t>(status)][static_cast<std::size_t>(variant)]
                             [static_cast<std::size_t>(index)];
  }
  plat::CursorHandle CopyHandle(int index) const { return FSet.FCurH[static_cast<std::size_t>(index)]; }
  const std::wstring& ReplacementFile(int index) const { return FSet.FCurF[static_cast<std::size_t>(index)]; }
  plat::CursorHandle MarkCursorHandle() const { return FSet.FMarkCursorHandle; }
  plat::CursorHandle NoneCursorHandle() const { return FSet.FNoneCursorHandle; }
  // How many variant handles exist (112 for a complete set).
  int VariantsBuilt() const;

 private:
  void InstallSet(TCursorSetHandles&& set);

  TCursorSetHandles FSet;
  std::unique_ptr<TBuildQueue> FBuilder;
  std::uint32_t FInstalls = 0;
};
