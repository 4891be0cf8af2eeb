// The crash path with real user32: the unhandled-exception filter puts the
// caret blink time back (under Wine it is per process, so this process sees
// exactly what the filter did) and hands the exception on. Under Wine the
// system cursors cannot be seen changing (SPI_SETCURSORS fails and
// SetSystemCursor changes nothing); the end-to-end crash scenario shows the
// real program's filter running.
#include <gtest/gtest.h>
#include <windows.h>

#include "settings/setting.h"
#include "shell/crash_restore.h"

namespace {

TEST(CrashRestoreWin, FilterPutsTheBlinkTimeBackAndHandsTheCrashOn) {
  const UINT user = GetCaretBlinkTime();
  ASSERT_NE(user, INFINITE);
  const std::int32_t savedTime = CaretBlinkTime, savedNow = CaretBlinkNow;
  CaretBlinkTime = static_cast<std::int32_t>(user);

  struct Case {
    const char* name;
    bool held;  // the IME caret tracker holds the caret still
  };
  for (const Case& c : {Case{"held still", true}, Case{"left alone", false}}) {
    SCOPED_TRACE(c.name);
    if (c.held) {
      SetCaretBlinkTime(INFINITE);
      CaretBlinkNow = -1;
    } else {
      CaretBlinkNow = CaretBlinkTime.load();
    }
    EXCEPTION_RECORD record{};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    CONTEXT context{};
    EXCEPTION_POINTERS info{&record, &context};
    EXPECT_EQ(RestoreOnUnhandledException(&info), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_EQ(GetCaretBlinkTime(), user);
    EXPECT_EQ(CaretBlinkNow, CaretBlinkTime);
  }

  // Installed, it is the process's filter, and installing twice does not
  // make it its own predecessor.
  InstallCrashRestore();
  InstallCrashRestore();
  const LPTOP_LEVEL_EXCEPTION_FILTER current = SetUnhandledExceptionFilter(nullptr);
  EXPECT_EQ(current, RestoreOnUnhandledException);
  SetUnhandledExceptionFilter(current);
  SetCaretBlinkTime(INFINITE);
  CaretBlinkNow = -1;
  EXCEPTION_RECORD record{};
  CONTEXT context{};
  EXCEPTION_POINTERS info{&record, &context};
  EXPECT_EQ(RestoreOnUnhandledException(&info), EXCEPTION_CONTINUE_SEARCH);
  EXPECT_EQ(GetCaretBlinkTime(), user);

  SetUnhandledExceptionFilter(nullptr);
  CaretBlinkTime = savedTime;
  CaretBlinkNow = savedNow;
}

}  // namespace
