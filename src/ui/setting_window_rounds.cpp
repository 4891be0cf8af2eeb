// The settings window's pages made in rounds while the window is open:
// the page shown first, whole before it shows, then the others. Windows only.
#include <windows.h>

#include "settings/setting.h"
#include "ui/ime_mark_editor.h"
#include "ui/logic/round_budget.h"
#include "ui/setting_form.h"

void TMV_SettingF::FinishPage(int page) {
  while (!PageBuilt(page)) FinishStep(page);
}

// Steps a page takes once its controls exist, before it shows. The mark
// editor's are each a round's worth (its 14 previews in two halves); the
// showing is a step of its own.
int TMV_SettingF::FinishingSteps(int page) const {
  if (page == tsWheel) return 1;
  if (page == tsIme && ime_) return 4;
  return 0;
}

void TMV_SettingF::FinishStep(int page) {
  const auto p = static_cast<std::size_t>(page);
  const int step = finishSteps_[p]++;
  if (step < FinishingSteps(page)) {
    if (page == tsWheel) return RefreshAppGrid();
    if (step == 0) return ime_->Layout(dpi_, font_);
    if (step == 1) {
      ime_->SetDrawOn(LastImeMarkDraw);
      return ime_->Fill();
    }
    constexpr int half = CursorKindCount / 2;
    if (step == 2) {
      PlaceMarkSizeEdits();
      ime_->TakeUserCursors();
      return ime_->DrawPreviews(0, half);
    }
    ime_->DrawPreviews(half, CursorKindCount);
    return ime_->DropUserCursors();
  }
  built_[p] = true;
  // The page waited for comes out, whole.
  if (page == pages_.ActivePage()) pages_.SyncPages();
}

namespace {

double NowMs() {
  static const double perMs = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / perMs;
}

// What each kind of piece has cost, learnt over the process's openings.
// Control kinds by their number; finishing steps apart from them.
TRoundBudget& Budget() {
  static TRoundBudget b(20, 10);
  return b;
}
int StepKind(int page, int step) { return 1000 + page * 10 + step; }

}  // namespace

// The page shown is made first, a few pieces a round, each round on a
// timer's message: those come only when no input, posted message or
// painting waits, so the window paints and the hooks are answered between
// rounds. A round starts a piece only while, at that piece's longest so
// far, it still ends within its budget. Then, while the user looks at the
// window, the pages not shown yet are made the same way, so a click on a
// tab later finds its page ready; those rounds also stop as soon as
// something else waits.
void TMV_SettingF::BuildInBackground() {
  const int active = pages_.ActivePage();
  int page = -1;
  for (int k = 0; k < SettingPageCount && page < 0; ++k) {
    const int p = ((active < 0 ? 0 : active) + k) % SettingPageCount;
    if (!built_[static_cast<std::size_t>(p)]) page = p;
  }
  if (page < 0) {
    KillTimer(Handle(), kBuildTimer);
    return;
  }
  const bool shown = page == active;
  // The next round as soon as may be.
  SetTimer(Handle(), kBuildTimer, USER_TIMER_MINIMUM, nullptr);
  TRoundBudget& budget = Budget();
  const double start = NowMs();
  int pieces = 0;  // controls made and finishing steps taken
  // Runs the piece if it may start now; false ends the round.
  const auto piece = [&](int kind, auto&& work) {
    if (!budget.Fits(kind, NowMs() - start, pieces)) return false;
    if (!shown && HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT)) != 0)
      return false;
    const double t0 = NowMs();
    work();
    budget.Record(kind, NowMs() - t0);
    ++pieces;
    return true;
  };
  ++SuppressFlag;
  const auto& defs = SettingControls();
  bool done = true;
  for (std::size_t i = 0; i < defs.size() && done; ++i) {
    if (defs[i].Page != page || ctls_[i]) continue;
    done = piece(static_cast<int>(defs[i].Kind), [&] { CreateControl(i); });
  }
  const auto p = static_cast<std::size_t>(page);
  while (done && !PageBuilt(page)) done = piece(StepKind(page, finishSteps_[p]), [&] { FinishStep(page); });
  // The other pages once the shown one has painted, not in its way.
  if (shown && PageBuilt(page)) SetTimer(Handle(), kBuildTimer, kBuildDelayMs, nullptr);
  --SuppressFlag;
}
