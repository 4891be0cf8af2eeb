// The start-up shortcut with the shell's link objects. Windows only.
#include "ui/startup_shortcut.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "ui/com_scope.h"
#include "ui/logic/shortcut_match.h"

namespace {

// A shell link object with the two interfaces every routine here uses.
struct LinkObject {
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
  bool Create() {
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.Out()))))
      return false;
    return SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out())));
  }
};

bool FileExists(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The same file may be named by its short (8.3) form; only existing files
// have a long form, others are compared as they are spelt.
std::wstring LongPath(const std::wstring& path) {
  if (path.empty()) return path;
  std::wstring buf(MAX_PATH * 4, L'\0');
  const DWORD n = GetLongPathNameW(path.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
  if (n == 0 || n >= buf.size()) return path;
  buf.resize(n);
  return buf;
}

std::vector<TFolderEntry> ListFolder(const std::wstring& dir) {
  std::vector<TFolderEntry> entries;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"*.*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return entries;
  do {
    entries.push_back({fd.cFileName, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                       (fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0,
                       (fd.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0});
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return entries;
}

}  // namespace

std::wstring SpecialFolderPath(int csidl) {
  ComScope com;
  PIDLIST_ABSOLUTE pidl = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &pidl)) || !pidl) return {};
  wchar_t path[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDListW(pidl, path) != FALSE;
  // The list comes from the shell allocator, which is the COM task allocator.
  CoTaskMemFree(pidl);
  return ok ? std::wstring(path) : std::wstring();
}

void CreateShortcutIn(const std::wstring& exePath, const std::wstring& linkName, const std::wstring& folder) {
  if (!FileExists(exePath) || linkName.empty() || folder.empty()) return;
  ComScope com;
  if (!com.Usable()) return;
  LinkObject sl;
  if (!sl.Create()) return;
  if (FAILED(sl.link->SetPath(exePath.c_str()))) return;
  if (FAILED(sl.link->SetWorkingDirectory(FolderPart(exePath).c_str()))) return;
  // Not made the current file: the object is dropped right after.
  sl.file->Save((WithTrailingDelimiter(folder) + linkName + L".lnk").c_str(), FALSE);
}

void DeleteShortcutIn(const std::wstring& exePath, const std::wstring& folder) {
  if (!FileExists(exePath) || folder.empty()) return;
  const std::wstring link = FindShortcutTo(exePath, folder);
  if (!link.empty()) DeleteFileW(link.c_str());
}

void CreateStartupShortcut(const std::wstring& exePath, const std::wstring& linkName, int csidl) {
  if (!FileExists(exePath) || linkName.empty()) return;
  CreateShortcutIn(exePath, linkName, SpecialFolderPath(csidl));
}

void DeleteStartupShortcut(const std::wstring& exePath, int csidl) {
  if (!FileExists(exePath)) return;
  DeleteShortcutIn(exePath, SpecialFolderPath(csidl));
}

std::wstring FindShortcutTo(const std::wstring& exePath, const std::wstring& folder) {
  // Held across the folder so each link read does not start COM anew.
  ComScope com;
  return MatchShortcut(LongPath(exePath), folder, ListFolder(WithTrailingDelimiter(folder)),
                       [](const std::wstring& link) { return LongPath(GetShortcutTarget(link)); });
}

std::wstring GetShortcutTarget(const std::wstring& linkPath) {
  ComScope com;
  if (!com.Usable()) return {};
  LinkObject sl;
  if (!sl.Create()) return {};
  if (FAILED(sl.file->Load(linkPath.c_str(), STGM_READ))) return {};
  wchar_t path[MAX_PATH] = {};
  if (FAILED(sl.link->GetPath(path, MAX_PATH, nullptr, SLGP_UNCPRIORITY))) return {};
  return path;
}
