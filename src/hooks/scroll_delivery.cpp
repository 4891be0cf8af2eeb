#include "hooks/scroll_delivery.h"

#include "hooks/input_ring.h"
#include "hooks/process_facts.h"
#include "hooks/smooth_delivery.h"
#include "hooks/wheel_messages.h"
#include "settings/setting.h"

namespace {

constexpr std::uint32_t kWmMouseWheel = codes::kWheel;
constexpr std::uint32_t kWmMouseHWheel = codes::kHWheel;
constexpr std::uint32_t kWmHScroll = codes::kHScroll;
constexpr std::uint32_t kWmVScroll = codes::kVScroll;
constexpr std::uintptr_t kLineUpLeft = 0, kLineDownRight = 1;

// Class names are read into stack buffers: the hook must not allocate.
constexpr int kResolveChars = 256;  // 255 characters and the NUL
constexpr int kTargetChars = 128;

wchar_t AsciiUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c; }

bool SameIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

bool ContainsIgnoringAsciiCase(std::wstring_view text, std::wstring_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
    if (SameIgnoringAsciiCase(text.substr(at, part.size()), part)) return true;
  return false;
}

// File names compare as the file system does, ignoring case beyond ASCII:
// the Latin-1, Greek, Cyrillic and full-width letters are folded too.
wchar_t FileNameUpper(wchar_t c) {
  if (c < 0x80) return AsciiUpper(c);
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
      (c >= 0x430 && c <= 0x44F) || (c >= 0xFF41 && c <= 0xFF5A))
    return wchar_t(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return wchar_t(c - 0x50);
  return c;
}

bool SameFileName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FileNameUpper(a[i]) != FileNameUpper(b[i])) return false;
  return true;
}

bool FileNameContains(std::wstring_view text, std::wstring_view part) {
  if (part.empty() || part.size() > text.size()) return false;
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
    if (SameFileName(text.substr(at, part.size()), part)) return true;
  return false;
}

std::wstring_view ClassOf(plat::Wnd w, wchar_t* buf, int cap) {
  return {buf, static_cast<std::size_t>(plat::ClassNameOf(w, buf, cap))};
}

// Names enter the list with TAB, CR and LF as blanks (a TAB would split the
// entry's line in the file); a window's text is read the same way, in place.
std::wstring_view AsListName(wchar_t* buf, int n) {
  if (n < 0) n = 0;
  for (int i = 0; i < n; ++i)
    if (buf[i] == L'\t' || buf[i] == L'\r' || buf[i] == L'\n') buf[i] = L' ';
  return {buf, static_cast<std::size_t>(n)};
}

std::int32_t ClampMethod(std::int32_t m) { return m >= smWheel && m <= smNone ? m : smNone; }

// Adds a movement, starting over when it turns against what is stored.
void Accumulate(std::int32_t& acc, std::int32_t d) {
  if (d > 0 && acc < 0) acc = 0;
  if (d < 0 && acc > 0) acc = 0;
  acc += d;
}

std::intptr_t PointParam(plat::Point p) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(p.y) << 16) | (static_cast<std::uint32_t>(p.x) & 0xFFFF));
}

void PostWheel(std::uint32_t msg, std::int32_t count, std::int32_t delta, plat::Point cur) {
  const std::uintptr_t wParam = static_cast<std::uintptr_t>(static_cast<std::uint32_t>(delta) << 16);
  const std::intptr_t lParam = PointParam({cur.x, cur.y - 1});
  for (std::int32_t i = 0; i < count; ++i) plat::PostToWindow(TargetWnd, msg, wParam, lParam);
}

void PostScroll(plat::Wnd receiver, std::uint32_t msg, std::int64_t count, std::uintptr_t code, plat::Wnd bar) {
  for (std::int64_t i = 0; i < count; ++i)
    plat::PostToWindow(receiver, msg, code, static_cast<std::intptr_t>(bar));
}

}  // namespace

bool DiscNameMatches(std::int32_t discMode, std::wstring_view discName, std::wstring_view text) {
  switch (discMode) {
    case dmClassExact:
    case dmCaptionExact:
      return discName == text;
    case dmClassPart:
    case dmCaptionPart:
      return !discName.empty() && ContainsIgnoringAsciiCase(text, discName);
    case dmFileExact:
      return !discName.empty() && SameFileName(discName, text);
    case dmFilePart:
      return FileNameContains(text, discName);
    default:
      return false;
  }
}

