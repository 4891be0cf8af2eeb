// The restart with administrator rights and its hand-over. Windows only.
#include "shell/elevation.h"

#include <cwchar>

// Replaces the running copy by one with administrator rights. RestartElevated passes this
// process's id on the new copy's command line; the new copy reads it back with HandOverFrom and
// lets WaitForHandOver hold it until the old process has ended. The text HandOverArguments writes
// and the switch HandOverFrom looks for must stay alike. The launch goes through this pointer, so
// a replacement must fill hProcess and set the last error as ShellExecuteExW does.
TShellExecuteExFn ElevationShellExecute = ShellExecuteExW;

std::wstring HandOverArguments(DWORD pid) { return L"/handover " + std::to_wstring(pid); }

// Gives 0 for anything but a well-formed hand-over, and the start-up code then treats a running
// copy as a second one. For "C:\a b\x.exe" /handover 1234, with the path in quotes, it skips to
// the closing quote, passes the blank, matches the switch and returns 1234.
DWORD HandOverFrom(const wchar_t* commandLine) {
  if (!commandLine) return 0;
  // Past the program's own name, quoted or not.
  const wchar_t* p = commandLine;
  if (*p == L'"') {
    p = std::wcschr(p + 1, L'"');
    // A quote that never closes leaves no place where the arguments could begin.
    if (!p) return 0;
    ++p;
  } else {
    while (*p && *p != L' ' && *p != L'\t') ++p;
  }
  while (*p == L' ' || *p == L'\t') ++p;
  static const wchar_t kSwitch[] = L"/handover ";
  // The length without the closing null, so the match is a prefix test that includes the blank
  // before the number.
  if (std::wcsncmp(p, kSwitch, std::size(kSwitch) - 1) != 0) return 0;
  p += std::size(kSwitch) - 1;
  unsigned long long pid = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    pid = pid * 10 + static_cast<unsigned>(*p - L'0');
    // Tested after every digit, so pid stays far below overflow however long the number is:
    // 4294967295 still passes, 4294967296 gives 0.
    if (pid > 0xFFFFFFFFull) return 0;
  }
  // The number must end the text or be followed by a blank, so "12x" is refused; no digits at all
  // leave pid at 0.
  return *p == L'\0' || *p == L' ' ? static_cast<DWORD>(pid) : 0;
}

bool WaitForHandOver(DWORD pid, DWORD timeoutMs) {
  HANDLE old = OpenProcess(SYNCHRONIZE, FALSE, pid);
  // OpenProcess reports this error for an id that no process has. It does so for id 0 too, so a
  // caller must sort out 0 first, as FormCreate does. Other errors, such as a refused access,
  // count as not ended.
  if (!old) return GetLastError() == ERROR_INVALID_PARAMETER;  // already gone
  const bool ended = WaitForSingleObject(old, timeoutMs) == WAIT_OBJECT_0;
  CloseHandle(old);
  return ended;
}

// Waits for the user's answer to the prompt, then checks that the new process really runs. error
// is written on Cancelled and Failed and left untouched on Started.
TRestart RestartElevated(HWND owner, const std::wstring& exePath, DWORD* error) {
  const std::wstring args = HandOverArguments(GetCurrentProcessId());
  // Keeps the closing separator. With no separator find_last_of gives npos, and npos + 1 wraps to
  // 0, so the folder is empty and a null directory is passed below.
  std::wstring folder = exePath.substr(0, exePath.find_last_of(L"\\/") + 1);
  SHELLEXECUTEINFOW sei{};
  sei.cbSize = sizeof sei;
  // The new process's handle, so this copy ends only once that one runs.
  sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  sei.hwnd = owner;
  sei.lpVerb = L"runas";
  sei.lpFile = exePath.c_str();
  sei.lpParameters = args.c_str();
  sei.lpDirectory = folder.empty() ? nullptr : folder.c_str();
  sei.nShow = SW_SHOWNORMAL;
  if (!ElevationShellExecute(&sei)) {
    // Read before anything else can overwrite it. The flags keep the system from showing its own
    // error box, so this code is all the caller has to report.
    const DWORD e = GetLastError();
    if (error) *error = e;
    return e == ERROR_CANCELLED ? TRestart::Cancelled : TRestart::Failed;
  }
  // The call can succeed without handing back a process, and then nothing shows that a copy runs.
  if (!sei.hProcess) {
    if (error) *error = ERROR_INVALID_HANDLE;
    return TRestart::Failed;
  }
  // A zero timeout only looks: WAIT_TIMEOUT means the process is still alive. One that has already
  // quit counts as Failed, with its exit code in error, which may be 0.
  const bool running = WaitForSingleObject(sei.hProcess, 0) == WAIT_TIMEOUT;
  DWORD code = 0;
  if (!running) GetExitCodeProcess(sei.hProcess, &code);
  CloseHandle(sei.hProcess);
  if (!running && error) *error = code;
  return running ? TRestart::Started : TRestart::Failed;
}

// Answers false also when the token cannot be opened or read.
bool ProcessElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION e{};
  DWORD size = 0;
  const bool ok = GetTokenInformation(token, TokenElevation, &e, sizeof e, &size) && e.TokenIsElevated;
  CloseHandle(token);
  return ok;
}
