#include "overlays/logic/big_cursor_tracker.h"

#include <cmath>
#include <cwchar>

#include "overlays/logic/big_cursor_set.h"
#include "overlays/logic/cursor_table.h"
#include "overlays/logic/idle_countdown.h"
#include "platform/input.h"
#include "platform/overlay.h"
#include "platform/thread_owner.h"
#include "platform/timers.h"
#include "settings/key_condition.h"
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

int BigCursorIndex(const TBigCursorTracker& t) {
  const plat::CursorHandle h = t.FNewCurHnd;
  // Nothing to draw yet: the standard cursor shows, never a blank pointer.
  if (BigCurOn && BigCurFirstSetPending) return bcStdCursor;
  if (h != 0 && (h < StdCursorHandleFirst || h > StdCursorHandleLast)) return bcAppCursor;
  if (!BigCurSetReady) return 0;  // one picture serves every cursor, and none
  if (h == 0) return bcNoCursor;
  const int i = StdCursorIndexOfHandle(h);
  int c = i < 0 ? 0 : i;
  if (BigCurOn && !BigCurGifMode && c >= 1 && plat::BigCursorPictureSize(c) == plat::Size{})
    c = Setting.BigCurStdCurDisp ? bcStdCursor : 0;
  return c;
}

namespace {

bool ImeWanted() { return ImeOpen || ImeMarkPreview; }
bool AnyHidden() { return WheelCursorHide || CursorAutoHidden || CursorKeyHidden; }

// Clears a flag; a flag that was set asks for a full update.
void ClearAndRefresh(std::atomic<bool>& flag) {
  if (flag.exchange(false)) CursorRefresh = true;
}

bool OverShellWindow(TBigCursorTracker& t, plat::Point at) {
  // A moving pointer mostly stays over one window: its parent and class
  // names, each asked of another process, are read again only when the
  // window under the pointer is another one.
  const plat::Wnd w = plat::WindowAtPoint(at);
  const bool hide = Setting.BigCurHide;
  TBigCursorTracker::TUnder& u = t.FUnder;
  if (u.Valid && u.Window == w && u.Hide == hide) return u.Suppressed;
  const plat::Wnd p = w ? plat::ParentOf(w) : 0;
  wchar_t cls[256] = {}, pcls[256] = {};
  plat::ClassNameOf(w, cls, 256);
  if (p) plat::ClassNameOf(p, pcls, 256);
  u = {w, p, hide, true, BigCursorSuppressed(cls, p != 0, pcls, hide)};
  return u.Suppressed;
}

void DrawPicture(TBigCursorTracker& t, int i, std::int32_t s, bool refresh) {
  const bool ime = ImeWanted();
  const bool redraw = refresh || t.FArray != i || t.FSavStatus != s || t.FSavIME != ime ||
                      t.FSavCurHnd != t.FNewCurHnd;
  if (!redraw) return;
  t.FArray = i;
  t.FSavStatus = s;
  if (BigCurGifMode) {
    if (BigCurSetReady) plat::ShowBigCursorGif(s);
    return;
  }
  // The input state is also published for the caret highlight: the mark
  // shows only when the marks are on.
  const bool marked = ime && Setting.ImeMark;
  plat::BigCursorMark mark;
  if (marked) {
    const TACFImeMarkList& m = Setting.ImeMarkBLst[static_cast<std::size_t>(i)];
    mark = {m.Mark, m.X, m.Y, Setting.ImeMarkBSiz};
  }
  plat::DrawBigCursorPicture(i, s, Setting.BigCurRevRotate, marked ? &mark : nullptr);
  const plat::Size w = plat::BigCursorWindowSize();
  BigCurRevStaDot = w.Width > w.Height ? w.Width : w.Height;
  BigCurRevRetDot = Setting.CursorRevRetDot;
}

void PlacePicture(int i, std::int32_t s, plat::Point at) {
  const std::size_t slot = static_cast<std::size_t>(BigCurGifMode ? s : i);
  const plat::Point hot =
      BigCurSetReady ? BigCurHotPoint[slot] : plat::Point{Setting.BigCurHotPointX, Setting.BigCurHotPointY};
  const plat::Point o = BigCursorOrigin(s, at, hot, plat::BigCursorWindowSize(), BigCurGifMode);
  plat::MoveBigCursor(o.x, o.y);
}

// What HideCursor(hide) would install now, as one number to compare.
std::int32_t InstallKey(bool hide) {
  const THideDecision d = DecideHideCursor(hide);
  return static_cast<std::int32_t>(d.Install) * 16 + (d.Hidden ? 8 : 0) + (d.ImeMark ? 4 : 0) + (CurRevStatus & 3);
}

void Install(TBigCursorTracker& t, TCursorSet& set, bool hide) {
  t.FSavInstall = InstallKey(hide);
  set.HideCursor(hide);
}

void HideUnlessDone(TBigCursorTracker& t, TCursorSet& set, bool refresh) {
  if (refresh || !CurHidden) Install(t, set, true);
}

// The system cursors stay while nothing they depend on changed: installing
// them is 14 system calls (or a reload) on the main thread, and flickers.
void InstallUnlessDone(TBigCursorTracker& t, TCursorSet& set, bool refresh, bool hide) {
  if (refresh || CurHidden != DecideHideCursor(hide).Hidden || t.FSavInstall != InstallKey(hide) ||
      t.FSavCurHnd != t.FNewCurHnd || t.FSavIME != ImeWanted())
    Install(t, set, hide);
}

void ShowBigCursor(TBigCursorTracker& t, TCursorSet& set, int c, bool refresh) {
  const plat::Point at = t.FNewPos;
  if (OverShellWindow(t, at)) {
    plat::SetBigCursorAlpha(1);
    InstallUnlessDone(t, set, refresh, false);
    return;
  }
  if (c >= bcAppCursor) {
    const int i = c >= 0 ? c : 0;
    const std::int32_t s = PictureStatus(i, CurRevStatus);
    DrawPicture(t, i, s, refresh);
    PlacePicture(i, s, at);
  }
  if (c == bcStdCursor) {
    plat::SetBigCursorAlpha(1);
    InstallUnlessDone(t, set, refresh, CursorAutoHidden || CursorKeyHidden || WheelCursorHide);
  } else if (WheelStartMark || AnyHidden() || c == bcNoCursor || (c == bcAppCursor && Setting.BigCurOrgCur == 0)) {
    HideUnlessDone(t, set, refresh);
    plat::SetBigCursorAlpha(1);
  } else {
    HideUnlessDone(t, set, refresh);
    plat::SetBigCursorAlpha(static_cast<std::uint8_t>(Setting.BigCurAlphaValue & 0xFF));
  }
  if (Setting.BigCurTopMost > 0 && ++t.FCount >= Setting.BigCurTopMost) {
    plat::RaiseBigCursor();
    t.FCount = 0;
  }
}

void BigCursorOff(TBigCursorTracker& t, TCursorSet& set, bool refresh) {
  plat::SetBigCursorAlpha(0);
  if (AnyHidden())
    HideUnlessDone(t, set, refresh);
  else if (CurHidden)
    Install(t, set, false);
  else if (refresh || t.FSavCurHnd != t.FNewCurHnd || t.FSavIME != ImeWanted())
    Install(t, set, false);
}

// Covers an application's own cursor with the program's window. The window's
// other roles (wheel-mode anchor, cleaning screen) belong to the hooks and
// timers, which also release it; it is only taken while parked or covering.
bool EngageOwnCursorWindow(int c, plat::Point at) {
  if (c != bcAppCursor) return false;
  const bool byHiding = Setting.OrgCursorHide && AnyHidden();
  const bool byBigCursor = BigCurOn && (Setting.BigCurOrgCur == 1 || Setting.BigCurOrgCur == 2);
  if (!byHiding && !byBigCursor) return false;
  const std::uint8_t role = plat::CursorWindowAlpha();
  if (role != plat::cwParked && role != plat::cwCover) return false;
  plat::SetCursorWindowAlpha(plat::cwCover);
  if (BigCurOn && Setting.BigCurOrgCur == 1) {
    const plat::ScreenRect d = plat::VirtualDesktopRect();
    plat::EngageCursorWindow(d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top);
  } else {
    plat::EngageCursorWindow(at.x - 1, at.y - 1, 3, 3);
  }
  return true;
}

}  // namespace

