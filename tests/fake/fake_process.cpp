#include "fake_process.h"

#include <algorithm>

namespace fake {

std::map<plat::Wnd, plat::ProcessId> WindowProcess;
std::map<plat::ProcessId, Process> Processes;
std::map<plat::ProcessId, int> ProcessQueries;
std::map<plat::ProcessId, int> ProcessForgets;

void ResetProcesses() {
  WindowProcess.clear();
  Processes.clear();
  ProcessQueries.clear();
  ProcessForgets.clear();
}

}  // namespace fake

namespace plat {

ProcessId ProcessOfWindow(Wnd w) {
  auto it = fake::WindowProcess.find(w);
  return it == fake::WindowProcess.end() ? 0 : it->second;
}

void QueryProcess(ProcessId pid, ProcessFacts& out) {
  ++fake::ProcessQueries[pid];
  out = {};
  auto it = fake::Processes.find(pid);
  if (it == fake::Processes.end()) return;
  out.StartTime = it->second.startTime;
  out.Unreachable = it->second.unreachable;
  const std::wstring& f = it->second.file;
  if (f.size() < static_cast<std::size_t>(kProcessFileChars)) {
    std::copy(f.begin(), f.end(), out.File);
    out.FileLength = static_cast<int>(f.size());
  }
}

void ForgetProcess(ProcessId pid) { ++fake::ProcessForgets[pid]; }

}  // namespace plat