void ResolveScrollMethod(std::int32_t x, std::int32_t y) {
  ScrollMethodV = Setting.WheelMethodV;
  ScrollMethodH = Setting.WheelMethodH;
  Wheel.WholeNotches = false;
  const auto& list = Setting.WheelAppList;
  if (!list.empty()) {
    // So it is not the window found at the point. Under Wine setting the
    // opacity costs milliseconds even when nothing changes: only when needed.
    if (plat::CursorWindowAlpha() != plat::cwParked) plat::SetCursorWindowAlpha(plat::cwParked);
    bool found = list.size() < 2;  // the first entry is a placeholder: nothing to look up
    for (plat::Wnd w = found ? 0 : plat::WindowAtPoint({x, y}); w != 0 && !found; w = plat::ParentOf(w)) {
      wchar_t clsBuf[kResolveChars], captionBuf[kResolveChars];
      const std::wstring_view cls = AsListName(clsBuf, plat::ClassNameOf(w, clsBuf, kResolveChars));
      const std::wstring_view caption = AsListName(captionBuf, plat::CaptionOf(w, captionBuf, kResolveChars));
      // The file name only when an entry asks for it: one look in the
      // process table, the system asked at a process's first sight only.
      bool fileRead = false;
      std::wstring_view file;
      for (std::size_t i = 1; i < list.size(); ++i) {
        const TACFAppList& e = list[i];
        const bool byFile = e.DiscMode == dmFileExact || e.DiscMode == dmFilePart;
        if (byFile && !fileRead) {
          file = ProgramFileOf(w);
          fileRead = true;
        }
        const std::wstring_view text = (e.DiscMode == dmClassExact || e.DiscMode == dmClassPart)       ? cls
                                       : (e.DiscMode == dmCaptionExact || e.DiscMode == dmCaptionPart) ? caption
                                       : byFile                                                        ? file
                                                                                                       : std::wstring_view();
        if (text.empty() || !DiscNameMatches(e.DiscMode, e.DiscName, text)) continue;
        ScrollMethodV = e.MethodV;
        ScrollMethodH = e.MethodH;
        Wheel.WholeNotches = e.WholeNotches;
        found = true;
        break;
      }
    }
  }
  ScrollMethodV = ClampMethod(ScrollMethodV);
  ScrollMethodH = ClampMethod(ScrollMethodH);
}

bool ScrollBarEnumProc(plat::Wnd w) {
  wchar_t buf[kTargetChars];
  const std::wstring_view cls = ClassOf(w, buf, kTargetChars);
  if (!SameIgnoringAsciiCase(cls, L"ScrollBar") && !SameIgnoringAsciiCase(cls, L"NUIScrollbar")) return true;
  plat::Wnd& first = TargetIsDirectUI ? HScrollBarWnd : VScrollBarWnd;
  plat::Wnd& second = TargetIsDirectUI ? VScrollBarWnd : HScrollBarWnd;
  if (first == 0)
    first = w;
  else if (second == 0)
    second = w;
  return true;
}

bool DetermineScrollTarget() {
  TargetWnd = plat::WindowAtPoint(WheelAnchor);
  HScrollBarWnd = 0;
  VScrollBarWnd = 0;
  if (TargetWnd == 0) return false;
  wchar_t buf[kTargetChars];
  TargetIsDirectUI = SameIgnoringAsciiCase(ClassOf(TargetWnd, buf, kTargetChars), L"DirectUIHWND");
  for (plat::Wnd w = TargetWnd; w != 0; w = plat::ParentOf(w)) {
    if (ContainsIgnoringAsciiCase(ClassOf(w, buf, kTargetChars), L"SCROLL")) return false;
  }
  return plat::ForEachDescendant(TargetWnd, ScrollBarEnumProc);
}