void BigCursorUpdate(TBigCursorTracker& t, TCursorSet& set) {
  // Run for the tracker by a synchronised call.
  CheckOwner(TThreadRole::Main, "the cursor flags, BigCurRevStaDot, BigCurRevRetDot");
  const plat::Point at = t.FNewPos;
  if (t.FNewPos != t.FSavPos) {
    RestartIdleCountdown();
    ClearAndRefresh(CursorAutoHidden);
    ClearAndRefresh(CursorKeyHidden);
    ClearAndRefresh(WheelStartMark);
    set.ChangeCursor(at.x, at.y);
  }
  // Also what the steps above asked for, and what arrived since the tick took
  // its request: this update answers it. Later requests stay for the next.
  const bool refresh = CursorRefresh.exchange(false) || t.FRefresh;
  t.FRefresh = false;
  const int c = BigCursorIndex(t);
  if (BigCurOn)
    ShowBigCursor(t, set, c, refresh);
  else
    BigCursorOff(t, set, refresh);
  const bool engaged = EngageOwnCursorWindow(c, at);
  const bool lines = !AnyHidden() && KeyConditionActive(Setting.CursorCrossLine, CrossLineToggle && !engaged);
  if (lines)
    plat::ShowCrossLines(at);
  else
    plat::HideCrossLines();
  t.FSavQuiet = !BigCurOn && !engaged && !lines;
}

