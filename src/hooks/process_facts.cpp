#include "hooks/process_facts.h"

#include <array>
#include <cstdint>

namespace {

// Room for the processes a user points at in a while; the one unseen for
// longest makes room. Its answer is asked again if it comes back.
constexpr std::size_t kSlots = 32;

struct TSlot {
  plat::ProcessId Pid = 0;
  std::uint64_t LastUse = 0;
  plat::ProcessFacts Facts;
};

std::array<TSlot, kSlots> Slots;
std::uint64_t UseCount = 0;

}  // namespace

const plat::ProcessFacts* FactsOfProcess(plat::ProcessId pid) {
  if (pid == 0) return nullptr;
  TSlot* oldest = &Slots[0];
  for (TSlot& s : Slots) {
    if (s.Pid == pid) {
      s.LastUse = ++UseCount;
      return &s.Facts;
    }
    if (s.LastUse < oldest->LastUse) oldest = &s;
  }
  if (oldest->Pid != 0) plat::ForgetProcess(oldest->Pid);
  oldest->Pid = pid;
  oldest->LastUse = ++UseCount;
  oldest->Facts = {};
  plat::QueryProcess(pid, oldest->Facts);
  return &oldest->Facts;
}

const plat::ProcessFacts* FactsOfWindow(plat::Wnd w) { return w == 0 ? nullptr : FactsOfProcess(plat::ProcessOfWindow(w)); }

std::wstring_view ProgramFileOf(plat::Wnd w) {
  const plat::ProcessFacts* f = FactsOfWindow(w);
  if (f == nullptr || f->FileLength <= 0 || f->FileLength >= plat::kProcessFileChars) return {};
  return {f->File, static_cast<std::size_t>(f->FileLength)};
}

bool PressTargetUnreachable(plat::Point pt) {
  const plat::Wnd w = plat::WindowAtPoint(pt);
  // Our own windows are never shut off; asked only in the rare case, so a
  // press asks the system for the window's process once, not twice.
  const plat::ProcessFacts* f = FactsOfWindow(w);
  return f != nullptr && f->Unreachable && !plat::IsOwnWindow(w);
}

void ResetProcessFacts() {
  for (TSlot& s : Slots)
    if (s.Pid != 0) plat::ForgetProcess(s.Pid);
  Slots = {};
  UseCount = 0;
}
