// The trace file a user switches on: what a real main window writes into it
// through a wheel-mode cycle, a hook reinstall and a failed save, that it
// stays away when off, and that a flood keeps it within its bound.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "hooks/hook_state.h"
#include "platform/trace.h"
#include "platform/win32/callback_guard.h"
#include "platform/win32/thread.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "shell/main_form.h"
#include "shell/trace_writer.h"
#include "main_form_run.h"

namespace {

void Inject(DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof in);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

bool Exists(const std::wstring& file) { return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; }

TACFSetting WheelSetting(bool trace) {
  TACFSetting s = DefaultSetting();
  s.WheelButton = 3;  // middle
  s.WheelStartTime = 1;
  s.WheelCancelTime = 0;
  s.Trace = trace;
  return s;
}

TEST(TraceWin, AWheelCycleAHookReinstallAndAFailedSaveEachWriteTheirLine) {
  MainFormRun run(L"\u8A18\u9332", WheelSetting(true));
  ASSERT_TRUE(run.Saved());
  const std::wstring log = TraceFileBeside(IniFileName);
  {
    TMV_MainF& form = run.Form();
    form.Create();
    ASSERT_FALSE(Application.Terminated());
    ASSERT_TRUE(Setting.Trace) << "Trace=1 did not load";

    Inject(MOUSEEVENTF_MIDDLEDOWN);
    ASSERT_TRUE(PumpUntil(3000, [] { return WheelState == wsArmed; })) << "state " << WheelState.load();
    Inject(MOUSEEVENTF_MIDDLEUP);
    PumpFor(100);
    Inject(MOUSEEVENTF_MIDDLEDOWN);
    PumpFor(50);
    Inject(MOUSEEVENTF_MIDDLEUP);
    ASSERT_TRUE(PumpUntil(3000, [] { return WheelState == wsIdle; })) << "state " << WheelState.load();

    ASSERT_TRUE(SettingHost.ReinstallHooks);
    SettingHost.ReinstallHooks();
    EXPECT_FALSE(SaveSettingTo(Setting, IniFileName + L".none\\Movaly.ini"));
    form.Destroy();
  }
  const std::vector<std::string> lines = Lines(ReadBytes(log));
  std::printf("Movaly.log as the run left it:\n%s", ReadBytes(log).c_str());
  ASSERT_FALSE(lines.empty()) << "no trace file";
  EXPECT_NE(lines.front().find("start-up: settings file read"), std::string::npos) << lines.front();
  EXPECT_NE(lines.back().find("shut-down"), std::string::npos) << lines.back();
  // A timestamp first: "2027-01-04 22:10:00.123 ".
  EXPECT_EQ(lines.front().size() > 24 ? lines.front()[4] : ' ', '-');
  EXPECT_EQ(lines.front().size() > 24 ? lines.front()[23] : ' ', ' ');
  for (const char* want : {"wheel: idle -WheelPress-> wait-start", "wheel: wait-start -StartTimeout-> armed",
                           "-WheelRelease-> wheel", "-Reset-> idle", "hooks installed (ANSI API): mouse ok, keyboard ok",
                           "hooks reinstalled (ANSI API): mouse ok, keyboard ok",
                           "save failed: the file could not be written", "thread end: TACFSndInpThread"})
    EXPECT_TRUE(Has(lines, want)) << "no line with: " << want << "\n" << ReadBytes(log);
}

TEST(TraceWin, OffTheProgramMakesNoFile) {
  MainFormRun run(L"\u8A18\u9332\u306A\u3057", WheelSetting(false));
  ASSERT_TRUE(run.Saved());
  const std::wstring log = TraceFileBeside(IniFileName);
  {
    TMV_MainF& form = run.Form();
    form.Create();
    ASSERT_FALSE(Application.Terminated());
    Inject(MOUSEEVENTF_MIDDLEDOWN);
    PumpFor(200);
    Inject(MOUSEEVENTF_MIDDLEUP);
    PumpFor(100);
    EXPECT_FALSE(SaveSettingTo(Setting, IniFileName + L".none\\Movaly.ini"));
    form.Destroy();
  }
  EXPECT_FALSE(Exists(log));
  EXPECT_FALSE(TraceOn.load());
}

// Four threads put records as fast as they can: the ring drops and counts,
// and the file rotates once and keeps to its bound.
TEST(TraceWin, AFloodStaysWithinTheBoundAndRotatesOnce) {
  ScratchDir dir(L"\u6D2A\u6C34");
  const std::wstring log = dir.File(L"Movaly.log");
  constexpr std::uint64_t kBound = 8 * 1024;
  ASSERT_TRUE(TraceStart(log, {.Bound = kBound, .LinesPerSecond = 1000000, .TickMs = 5}));
  std::vector<std::thread> floods;
  for (int t = 0; t < 4; ++t)
    floods.emplace_back([t] {
      for (int i = 0; i < 20000; ++i) Trace(TTraceKind::RingDropped, 3, i, t + 1);
    });
  for (auto& f : floods) f.join();
  TraceStop();

  const std::string now = ReadBytes(log), older = ReadBytes(log + L".1");
  EXPECT_LE(now.size(), kBound);
  EXPECT_GT(older.size(), kBound / 2) << "no rotation";
  EXPECT_LE(older.size(), kBound);
  EXPECT_FALSE(Exists(log + L".2"));
  const auto lines = Lines(now);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("shut-down"), std::string::npos) << lines.back();
  EXPECT_TRUE(Has(Lines(older + now), "record(s) lost, its ring was full"));
}

