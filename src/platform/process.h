// The process behind a window: whether this program's input can reach it
// and its program's file name. Portable declarations; the hook engine keeps
// the answers per process (hooks/process_facts.h), so the system is asked
// once per process.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace plat {

using ProcessId = std::uint32_t;

// The process that made w; 0 when none. Asks no process: the hook calls it.
ProcessId ProcessOfWindow(Wnd w);

// A file name's longest part kept, NUL included; a longer one reads as none.
constexpr int kProcessFileChars = 261;

struct ProcessFacts {
  std::uint64_t StartTime = 0;  // the system's creation time; 0 when it could not be read
  // The system drops input and posted messages from this program there
  // (its integrity level is above ours, or the process refuses to be asked).
  bool Unreachable = false;
  int FileLength = 0;  // 0 when the file name could not be read
  wchar_t File[kProcessFileChars] = {};  // file part only, as the system spells it
};

// Asks the system about pid once; no allocation. What it keeps to tell the
// process from a later one with the same id lives until ForgetProcess.
void QueryProcess(ProcessId pid, ProcessFacts& out);
void ForgetProcess(ProcessId pid);

}  // namespace plat
