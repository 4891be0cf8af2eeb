#include "overlays/logic/cursor_set.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <utility>
#include <vector>

#include "platform/ini.h"

TRevGeometry CurrentRevGeometry() {
  TRevGeometry g;
  g.Reverse = Setting.CursorReverse;
  g.LeftHand = Setting.CursorLeftHand;
  if (BigCurOn) {
    g.S = BigCurRevStaDot;
    g.R = BigCurRevRetDot;
  } else {
    g.S = Setting.CursorRevStaDot;
    g.R = Setting.CursorRevRetDot;
  }
  return g;
}

std::int32_t EdgeRevStatus(std::int32_t x, std::int32_t y, const plat::ScreenRect& m, std::int32_t current,
                           const TRevGeometry& g) {
  if (!g.Reverse) return g.LeftHand ? 1 : 0;
  const std::int32_t S = g.S, R = g.R;
  std::int32_t h;
  if (!g.LeftHand) {
    if (m.Right - S - R <= x && x < m.Right - S)
      h = current & 1;
    else
      h = x >= m.Right - 1 - S ? 1 : 0;
  } else {
    if (m.Left + S < x && x <= m.Left + S + R)
      h = current & 1;
    else
      h = x > m.Left + S ? 1 : 0;
  }
  std::int32_t v;
  if (m.Bottom - S - R <= y && y < m.Bottom - S)
    v = current & 2;
  else
    v = y >= m.Bottom - 1 - S ? 2 : 0;
  return h | v;
}

bool ImeMarkApplies() { return Setting.ImeMark && (ImeOpen || ImeMarkPreview); }

THideDecision DecideHideCursor(bool aHide) {
  if (ForceSysCursor || CurPosLost) return {TCursorInstall::Defaults, false, false};
  if (WheelStartMark || WheelCursorMark) return {TCursorInstall::Mark, false, false};
  if (aHide || WheelCursorHide) return {TCursorInstall::Blank, aHide, false};
  const bool ime = ImeMarkApplies();
  if (CurRevStatus == 0 && !ime) return {TCursorInstall::Defaults, false, false};
  return {TCursorInstall::Variants, false, ime};
}

std::optional<TReplacementBase> ReplacementFileBase(const TACFSetting& s) {
  const std::wstring& file = s.ImeCursorFile;
  if (!s.ImeCursorChg || file.empty()) return std::nullopt;
  const std::size_t sep = file.find_last_of(L"\\/:");
  const std::size_t nameStart = sep == std::wstring::npos ? 0 : sep + 1;
  if (file.size() - nameStart < 6) return std::nullopt;
  if (!plat::FileExists(file)) return std::nullopt;
  return TReplacementBase{file.substr(0, nameStart), file.substr(0, file.size() - 6)};
}

std::wstring ReplacementPattern(const TReplacementBase& base, int index) {
  wchar_t number[16];
  std::swprintf(number, sizeof number / sizeof number[0], L"%.2d", index + 1);
  return base.Base + number + L".*";
}

bool IsCursorFileName(const std::wstring& name) {
  const std::size_t dot = name.find_last_of(L'.');
  if (dot == std::wstring::npos) return false;
  std::wstring ext = name.substr(dot);
  for (wchar_t& c : ext)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return ext == L".cur" || ext == L".ani";
}

bool MarkIsBlank(const std::wstring& mark) {
  for (wchar_t c : mark)
    if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n' && c != L'\u3000') return false;
  return true;
}

TVariantShape VariantShape(int index, std::int32_t status, bool revAll) {
  if (!revAll && !StdCursors[static_cast<std::size_t>(index)].ReversedByDefault) return {false, false};
  return {(status & 1) != 0, (status & 2) != 0};
}

std::uintptr_t GetCurrentCursor() {
  const std::uintptr_t h = plat::PointerCursor();
  if (h == 0 || plat::MonitorCount() <= 1) return h;
  for (const TStdCursor& c : StdCursors)
    if (plat::SharedSystemCursor(c.Id) == h) return c.StdHandle;
  return h;
}

TCursorSet::~TCursorSet() {
  // The worker goes first: its install step would reach into this set.
  FBuilder.reset();
}

void TCursorSet::ChangeCursor(std::int32_t X, std::int32_t Y) {
  CheckOwner(TThreadRole::Main, "CurRevStatus, CursorRefresh");
  const TRevGeometry g = CurrentRevGeometry();
  // Without reversal the monitor does not matter; asking for it is a system call.
  const std::int32_t status =
      EdgeRevStatus(X, Y, g.Reverse ? plat::NearestMonitorBounds(X, Y) : plat::ScreenRect{}, CurRevStatus, g);
  if (status != CurRevStatus) {
    CurRevStatus = status;
    CursorRefresh = true;
  }
}

