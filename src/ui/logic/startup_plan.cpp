// Save's start-up arrangement and the log-on task's description. Portable.
#include "ui/logic/startup_plan.h"

const wchar_t* const kStartupTaskName = L"Movaly (管理者)";

TStartupKind StartupKindOf(bool startup, bool admin) {
  if (!startup) return TStartupKind::None;
  return admin ? TStartupKind::Task : TStartupKind::Shortcut;
}

std::int32_t ChangeStartup(TStartupKind from, TStartupKind to, const TStartupOps& ops) {
  if (from == to) return 0;
  if (to == TStartupKind::Task) {
    if (const std::int32_t hr = ops.CreateTask(); hr < 0) return hr;
    // Whatever the file said, no shortcut may start a second copy.
    ops.DeleteShortcut();
    return 0;
  }
  if (from == TStartupKind::Task)
    if (const std::int32_t hr = ops.DeleteTask(); hr < 0) return hr;
  if (to == TStartupKind::Shortcut)
    ops.CreateShortcut();
  else if (from == TStartupKind::Shortcut)
    ops.DeleteShortcut();
  return 0;
}

namespace {

std::wstring XmlText(const std::wstring& s) {
  std::wstring out;
  for (const wchar_t c : s) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\'': out += L"&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::wstring FolderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

std::wstring StartupTaskXml(const std::wstring& exePath, const std::wstring& userId) {
  const std::wstring user = XmlText(userId);
  // The defaults would stop the program after three days, on battery power,
  // and run it below normal priority, where its hooks would wait.
  return L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
         L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\r\n"
         L"  <RegistrationInfo><Description>Movaly</Description></RegistrationInfo>\r\n"
         L"  <Triggers><LogonTrigger><Enabled>true</Enabled><UserId>" + user + L"</UserId></LogonTrigger></Triggers>\r\n"
         L"  <Principals><Principal id=\"Author\"><UserId>" + user +
         L"</UserId><LogonType>InteractiveToken</LogonType><RunLevel>HighestAvailable</RunLevel></Principal>"
         L"</Principals>\r\n"
         L"  <Settings><MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>"
         L"<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>"
         L"<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>"
         L"<ExecutionTimeLimit>PT0S</ExecutionTimeLimit><Priority>4</Priority><Enabled>true</Enabled></Settings>\r\n"
         L"  <Actions Context=\"Author\"><Exec><Command>" + XmlText(exePath) + L"</Command><WorkingDirectory>" +
         XmlText(FolderOf(exePath)) + L"</WorkingDirectory></Exec></Actions>\r\n"
         L"</Task>\r\n";
}
