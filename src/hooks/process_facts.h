// What the system says about the process behind a window (whether our
// input reaches it, its program's file name), kept per process so the hook
// asks the system once per process and afterwards only looks here.
#pragma once

#include <string_view>

#include "platform/process.h"

// The facts of pid, asked for at its first sight; null for pid 0. Valid
// until the next call (a new process may take the slot of the oldest).
const plat::ProcessFacts* FactsOfProcess(plat::ProcessId pid);
const plat::ProcessFacts* FactsOfWindow(plat::Wnd w);
// The program file name of the process that made w; empty when unknown.
std::wstring_view ProgramFileOf(plat::Wnd w);

// A wheel-button press at pt lands on a window of another process that
// the system keeps our input from. Own windows (the cursor window included)
// never are.
bool PressTargetUnreachable(plat::Point pt);

// Forgets every process (the engine's reset).
void ResetProcessFacts();
