#include "overlays/logic/big_cursor_tracker.h"

#include <cwchar>

#include "overlays/logic/big_cursor_set.h"
#include "settings/setting.h"

// Only the arrow-like pictures (arrow, help, busy arrow, hand) and GIF sets
// turn at the edges, unless every cursor should.
std::int32_t PictureStatus(int slot, std::int32_t revStatus) {
  if (Setting.CursorRevAll || BigCurGifMode || slot == 0 || slot == 1 || slot == 2 || slot == 13)
    return revStatus & 3;
  return 0;
}

plat::Point BigCursorOrigin(std::int32_t status, plat::Point at, plat::Point hot, plat::Size w, bool gifMode) {
  if (gifMode) return {at.x - hot.x, at.y - hot.y};
  switch (status & 3) {
    case 1: return {at.x + hot.x - w.Width, at.y - hot.y};
    case 2: return {at.x - hot.x, at.y + hot.y - w.Height};
    case 3: return {at.x + hot.x - w.Width, at.y + hot.y - w.Height};
    default: return {at.x - hot.x, at.y - hot.y};
  }
}

plat::Point BigCursorMarkOrigin(std::int32_t status, bool rotate, plat::Size pic, plat::Point m, plat::Size t) {
  const std::int32_t W = pic.Width, H = pic.Height;
  switch (status & 3) {
    case 1: return {W - m.x - t.Width, m.y};
    case 2: return rotate ? plat::Point{m.y, H - m.x - t.Height} : plat::Point{m.x, H - m.y - t.Height};
    case 3: return rotate ? plat::Point{W - m.y - t.Width, H - m.x - t.Height}
                          : plat::Point{W - m.x - t.Width, H - m.y - t.Height};
    default: return m;
  }
}

namespace {

bool Is(const wchar_t* a, const wchar_t* b) { return a && std::wcscmp(a, b) == 0; }

}  // namespace

bool BigCursorSuppressed(const wchar_t* cls, bool hasParent, const wchar_t* pcls, bool hideOverShell) {
  if (!hasParent && Is(cls, L"Windows.UI.Core.CoreWindow")) return true;
  if (Is(cls, L"TaskListThumbnailWnd")) return true;
  if (!hideOverShell) return false;
  if (Is(cls, L"#32768") || Is(cls, L"Shell_InputSwitchDismissOverlay")) return true;
  static const wchar_t* const shellParents[] = {
      L"Windows.UI.Core.CoreWindow", L"MSTaskSwWClass", L"Shell_TrayWnd", L"TrayNotifyWnd",
      L"NotifyIconOverflowWindow", L"SysPager", L"NativeHWNDHost", L"TrayInputIndicatorWClass"};
  for (const wchar_t* p : shellParents)
    if (Is(pcls, p)) return true;
  return false;
}
