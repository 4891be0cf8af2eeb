#include "shell/crash_restore.h"

#include <csignal>

#include "settings/setting.h"

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER PreviousFilter = nullptr;

void RestoreOnAbort(int) { RestoreSystemState(); }

}  // namespace

void RestoreSystemState() {
  SystemParametersInfoW(SPI_SETCURSORS, 0, nullptr, 0);
  const std::int32_t user = CaretBlinkTime.load();
  if (CaretBlinkNow.load() != user) {
    SetCaretBlinkTime(static_cast<UINT>(user));
    // Any thread, and no owner check: the process is going (a failed check
    // itself ends here through abort).
    CaretBlinkNow = user;
  }
}

LONG WINAPI RestoreOnUnhandledException(EXCEPTION_POINTERS* info) {
  RestoreSystemState();
  return PreviousFilter ? PreviousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

void InstallCrashRestore() {
  const LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(RestoreOnUnhandledException);
  if (previous != RestoreOnUnhandledException) PreviousFilter = previous;
  // std::terminate ends in abort(), which raises SIGABRT before it ends the
  // process without passing the filter.
  std::signal(SIGABRT, RestoreOnAbort);
}