void WheelScrollStep(plat::Point pt) {
  const plat::Point cur = plat::CursorPosition();
  if (SmoothStepInForce()) {
    SmoothScrollStep(cur, cur.x - pt.x, cur.y - pt.y);
    return;
  }
  Accumulate(WheelAccH, cur.x - pt.x);
  Accumulate(WheelAccV, cur.y - pt.y);

  std::int32_t stepsH = 0, stepsV = 0;
  if (Setting.WheelHorizontal != 0)
    stepsH = WheelAccH / Setting.WheelHorizontal;
  else
    WheelAccH = 0;
  if (Setting.WheelVertical != 0)
    stepsV = WheelAccV / Setting.WheelVertical;
  else
    WheelAccV = 0;

  // Whenever an axis delivers, both remainders are dropped; an axis whose
  // steps found the ring too full keeps its whole movement instead.
  bool delivered = false, keepV = false, keepH = false;
  // Asked only when a wheel step goes out: the look-up is not free. A parked
  // window lets the pointer through, so only an engaged one can be found.
  const auto overAnchor = [&] {
    return plat::CursorWindow() != 0 && plat::CursorWindowEngaged(plat::CursorWindowAlpha()) &&
           plat::WindowAtPoint(cur) == plat::CursorWindow();
  };
  if (Setting.WheelVertical != 0 && stepsV != 0) {
    delivered = true;
    const std::int32_t n = stepsV > 0 ? stepsV : -stepsV;
    switch (ScrollMethodV) {
      case smWheel:
        if (overAnchor())
          PostWheel(kWmMouseWheel, n, stepsV > 0 ? 120 : -120, cur);
        else
          keepV = !QueueInput(qkWheel, stepsV > 0 ? n * 120 : -n * 120);
        break;
      case smScrollBar:
        if (WheelScrollLines > 0)
          PostScroll(TargetIsDirectUI ? VScrollBarWnd : TargetWnd, kWmVScroll,
                     static_cast<std::int64_t>(n) * WheelScrollLines, stepsV > 0 ? kLineUpLeft : kLineDownRight,
                     VScrollBarWnd);
        break;
      default:
        break;
    }
  }
  if (Setting.WheelHorizontal != 0 && stepsH != 0) {
    delivered = true;
    const std::int32_t n = stepsH > 0 ? stepsH : -stepsH;
    switch (ScrollMethodH) {
      case smWheel:
        if (overAnchor())
          PostWheel(kWmMouseHWheel, n, stepsH > 0 ? -120 : 120, cur);
        else
          keepH = !QueueInput(qkHWheel, stepsH > 0 ? -n * 120 : n * 120);
        break;
      case smScrollBar:
        if (WheelScrollChars > 0)
          PostScroll(TargetIsDirectUI ? HScrollBarWnd : TargetWnd, kWmHScroll,
                     static_cast<std::int64_t>(n) * WheelScrollChars, stepsH > 0 ? kLineUpLeft : kLineDownRight,
                     HScrollBarWnd);
        break;
      default:
        break;
    }
  }
  if (delivered) {
    if (!keepV) WheelAccV = 0;
    if (!keepH) WheelAccH = 0;
  }
}

namespace {

// Without the message (it could not be posted) the hook call's end runs them.
void PostForWaitingWork() {
  if (Wheel.StepsPosted || plat::LoopRunsAfterHooksWork()) return;
  Wheel.StepsPosted = plat::PostToWindow(MainWndHandle, WM_APP_, APP_WHEEL_STEPS, 0);
  Wheel.RunAtHookEnd = !Wheel.StepsPosted;
}

}  // namespace

void DeferScrollStep(plat::Point pt) {
  // The engine's entry made room (DeferredStepsFull); a full list would be a
  // fault there, and the step is better run at once than written past the end.
  if (DeferredStepsFull()) {
    WheelScrollStep(pt);
    return;
  }
  Wheel.StepPoints[static_cast<std::size_t>(Wheel.StepCount++)] = pt;
  PostForWaitingWork();
}

void DeferAnchorNudge() {
  Wheel.AnchorNudgeWaiting = true;
  PostForWaitingWork();
}

void RunDeferredScrollSteps() {
  Wheel.RunAtHookEnd = false;
  if (Wheel.AnchorNudgeWaiting) {
    Wheel.AnchorNudgeWaiting = false;
    plat::NudgeCursorAt(WheelAnchor);
  }
  // Taken out first: a step never notes another, but the list must be empty
  // whatever a step calls.
  const std::int32_t n = Wheel.StepCount;
  Wheel.StepCount = 0;
  for (std::int32_t i = 0; i < n; ++i) WheelScrollStep(Wheel.StepPoints[static_cast<std::size_t>(i)]);
}
