// The process behind a window, asked of the system: its integrity level
// against ours (User Interface Privilege Isolation drops input and posted
// messages from a lower level), its start time and its program's file name.
#include <windows.h>

#include <array>

#include "platform/process.h"

namespace plat {

namespace {

// The limited handle of every process asked about stays open until it is
// forgotten: while it is, the system hands that id to no other process, so
// the id alone names the process the answer was about.
struct TKept {
  ProcessId Pid = 0;
  HANDLE Handle = nullptr;
};
std::array<TKept, 64> Kept;

void Keep(ProcessId pid, HANDLE h) {
  for (TKept& k : Kept)
    if (k.Handle == nullptr) {
      k = {pid, h};
      return;
    }
  CloseHandle(h);  // full: the answer stands, only the id may come back sooner
}

// The mandatory label's last sub-authority (0x2000 medium, 0x3000 high,
// 0x4000 system); false when the token would not tell.
bool IntegrityOf(HANDLE process, DWORD& level) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return false;
  alignas(TOKEN_MANDATORY_LABEL) BYTE buf[sizeof(TOKEN_MANDATORY_LABEL) + SECURITY_MAX_SID_SIZE];
  DWORD len = 0;
  bool ok = GetTokenInformation(token, TokenIntegrityLevel, buf, sizeof buf, &len) != FALSE;
  if (ok) {
    const PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buf)->Label.Sid;
    ok = sid != nullptr && IsValidSid(sid) && *GetSidSubAuthorityCount(sid) > 0;
    if (ok) level = *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u);
  }
  CloseHandle(token);
  return ok;
}

// Ours, read once; false when it cannot be read (then nothing counts as
// above us: the wheel mode works as it would without this check).
bool OwnIntegrity(DWORD& level) {
  static DWORD own = 0;
  static const bool known = IntegrityOf(GetCurrentProcess(), own);
  level = own;
  return known;
}

}  // namespace

ProcessId ProcessOfWindow(Wnd w) {
  DWORD pid = 0;
  if (w == 0 || GetWindowThreadProcessId(reinterpret_cast<HWND>(w), &pid) == 0) return 0;
  return pid;
}

void QueryProcess(ProcessId pid, ProcessFacts& out) {
  out = {};
  DWORD own = 0;
  const bool ownKnown = OwnIntegrity(own);
  HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (h == nullptr) {
    // Limited queries are granted across integrity levels to the user's
    // own processes: a refusal means another account's or the system's
    // process, an elevated one in practice (an administrator's credentials
    // typed into the elevation prompt), whose windows sit above us too.
    // Any other error is a process that has just ended.
    out.Unreachable = ownKnown && GetLastError() == ERROR_ACCESS_DENIED;
    return;
  }
  FILETIME created{}, exited{}, kernel{}, user{};
  if (GetProcessTimes(h, &created, &exited, &kernel, &user))
    out.StartTime = (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
  wchar_t path[MAX_PATH * 4];
  DWORD size = static_cast<DWORD>(std::size(path));
  if (QueryFullProcessImageNameW(h, 0, path, &size) && size > 0) {
    DWORD start = size;
    while (start > 0 && path[start - 1] != L'\\' && path[start - 1] != L'/') --start;
    const DWORD n = size - start;
    if (n > 0 && n < static_cast<DWORD>(kProcessFileChars)) {
      for (DWORD i = 0; i < n; ++i) out.File[i] = path[start + i];
      out.File[n] = L'\0';
      out.FileLength = static_cast<int>(n);
    }
  }
  DWORD level = 0;
  if (ownKnown) {
    // A token that will not be read belongs to another account: as above.
    out.Unreachable = IntegrityOf(h, level) ? level > own : GetLastError() == ERROR_ACCESS_DENIED;
  }
  Keep(pid, h);
}

void ForgetProcess(ProcessId pid) {
  for (TKept& k : Kept)
    if (k.Handle != nullptr && k.Pid == pid) {
      CloseHandle(k.Handle);
      k = {};
    }
}

}  // namespace plat