namespace {

// Each SetSystemCursor consumes its handle, so every index gets a fresh one;
// a handle the system refused is still ours to destroy.
template <typename Fresh>
void InstallCursors(Fresh fresh) {
  for (int i = 0; i < CursorKindCount; ++i) {
    const plat::CursorHandle h = fresh(i);
    if (h == 0) continue;
    if (!plat::ReplaceSystemCursor(h, StdCursors[static_cast<std::size_t>(i)].Id)) plat::DestroyCursorHandle(h);
  }
}

plat::CursorHandle CopyOf(plat::CursorHandle h) { return h ? plat::DuplicateCursor(h) : 0; }

}  // namespace

std::atomic<int> DefaultCursorHolds{0};

std::array<plat::CursorHandle, CursorKindCount> CopyStandardCursors() {
  std::array<plat::CursorHandle, CursorKindCount> copies{};
  for (std::size_t i = 0; i < StdCursors.size(); ++i) copies[i] = CopyOf(plat::SharedSystemCursor(StdCursors[i].Id));
  return copies;
}

void TCursorSet::HideCursor(bool AHide) {
  // The tracker calls it itself when the pointer cannot be read.
  CheckOwners(OwnersOf(TThreadRole::Main, TThreadRole::CursorTracker), "CurHidden");
  const THideDecision d =
      DefaultCursorHolds > 0 ? THideDecision{TCursorInstall::Defaults, false, false} : DecideHideCursor(AHide);
  switch (d.Install) {
    case TCursorInstall::Defaults:
      plat::RestoreSystemCursors();
      break;
    case TCursorInstall::Mark:
      InstallCursors([this](int) { return CopyOf(FSet.FMarkCursorHandle); });
      break;
    case TCursorInstall::Blank:
      InstallCursors([this](int) { return CopyOf(FSet.FNoneCursorHandle); });
      break;
    case TCursorInstall::Variants: {
      const auto status = static_cast<std::size_t>(CurRevStatus & 3);
      const std::size_t variant = d.ImeMark ? 1 : 0;
      const bool files = d.ImeMark && Setting.ImeCursorChg;
      InstallCursors([&](int i) {
        const auto idx = static_cast<std::size_t>(i);
        // The file may have gone since the set was built: test it again.
        if (files && !FSet.FCurF[idx].empty() && plat::FileExists(FSet.FCurF[idx]))
          if (plat::CursorHandle h = plat::LoadCursorFileHandle(FSet.FCurF[idx])) return h;
        return CopyOf(FSet.FCursorHandle[status][variant][idx]);
      });
      break;
    }
  }
  CurHidden = d.Hidden;
}

void TCursorSet::CursorInitialization() {
  const bool async = FBuilder && !FBuilder->Stopped();
  TCursorSetRequest request = CaptureCursorSetRequest(!async);
  if (!async) {
    FSet.Destroy();  // built here and now: nothing stays in force meanwhile
    InstallSet(BuildCursorSet(std::move(request)));
    return;
  }
  auto shared = std::make_shared<TCursorSetRequest>(std::move(request));
  FBuilder->Request([this, shared](const TBuildCancel& cancel) -> TBuildQueue::Install {
    auto built = std::make_shared<TCursorSetHandles>(BuildCursorSet(std::move(*shared), cancel));
    if (cancel()) return nullptr;  // superseded: what was built frees itself here
    return [this, built] { InstallSet(std::move(*built)); };
  });
}

void TCursorSet::UseBuildWorker(std::function<void()> wakeMain, bool ownThread) {
  FBuilder = std::make_unique<TBuildQueue>(std::move(wakeMain), ownThread);
}

void TCursorSet::InstallSet(TCursorSetHandles&& set) {
  auto old = std::make_shared<TCursorSetHandles>(std::move(FSet));
  CheckOwner(TThreadRole::Main, "CursorRefresh");
  FSet = std::move(set);
  ++FInstalls;
  CursorRefresh = true;
  // Destroying 128 handles is no step for the main thread: the worker does it.
  if (FBuilder && FBuilder->Dispose([old] { old->Destroy(); })) return;
  old->Destroy();
}

TCursorSetRequest::~TCursorSetRequest() {
  for (plat::CursorHandle& h : Source)
    if (h) plat::DestroyCursorHandle(std::exchange(h, 0));
}

TCursorSetRequest& TCursorSetRequest::operator=(TCursorSetRequest&& o) noexcept {
  if (this == &o) return *this;
  for (plat::CursorHandle& h : Source)
    if (h) plat::DestroyCursorHandle(std::exchange(h, 0));
  for (std::size_t i = 0; i < Source.size(); ++i) Source[i] = std::exchange(o.Source[i], 0);
  Marks = std::move(o.Marks);
  MarkPoints = o.MarkPoints;
  MarkTurns = o.MarkTurns;
  RevAll = o.RevAll;
  Replacement = std::move(o.Replacement);
  Window = o.Window;
  Hold = std::move(o.Hold);
  return *this;
}

TCursorSetRequest CaptureCursorSetRequest(bool copyNow) {
  TCursorSetRequest r;
  if (!copyNow) r.Hold = std::make_unique<TDefaultsHold>();
  // The set copies whatever the system cursors are: they must be the user's.
  plat::RestoreSystemCursors();
  if (copyNow) r.Source = CopyStandardCursors();
  r.Marks = Setting.ImeMarkNLst;
  r.MarkPoints = Setting.ImeMarkNSiz;
  r.MarkTurns = Setting.ImeMarkFlip;
  r.RevAll = Setting.CursorRevAll;
  r.Replacement = ReplacementFileBase(Setting);
  r.Window = CursorFormHandle;
  return r;
}

