// The start-up shortcut's matching rule and path pieces. Portable.
#include "ui/logic/shortcut_match.h"

std::wstring LowerAscii(std::wstring s) {
  for (wchar_t& c : s)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return s;
}

namespace {
bool IsDelimiter(wchar_t c) { return c == L'\\' || c == L'/' || c == L':'; }
}  // namespace

std::wstring FileNamePart(const std::wstring& path) {
  size_t i = path.size();
  while (i > 0 && !IsDelimiter(path[i - 1])) --i;
  return path.substr(i);
}

std::wstring FolderPart(const std::wstring& path) {
  size_t i = path.size();
  while (i > 0 && !IsDelimiter(path[i - 1])) --i;
  // Keep the '\' of "C:\": without it the root would read as the drive's
  // current folder.
  if (i > 1 && path[i - 1] != L':' && !IsDelimiter(path[i - 2])) --i;
  return path.substr(0, i);
}

std::wstring WithTrailingDelimiter(const std::wstring& path) {
  if (!path.empty() && path.back() == L'\\') return path;
  return path + L'\\';
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  const auto fold = [](wchar_t c) {
    if (c == L'/') return L'\\';
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
  };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::wstring MatchShortcut(const std::wstring& exePath, const std::wstring& folder,
                           const std::vector<TFolderEntry>& entries,
                           const std::function<std::wstring(const std::wstring&)>& targetOf,
                           const std::wstring& ownLinkName) {
  // A path without a file name would match every file that is no link.
  if (FileNamePart(exePath).empty()) return {};
  const std::wstring dir = WithTrailingDelimiter(folder);
  const std::wstring own = LowerAscii(ownLinkName);
  std::wstring first;
  for (const TFolderEntry& e : entries) {
    if (e.Directory || e.Hidden || e.System) continue;
    const std::wstring name = LowerAscii(e.Name);
    if (name == L"." || name == L"..") continue;
    const std::wstring link = dir + name;
    if (!SamePath(targetOf(link), exePath)) continue;
    // The program's own shortcut goes before one the user made to it.
    if (name == own) return link;
    if (first.empty()) first = link;
  }
  return first;
}
