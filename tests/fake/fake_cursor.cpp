#include "fake_cursor.h"

#include <climits>

#include "fake_platform.h"
#include "platform/ini.h"
#include "platform/cursor.h"

namespace fake {

CursorState Cursors;

namespace {

const std::int32_t kIds[] = {32512, 32651, 32650, 32514, 32515, 32513, 32648,
                             32645, 32644, 32642, 32643, 32646, 32516, 32649};

plat::CursorHandle NewHandle(CursorObject o) {
  const plat::CursorHandle h = ++Cursors.next;
  Cursors.live.emplace(h, std::move(o));
  return h;
}

// The search's wildcards: '*' any run, '?' one character.
bool Match(const wchar_t* p, const wchar_t* s) {
  if (*p == 0) return *s == 0;
  if (*p == L'*') return Match(p + 1, s) || (*s && Match(p, s + 1));
  if (*s == 0) return false;
  return (*p == L'?' || *p == *s) && Match(p + 1, s + 1);
}

}  // namespace

void ResetCursor() {
  Cursors = CursorState{};
  plat::CursorHandle h = 0x900;
  for (std::int32_t id : kIds) Cursors.shared[id] = ++h;
}

void AddCursorFile(const std::wstring& path) {
  Cursors.entries.push_back({path, false});
  Files[path] = IniFile{};
}

void AddFolder(const std::wstring& path) {
  Cursors.entries.push_back({path, true});
  Files[path] = IniFile{};
  Files[path].isFolder = true;
}

}  // namespace fake

namespace plat {

using fake::Cursors;

ScreenRect NearestMonitorBounds(std::int32_t x, std::int32_t y) {
  ScreenRect best{};
  long long bestDistance = LLONG_MAX;
  for (const ScreenRect& m : Cursors.monitors) {
    const long long dx = x < m.Left ? m.Left - x : (x >= m.Right ? x - (m.Right - 1) : 0);
    const long long dy = y < m.Top ? m.Top - y : (y >= m.Bottom ? y - (m.Bottom - 1) : 0);
    const long long d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = m;
    }
  }
  return best;
}

int MonitorCount() { return static_cast<int>(Cursors.monitors.size()); }
void DisplaysChanged() {}

CursorHandle PointerCursor() { return Cursors.pointer; }

CursorHandle SharedSystemCursor(std::int32_t id) {
  auto it = Cursors.shared.find(id);
  return it == Cursors.shared.end() ? 0 : it->second;
}

CursorHandle DuplicateCursor(CursorHandle cursor) {
  for (const auto& [id, h] : Cursors.shared)
    if (h == cursor) return fake::NewHandle({L"copy of std " + std::to_wstring(id), {}, false});
  auto it = Cursors.live.find(cursor);
  if (it == Cursors.live.end()) return 0;
  fake::CursorObject o = it->second;
  o.what = L"copy of " + o.what;
  return fake::NewHandle(o);
}

CursorHandle LoadResourceCursor(const wchar_t* name) {
  if (Cursors.missingResources.count(name)) return 0;
  return fake::NewHandle({std::wstring(L"resource ") + name, {}, false});
}

CursorHandle LoadCursorFileHandle(const std::wstring& path) {
  if (!FileExists(path)) return 0;
  return fake::NewHandle({L"file " + path, {}, false});
}

void DestroyCursorHandle(CursorHandle cursor) {
  if (Cursors.live.erase(cursor) == 0) ++Cursors.badDestroys;
}

bool ReplaceSystemCursor(CursorHandle cursor, std::int32_t id) {
  Cursors.replaceCalls.push_back(id);
  auto it = Cursors.live.find(cursor);
  if (it == Cursors.live.end() || Cursors.refusedIds.count(id)) return false;
  Cursors.slots[id] = it->second;
  Cursors.live.erase(it);  // the system owns it now
  return true;
}

void RestoreSystemCursors() {
  ++Cursors.restores;
  Cursors.slots.clear();
}

std::optional<FoundEntry> FindFirstEntry(const std::wstring& pattern) {
  Cursors.searches.push_back(pattern);
  for (const FoundEntry& e : Cursors.entries)
    if (fake::Match(pattern.c_str(), e.Name.c_str())) {
      const std::size_t sep = e.Name.find_last_of(L'\\');
      return FoundEntry{e.Name.substr(sep == std::wstring::npos ? 0 : sep + 1), e.IsFolder};
    }
  return std::nullopt;
}

std::vector<std::optional<CursorVariant>> BuildCursorVariants(CursorHandle source,
                                                              const std::vector<CursorVariantRequest>& requests) {
  std::vector<std::optional<CursorVariant>> out(requests.size());
  auto it = Cursors.live.find(source);
  if (it == Cursors.live.end() || Cursors.unreadable.count(it->second.what)) return out;
  const std::wstring what = L"variant of " + it->second.what;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    CursorVariant v;
    v.Plain = fake::NewHandle({what, requests[i], false});
    v.Marked = requests[i].Mark.empty() ? v.Plain : fake::NewHandle({what, requests[i], true});
    out[i] = v;
  }
  return out;
}

}  // namespace plat