namespace {

// Every status's variant of one cursor, its picture read once for all.
// Statuses that turn nothing draw the same picture: it is made once and its
// handles serve each of them (most cursors are never turned).
void MakeCursorVariants(TCursorSetHandles& set, const TCursorSetRequest& r, int index) {
  const auto idx = static_cast<std::size_t>(index);
  if (set.FCurH[idx] == 0) return;
  const TACFImeMarkList& mark = r.Marks[idx];
  std::vector<plat::CursorVariantRequest> reqs;
  std::array<std::size_t, TCursorSetHandles::StatusCount> made{};
  for (std::int32_t status = 0; status < TCursorSetHandles::StatusCount; ++status) {
    const TVariantShape shape = VariantShape(index, status, r.RevAll);
    plat::CursorVariantRequest req;
    req.Mirror = shape.Mirror;
    req.Flip = shape.Flip;
    if (!MarkIsBlank(mark.Mark)) req.Mark = mark.Mark;
    req.MarkX = mark.X;
    req.MarkY = mark.Y;
    req.MarkPoints = r.MarkPoints;
    req.MarkTurns = r.MarkTurns;
    req.Window = r.Window;
    const auto same = std::find(reqs.begin(), reqs.end(), req);
    made[static_cast<std::size_t>(status)] = static_cast<std::size_t>(same - reqs.begin());
    if (same == reqs.end()) reqs.push_back(std::move(req));
  }
  const std::vector<std::optional<plat::CursorVariant>> built = plat::BuildCursorVariants(set.FCurH[idx], reqs);
  for (std::size_t status = 0; status < made.size(); ++status) {
    const std::optional<plat::CursorVariant>& v = built[made[status]];
    if (!v) continue;
    set.FCursorHandle[status][0][idx] = v->Plain;
    set.FCursorHandle[status][1][idx] = v->Marked;
  }
}

}  // namespace

TCursorSetHandles BuildCursorSet(TCursorSetRequest r, const TBuildCancel& cancel) {
  TCursorSetHandles set;
  if (r.Hold) {
    if (cancel()) return set;
    r.Source = CopyStandardCursors();
    r.Hold->Release();
  }
  for (int i = 0; i < CursorKindCount; ++i) {
    if (cancel()) return set;
    const auto idx = static_cast<std::size_t>(i);
    if (r.Replacement) {
      const std::optional<plat::FoundEntry> e = plat::FindFirstEntry(ReplacementPattern(*r.Replacement, i));
      if (e && !e->IsFolder && IsCursorFileName(e->Name)) set.FCurF[idx] = r.Replacement->Folder + e->Name;
    }
    set.FCurH[idx] = std::exchange(r.Source[idx], 0);
    MakeCursorVariants(set, r, i);
  }
  set.FMarkCursorHandle = plat::LoadResourceCursor(L"MARK");
  set.FNoneCursorHandle = plat::LoadResourceCursor(L"NONE");
  return set;
}

void TCursorSet::CursorFinalization() {
  plat::RestoreSystemCursors();
  FSet.Destroy();
}

TCursorSetHandles& TCursorSetHandles::operator=(TCursorSetHandles&& o) noexcept {
  if (this == &o) return *this;
  Destroy();
  FCurF = std::move(o.FCurF);
  for (auto& f : o.FCurF) f.clear();
  FCurH = std::exchange(o.FCurH, {});
  FCursorHandle = std::exchange(o.FCursorHandle, {});
  FNoneCursorHandle = std::exchange(o.FNoneCursorHandle, 0);
  FMarkCursorHandle = std::exchange(o.FMarkCursorHandle, 0);
  return *this;
}

void TCursorSetHandles::Destroy() {
  auto drop = [](plat::CursorHandle& h) {
    if (h) plat::DestroyCursorHandle(h);
    h = 0;
  };
  // Variants that draw the same picture share their handles: each goes once.
  std::vector<plat::CursorHandle> variants;
  for (auto& status : FCursorHandle)
    for (auto& variant : status)
      for (auto& h : variant)
        if (h) variants.push_back(std::exchange(h, 0));
  std::sort(variants.begin(), variants.end());
  variants.erase(std::unique(variants.begin(), variants.end()), variants.end());
  for (plat::CursorHandle h : variants) plat::DestroyCursorHandle(h);
  for (auto& h : FCurH) drop(h);
  for (auto& f : FCurF) f.clear();
  drop(FMarkCursorHandle);
  drop(FNoneCursorHandle);
}

int TCursorSet::VariantsBuilt() const {
  int n = 0;
  for (const auto& status : FSet.FCursorHandle)
    for (const auto& variant : status)
      for (plat::CursorHandle h : variant) n += h != 0;
  return n;
}