class TThrowingWorker : public TThread {
 protected:
  void Execute() override { throw 1; }
};

// The two failures no test of the program can plant from outside: an
// exception a callback boundary catches, and a worker that dies of one.
TEST(TraceWin, ACaughtExceptionAndAWorkerThatDiesAreNamed) {
  ScratchDir dir(L"\u4F8B\u5916");
  const std::wstring log = dir.File(L"Movaly.log");
  ASSERT_TRUE(TraceStart(log));
  const int line = __LINE__ + 1;
  EXPECT_EQ(Guarded([]() -> int { throw 1; }, [] { return 7; }), 7);
  auto* worker = new TThrowingWorker;
  worker->Start();
  FreeThread(worker);
  TraceStop();
  const auto lines = Lines(ReadBytes(log));
  const std::string caught = "line " + std::to_string(line) + "; its fallback answered";
  EXPECT_TRUE(Has(lines, "exception caught in a callback: ") && Has(lines, caught)) << ReadBytes(log);
  EXPECT_TRUE(Has(lines, "thread end: ") && Has(lines, "TThrowingWorker, ended by an exception")) << ReadBytes(log);
}

// A storm of one kind of event writes no more than the rate allows, and
// says how many lines it left out.
TEST(TraceWin, TheRateLimitHoldsABurstBackAndSaysSo) {
  ScratchDir dir(L"\u901F\u5EA6");
  const std::wstring log = dir.File(L"Movaly.log");
  ASSERT_TRUE(TraceStart(log, {.Bound = 1 << 20, .LinesPerSecond = 50, .TickMs = 20}));
  for (int i = 0; i < 500; ++i) Trace(TTraceKind::RingDropped, 3, i, 1);
  TraceStop();
  const auto lines = Lines(ReadBytes(log));
  int written = 0, leftOut = 0;
  for (const auto& l : lines) {
    if (l.find("input ring full") != std::string::npos) ++written;
    if (const auto at = l.find("trace: "); at != std::string::npos && l.find("left out") != std::string::npos)
      leftOut += std::atoi(l.c_str() + at + 7);
  }
  // The burst is far shorter than a second, wherever the writer's ticks fall.
  EXPECT_EQ(written, 50);
  EXPECT_EQ(leftOut, 450);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("shut-down"), std::string::npos);
}

}  // namespace