namespace {

// Only the pointer moved, and an update would only restart the idle
// countdown: nothing shown follows the pointer, no flag waits to be cleared
// by a move, the reversal cannot change and no key decides the lines (a key's
// state is the main thread's to read). The tick then spares the main thread
// the synchronised call, the dearest part of following a moving pointer.
bool OnlyTheCountdownMoves(const TBigCursorTracker& t) {
  if (!t.FSavQuiet || BigCurOn || CurHidden || AnyHidden() || WheelStartMark || CrossLineToggle) return false;
  if (t.FNewCurHnd != t.FSavCurHnd || ImeWanted() != t.FSavIME || CurHidden != t.FSavHide ||
      CrossLineToggle != t.FSavCross)
    return false;
  const TTrackerSetting& s = TrackerSetting;
  if (s.CursorCrossLine >= kcScrollLock && s.CursorCrossLine <= kcCtrlHeld) return false;
  return !s.CursorReverse && CurRevStatus == (s.CursorLeftHand ? 1 : 0);
}

}  // namespace

std::uint32_t TickWait(double elapsedMs, std::int32_t interval) {
  const std::int32_t ms = interval < 10 ? 10 : interval > 1000 ? 1000 : interval;
  if (!(elapsedMs >= 0)) return static_cast<std::uint32_t>(ms);  // a clock that went back
  return elapsedMs >= ms ? 0u : static_cast<std::uint32_t>(std::ceil(ms - elapsedMs));
}

bool TrackerTick(TBigCursorTracker& t, TCursorSet& set, TRunUpdate update) {
  CheckOwner(TThreadRole::CursorTracker, "CurPosLost, CursorHideRestart");
  // Taken here and by the main thread's update (BigCursorUpdate).
  CheckOwners(OwnersOf(TThreadRole::Main, TThreadRole::CursorTracker), "CursorRefresh");
  plat::Point p;
  if (!plat::TryCursorPosition(p)) {
    // A secure desktop: only the defaults may show until the pointer is back.
    if (!CurPosLost.exchange(true)) set.HideCursor(false);
    return false;
  }
  t.FNewPos = p;
  t.FNewCurHnd = GetCurrentCursor();
  const bool found = CurPosLost.exchange(false);
  // Taken before the update: a request a hook raises while it runs (or right
  // after) is not wiped out with this one.
  const bool refresh = CursorRefresh.exchange(false) || found;
  if (!refresh && t.FNewPos == t.FSavPos && CrossLineToggle == t.FSavCross && ImeWanted() == t.FSavIME &&
      t.FNewCurHnd == t.FSavCurHnd && CurHidden == t.FSavHide)
    return false;
  t.FRefresh = refresh;
  if (!refresh && OnlyTheCountdownMoves(t)) {
    CursorHideRestartAt = plat::TickMs();
    CursorHideRestart = true;
  } else {
    update(t);
  }
  t.FSavPos = t.FNewPos;
  t.FSavCross = CrossLineToggle;
  t.FSavIME = ImeWanted();
  t.FSavCurHnd = t.FNewCurHnd;
  t.FSavHide = CurHidden;
  return true;
}
