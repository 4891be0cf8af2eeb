// File-name rules of the big cursor's numbered picture sets and the plan of
// which files fill which slots. Portable: files are found through
// platform/cursor.h.
#include "overlays/logic/big_cursor_set.h"

#include <vector>

#include "platform/cursor.h"

TBigCurSetInfo BigCurSet;
bool BigCurFirstSetPending = false;

namespace {

constexpr std::int32_t kHotFieldMax = 9999;

// Hot spots of siblings and GIF sets: an unreadable field counts as 0.
std::int32_t HotOrZero(const std::wstring& field) {
  const std::int32_t v = ReadHotField(field);
  return v < 0 ? 0 : v;
}

plat::Point HotOf(const std::wstring& fileName) {
  const auto name = SplitBigCurName(fileName);
  if (!name) return {};
  return {HotOrZero(name->XField), HotOrZero(name->YField)};
}

}  // namespace

std::optional<TBigCurName> SplitBigCurName(const std::wstring& path) {
  const std::size_t sep = path.find_last_of(L"\\/");
  const std::size_t start = sep == std::wstring::npos ? 0 : sep + 1;
  std::vector<std::wstring> fields;
  std::size_t from = start;
  for (;;) {
    const std::size_t dot = path.find(L'.', from);
    if (dot == std::wstring::npos) {
      fields.push_back(path.substr(from));
      break;
    }
    fields.push_back(path.substr(from, dot - from));
    from = dot + 1;
  }
  const std::size_t n = fields.size();
  if (n < 5) return std::nullopt;
  TBigCurName name;
  name.Folder = path.substr(0, start);
  for (std::size_t i = 0; i + 4 < n; ++i) {
    if (i > 0) name.Base += L'.';
    name.Base += fields[i];
  }
  name.Number = fields[n - 4];
  name.XField = fields[n - 3];
  name.YField = fields[n - 2];
  name.Ext = L"." + fields[n - 1];
  name.Fields = static_cast<int>(n);
  return name;
}

std::int32_t ReadHotField(const std::wstring& field) {
  if (field.empty()) return -1;
  std::int32_t v = 0;
  for (wchar_t c : field) {
    if (c < L'0' || c > L'9') return -1;
    v = v * 10 + (c - L'0');
    // Stop before a long run of digits can overflow.
    if (v > kHotFieldMax) return -1;
  }
  return v;
}

std::wstring StaticSiblingPattern(const TBigCurName& name, int n) {
  const wchar_t tens = static_cast<wchar_t>(L'0' + (n / 10) % 10), ones = static_cast<wchar_t>(L'0' + n % 10);
  return name.Folder + name.Base + L'.' + tens + ones + L".*.*" + name.Ext;
}

std::wstring GifSiblingPattern(const TBigCurName& name, int n) {
  return name.Folder + name.Base + L'.' + std::to_wstring(n) + L".*.*" + name.Ext;
}

TBigCurFilePlan PlanBigCurFiles(const std::wstring& file, plat::Point settingsHot, bool gifMode) {
  TBigCurFilePlan plan;
  plan.SlotFile[0] = file;
  plan.Info.GifMode = gifMode;
  plan.Info.HotPoint[0] = settingsHot;
  const auto name = SplitBigCurName(file);
  if (!name) return plan;

  if (gifMode) {
    if (name->Number != L"1") return plan;
    auto& info = plan.Info;
    info.GifFile[0] = file;
    info.HotPoint[0] = {HotOrZero(name->XField), HotOrZero(name->YField)};
    for (int n = 2; n <= 4; ++n) {
      const auto s = static_cast<std::size_t>(n - 1);
      info.GifFile[s] = info.GifFile[0];
      info.HotPoint[s] = info.HotPoint[0];
      const auto found = plat::FindFirstEntry(GifSiblingPattern(*name, n));
      if (found && !found->IsFolder) {
        info.GifFile[s] = name->Folder + found->Name;
        info.HotPoint[s] = HotOf(found->Name);
      }
    }
    info.SetReady = true;
    return plan;
  }

  if (name->Number != L"01" || ReadHotField(name->XField) < 0 || ReadHotField(name->YField) < 0) return plan;
  for (int n = 2; n <= CursorKindCount; ++n) {
    const auto found = plat::FindFirstEntry(StaticSiblingPattern(*name, n));
    if (!found || found->IsFolder) continue;
    const auto s = static_cast<std::size_t>(n - 1);
    plan.SlotFile[s] = name->Folder + found->Name;
    plan.Info.HotPoint[s] = HotOf(found->Name);
  }
  plan.Info.SetReady = true;
  return plan;
}
