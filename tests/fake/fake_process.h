// In-memory processes behind the fake windows: which process made a
// window, what the system would say about it, and how often it was asked.
#pragma once

#include <map>
#include <string>

#include "platform/process.h"

namespace fake {

struct Process {
  bool unreachable = false;
  std::wstring file;  // empty: the name cannot be read
  std::uint64_t startTime = 1;
};

// A window's process; a window not listed belongs to no process (0).
extern std::map<plat::Wnd, plat::ProcessId> WindowProcess;
// An id not listed answers as a process of our own rights without a name.
extern std::map<plat::ProcessId, Process> Processes;
extern std::map<plat::ProcessId, int> ProcessQueries;
extern std::map<plat::ProcessId, int> ProcessForgets;

void ResetProcesses();

}  // namespace fake
