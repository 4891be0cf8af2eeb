#include "overlays/logic/cursor_set.h"

#include <cwchar>

#include "platform/ini.h"

TRevGeometry CurrentRevGeometry() {
  TRevGeometry g;
  g.Reverse = Setting.CursorReverse;
  g.LeftHand = Setting.CursorLeftHand;
  if (BigCurOn) {
    g.S = Setting.BigCurRevStaDot;
    g.R = Setting.BigCurRevRetDot;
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

TCursorSet::~TCursorSet() { DestroyHandles(); }

void TCursorSet::ChangeCursor(std::int32_t X, std::int32_t Y) {
  const std::int32_t status =
      EdgeRevStatus(X, Y, plat::NearestMonitorBounds(X, Y), CurRevStatus, CurrentRevGeometry());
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

void TCursorSet::HideCursor(bool AHide) {
  const THideDecision d = DecideHideCursor(AHide);
  switch (d.Install) {
    case TCursorInstall::Defaults:
      plat::RestoreSystemCursors();
      break;
    case TCursorInstall::Mark:
      InstallCursors([this](int) { return CopyOf(FMarkCursorHandle); });
      break;
    case TCursorInstall::Blank:
      InstallCursors([this](int) { return CopyOf(FNoneCursorHandle); });
      break;
    case TCursorInstall::Variants: {
      const auto status = static_cast<std::size_t>(CurRevStatus & 3);
      const std::size_t variant = d.ImeMark ? 1 : 0;
      const bool files = d.ImeMark && Setting.ImeCursorChg;
      InstallCursors([&](int i) {
        const auto idx = static_cast<std::size_t>(i);
        // The file may have gone since the set was built: test it again.
        if (files && !FCurF[idx].empty() && plat::FileExists(FCurF[idx]))
          if (plat::CursorHandle h = plat::LoadCursorFileHandle(FCurF[idx])) return h;
        return CopyOf(FCursorHandle[status][variant][idx]);
      });
      break;
    }
  }
  CurHidden = d.Hidden;
}

void TCursorSet::CursorInitialization() {
  DestroyHandles();  // a set still built would otherwise leak
  const std::optional<TReplacementBase> base = ReplacementFileBase(Setting);
  for (int i = 0; i < CursorKindCount; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    FCurF[idx].clear();
    if (base) {
      const std::optional<plat::FoundEntry> e = plat::FindFirstEntry(ReplacementPattern(*base, i));
      if (e && !e->IsFolder && IsCursorFileName(e->Name)) FCurF[idx] = base->Folder + e->Name;
    }
    FCurH[idx] = CopyOf(plat::SharedSystemCursor(StdCursors[idx].Id));
    for (std::int32_t s = 0; s < StatusCount; ++s) MakeCursorVariant(i, s);
  }
  FMarkCursorHandle = plat::LoadResourceCursor(L"MARK");
  FNoneCursorHandle = plat::LoadResourceCursor(L"NONE");
}

void TCursorSet::MakeCursorVariant(int index, std::int32_t status) {
  const auto idx = static_cast<std::size_t>(index);
  if (FCurH[idx] == 0) return;
  const TVariantShape shape = VariantShape(index, status, Setting.CursorRevAll);
  const TACFImeMarkList& mark = Setting.ImeMarkNLst[idx];
  plat::CursorVariantRequest req;
  req.Mirror = shape.Mirror;
  req.Flip = shape.Flip;
  if (!MarkIsBlank(mark.Mark)) req.Mark = mark.Mark;
  req.MarkX = mark.X;
  req.MarkY = mark.Y;
  req.MarkPoints = Setting.ImeMarkNSiz;
  req.MarkTurns = Setting.ImeMarkFlip;
  req.Window = CursorFormHandle;
  const std::optional<plat::CursorVariant> v = plat::BuildCursorVariant(FCurH[idx], req);
  if (!v) return;
  FCursorHandle[static_cast<std::size_t>(status)][0][idx] = v->Plain;
  FCursorHandle[static_cast<std::size_t>(status)][1][idx] = v->Marked;
}

void TCursorSet::CursorFinalization() {
  plat::RestoreSystemCursors();
  DestroyHandles();
}

void TCursorSet::DestroyHandles() {
  auto drop = [](plat::CursorHandle& h) {
    if (h) plat::DestroyCursorHandle(h);
    h = 0;
  };
  for (auto& status : FCursorHandle)
    for (auto& variant : status)
      for (auto& h : variant) drop(h);
  for (auto& h : FCurH) drop(h);
  for (auto& f : FCurF) f.clear();
  drop(FMarkCursorHandle);
  drop(FNoneCursorHandle);
}

int TCursorSet::VariantsBuilt() const {
  int n = 0;
  for (const auto& status : FCursorHandle)
    for (const auto& variant : status)
      for (plat::CursorHandle h : variant) n += h != 0;
  return n;
}
