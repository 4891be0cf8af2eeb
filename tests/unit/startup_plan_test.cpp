// Save's way from one start-up arrangement to another, and the log-on
// task's XML.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/logic/startup_plan.h"

namespace {

using K = TStartupKind;
constexpr std::int32_t kDenied = static_cast<std::int32_t>(0x80070005u);  // E_ACCESSDENIED

// The operations Save made, in order, with the answer the task ones give.
struct Recorder {
  std::vector<std::string> calls;
  std::int32_t taskAnswer = 0;
  TStartupOps Ops() {
    return {[this] { calls.push_back("+link"); }, [this] { calls.push_back("-link"); },
            [this] { calls.push_back("+task"); return taskAnswer; },
            [this] { calls.push_back("-task"); return taskAnswer; }};
  }
};

TEST(StartupPlan, TheAdministratorOptionCountsOnlyWithStartUp) {
  EXPECT_EQ(StartupKindOf(false, false), K::None);
  EXPECT_EQ(StartupKindOf(false, true), K::None);
  EXPECT_EQ(StartupKindOf(true, false), K::Shortcut);
  EXPECT_EQ(StartupKindOf(true, true), K::Task);
}

// The task goes first: when Windows refuses it, nothing else changes, so a
// refusal never leaves both ways of starting, nor neither where one was.
TEST(StartupPlan, EveryChangeDoesItsStepsAndARefusalStopsBeforeTheShortcut) {
  struct Case {
    K from, to;
    std::int32_t answer;
    std::vector<std::string> calls;
    std::int32_t result;
  };
  const Case cases[] = {
      {K::None, K::None, 0, {}, 0},
      {K::Task, K::Task, 0, {}, 0},
      {K::None, K::Shortcut, 0, {"+link"}, 0},
      {K::Shortcut, K::None, 0, {"-link"}, 0},
      {K::None, K::Task, 0, {"+task", "-link"}, 0},
      {K::Shortcut, K::Task, 0, {"+task", "-link"}, 0},
      {K::Task, K::Shortcut, 0, {"-task", "+link"}, 0},
      {K::Task, K::None, 0, {"-task"}, 0},
      {K::None, K::Task, kDenied, {"+task"}, kDenied},
      {K::Shortcut, K::Task, kDenied, {"+task"}, kDenied},
      {K::Task, K::Shortcut, kDenied, {"-task"}, kDenied},
      {K::Task, K::None, kDenied, {"-task"}, kDenied},
      // A success code that is no S_OK still counts as done.
      {K::Shortcut, K::Task, 1, {"+task", "-link"}, 0},
  };
  for (const Case& c : cases) {
    Recorder r;
    r.taskAnswer = c.answer;
    EXPECT_EQ(ChangeStartup(c.from, c.to, r.Ops()), c.result) << int(c.from) << "->" << int(c.to);
    EXPECT_EQ(r.calls, c.calls) << int(c.from) << "->" << int(c.to) << " answer " << c.answer;
  }
}

std::wstring Between(const std::wstring& xml, const std::wstring& open, const std::wstring& close) {
  const auto a = xml.find(open);
  if (a == std::wstring::npos) return L"<missing " + open + L">";
  const auto b = xml.find(close, a + open.size());
  return xml.substr(a + open.size(), b - a - open.size());
}

TEST(StartupPlan, TheTaskRunsTheProgramElevatedAtTheUsersLogOnWithoutLimits) {
  const std::wstring xml = StartupTaskXml(L"C:\\Program Files\\Movaly\\Movaly.exe", L"S-1-5-21-1-2-3-1001");
  EXPECT_EQ(Between(xml, L"<Command>", L"</Command>"), L"C:\\Program Files\\Movaly\\Movaly.exe");
  EXPECT_EQ(Between(xml, L"<WorkingDirectory>", L"</WorkingDirectory>"), L"C:\\Program Files\\Movaly");
  EXPECT_EQ(Between(xml, L"<LogonTrigger>", L"</LogonTrigger>"),
            L"<Enabled>true</Enabled><UserId>S-1-5-21-1-2-3-1001</UserId>");
  const std::wstring principal = Between(xml, L"<Principal id=\"Author\">", L"</Principal>");
  EXPECT_NE(principal.find(L"<LogonType>InteractiveToken</LogonType>"), std::wstring::npos) << principal;
  EXPECT_NE(principal.find(L"<RunLevel>HighestAvailable</RunLevel>"), std::wstring::npos) << principal;
  EXPECT_EQ(Between(xml, L"<ExecutionTimeLimit>", L"</ExecutionTimeLimit>"), L"PT0S");
  EXPECT_EQ(Between(xml, L"<StopIfGoingOnBatteries>", L"</StopIfGoingOnBatteries>"), L"false");
  EXPECT_EQ(Between(xml, L"<DisallowStartIfOnBatteries>", L"</DisallowStartIfOnBatteries>"), L"false");
  EXPECT_EQ(Between(xml, L"<Priority>", L"</Priority>"), L"4");
  EXPECT_EQ(xml.find(L"<Arguments>"), std::wstring::npos);
}

// A folder name may hold any character XML gives a meaning to: it stays
// text of the command and cannot add an element, such as arguments.
TEST(StartupPlan, ThePathCannotChangeTheTasksStructure) {
  const std::wstring exe = L"C:\\A&B <x>\\'q\" </Command><Arguments>/evil</Arguments>\\Movaly.exe";
  const std::wstring xml = StartupTaskXml(exe, L"S-1&<");
  EXPECT_EQ(Between(xml, L"<Command>", L"</Command>"),
            L"C:\\A&amp;B &lt;x&gt;\\&apos;q&quot; &lt;/Command&gt;&lt;Arguments&gt;/evil&lt;/Arguments&gt;\\Movaly.exe");
  EXPECT_EQ(xml.find(L"<Arguments>"), std::wstring::npos);
  EXPECT_EQ(Between(xml, L"<UserId>", L"</UserId>"), L"S-1&amp;&lt;");
  std::size_t commands = 0;
  for (auto at = xml.find(L"<Command>"); at != std::wstring::npos; at = xml.find(L"<Command>", at + 1)) ++commands;
  EXPECT_EQ(commands, 1u);
}

}  // namespace
