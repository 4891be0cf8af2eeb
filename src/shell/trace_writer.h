// The trace writer: the one thread that turns trace records into lines of
// Movaly.log, so that no hook call ever formats or writes anything.
#pragma once

#include <cstdint>
#include <string>

struct TTraceOptions {
  // Each of Movaly.log and the one older file it rotates to stays within it.
  std::uint64_t Bound = 1024 * 1024;
  std::uint32_t LinesPerSecond = 200;
  std::uint32_t TickMs = 100;  // how long records may wait for the writer
};

// Movaly.log in the folder of the settings file.
std::wstring TraceFileBeside(const std::wstring& settingsFile);

// Appends to the file (rotating first when it is already at its bound),
// starts the writer thread and switches the trace points on. False, with
// the trace off, when the file cannot be opened. Main thread.
bool TraceStart(const std::wstring& logFile, const TTraceOptions& options = {});
// Switches the trace points off, writes every record already queued, joins
// the writer thread and ends the file with "shut-down"; nothing is left
// running. Main thread; harmless when the trace never started.
void TraceStop();
