// The IME caret tracker's tick: the queries, the decision and its effects.
// Portable.
#include "overlays/logic/ime_caret.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "overlays/logic/cursor_state.h"
#include "platform/ime.h"
#include "platform/thread_owner.h"
#include "settings/system_params.h"

std::atomic<bool> ImeCaretPaused{false};
std::atomic<std::uint32_t> ImeCaretTicks{0};

const TImeCaretKindRow ImeCaretKinds[4] = {
    {ikChrome, L"CHROME_WIDGETWIN", false, 0, true, false},
    {ikMozilla, L"MOZILLAWINDOWCLASS", false, 0, false, false},
    {ikExplorer, L"INTERNET EXPLORER_SERVER", false, 0, false, false},
    {ikReadOnlyEdit, L"EDIT", true, 0x800 /* ES_READONLY */, false, false},
};
const TImeCaretKindRow ImeCaretOtherKind = {ikOther, L"", false, 0, true, true};

namespace {

wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// Class names are ASCII where they matter; other letters never match the table.
bool Matches(const wchar_t* cls, const TImeCaretKindRow& row) {
  const std::wstring_view want(row.Class);
  std::wstring name;
  for (const wchar_t* p = cls; *p; ++p) name += Upper(*p);
  return row.Exact ? name == want : name.find(want) != std::wstring::npos;
}

// Window coordinates the system keeps; anything outside is a misbehaving
// application's rectangle, not a caret.
constexpr std::int64_t kCoordMin = -32768, kCoordMax = 32767;

}  // namespace

const TImeCaretKindRow& ImeCaretTargetKind(const wchar_t* cls, std::uint32_t style) {
  if (!cls) return ImeCaretOtherKind;
  for (const TImeCaretKindRow& row : ImeCaretKinds)
    if (Matches(cls, row) && (style & row.StyleBits) == row.StyleBits) return row;
  return ImeCaretOtherKind;
}

TImeCaretSample SampleImeCaret() {
  TImeCaretSample s;
  if (ImeCaretPaused || !(TrackerSetting.ImeCaret || TrackerSetting.ImeMark)) return s;
  s.Looked = true;
  plat::GuiThreadInfo gui;
  if (!plat::ForegroundGuiThreadInfo(gui)) return s;
  s.HasCaret = gui.Caret != 0;
  const plat::Wnd target = gui.Caret ? gui.Caret : gui.Focus;
  plat::Point origin{0, 0};
  if (!target || !plat::ClientToScreen(target, origin)) return s;
  s.Target = true;
  s.Origin = origin;

  // Without a caret there is no rectangle to place: only the input method's
  // state counts (the cursor marks), so the slow look asks no more.
  if (s.HasCaret) {
    wchar_t cls[256];
    const bool named = plat::ClassNameOf(target, cls, 256) > 0;
    const std::uint32_t style = named ? plat::WindowStyle(target) : 0;
    s.Kind = ImeCaretTargetKind(named ? cls : nullptr, style).Kind;
  }

  const plat::Wnd ime = plat::DefaultImeWindow(target);
  const std::optional<std::intptr_t> mode = plat::ImeControl(ime, imcGetConversionMode);
  s.ModeAnswered = mode && *mode != 0;
  if (s.ModeAnswered) {
    const std::optional<std::intptr_t> open = plat::ImeControl(ime, imcGetOpenStatus);
    s.OpenStatus = open && *open != 0;
    s.Busy = !open;
  }
  s.Busy = s.Busy || !mode;

  if (!TrackerSetting.ImeCaret || !s.HasCaret) return s;
  plat::ScreenRect client;
  s.ClientOk = plat::ClientRect(target, client);
  if (!s.ClientOk) return s;
  plat::Point topLeft{gui.CaretRect.Left, gui.CaretRect.Top};
  plat::Point bottomRight{gui.CaretRect.Right, gui.CaretRect.Bottom};
  plat::PhysicalToLogicalPoint(topLeft);
  plat::PhysicalToLogicalPoint(bottomRight);
  s.Caret = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  plat::Point bottom{0, client.Bottom};
  s.BottomOk = plat::ClientToScreen(target, bottom);
  s.ClientBottom = bottom.y;
  return s;
}

TImeCaretDecision DecideImeCaret(const TImeCaretThread& t, const TImeCaretSample& s) {
  TImeCaretDecision d;
  d.Looking = s.Looked;
  d.CaretThere = s.HasCaret;
  bool nonIme = false;
  if (s.Target) {
    const TImeCaretKindRow& kind = s.Kind >= ikChrome && s.Kind <= ikReadOnlyEdit ? ImeCaretKinds[s.Kind - 1]
                                                                                 : ImeCaretOtherKind;
    // A busy application answers late, not "off": the last answers stand,
    // or the rectangle, the blink time and the marked cursors would flicker.
    d.ModeAnswered = s.Busy ? t.FModeAnswered : s.ModeAnswered;
    d.OpenStatus = s.Busy ? t.FOpenStatus : s.OpenStatus;
    if (d.ModeAnswered) {
      d.ImeOpen = d.OpenStatus;
      nonIme = TrackerSetting.ImeCaretNon && kind.NonImeWithMode;
    } else {
      nonIme = TrackerSetting.ImeCaretNon && kind.NonImeWithoutMode;
    }
  }
  d.Color = d.ImeOpen ? TrackerSetting.ImeColor : TrackerSetting.ImeColorNon;

  bool wanted = TrackerSetting.ImeCaret && (d.ImeOpen || nonIme) && s.Target && s.ClientOk;
  std::int64_t x = 0, y = 0, w = 0, h = 0;
  const auto sane = [](std::int64_t v) { return v >= kCoordMin && v <= kCoordMax; };
  wanted = wanted && sane(s.Caret.Left) && sane(s.Caret.Top) && sane(s.Caret.Right) && sane(s.Caret.Bottom);
  if (wanted) {
    x = std::int64_t{s.Origin.x} + s.Caret.Left;
    y = std::int64_t{s.Origin.y} + s.Caret.Top;
    w = std::int64_t{s.Caret.Right} - s.Caret.Left;
    h = std::int64_t{s.Caret.Bottom} - s.Caret.Top;
    // A one-pixel caret is too thin to see; a wide one is a block or a
    // selection, not where the next character goes.
    if (w == 1 || w > TrackerSetting.ImeCaretMaxLen) w = 4;
    if (w < 1) w = 0;
    if (h == 1) h = 4;
    if (h < 1) h = 0;
    const std::int64_t top = s.Origin.y;
    if (top > y) {
      h = h > top - y ? h - (top - y) : 0;
      y = top;
    }
    if (h > 0 && s.BottomOk && y + h - 1 > s.ClientBottom) h = std::max<std::int64_t>(0, s.ClientBottom - y);
    // Nothing to cover: the caret blinks as usual.
    wanted = w > 0 && h > 0 && sane(x) && sane(y) && sane(x + w) && sane(y + h);
  }
  if (!wanted) return d;
  d.Left = static_cast<std::int32_t>(x);
  d.Top = static_cast<std::int32_t>(y);
  d.Width = static_cast<std::int32_t>(w);
  d.Height = static_cast<std::int32_t>(h);
  d.Alpha = t.FAlpha;
  d.Count = t.FCount;
  if (d.Count <= 0) {
    d.Count = CaretBlinkTime > 0 ? CaretBlinkTime.load() : 500;
    d.Alpha = d.Alpha != 0 ? 0 : 255;
  }
  d.Count -= static_cast<std::int32_t>(ImeCaretTickMs);
  // The rectangle blinks instead; two blinking shapes out of step flicker.
  d.HoldBlink = true;
  return d;
}

namespace {

std::int32_t WantedBlinkTime(bool hold) { return hold ? -1 : CaretBlinkTime.load(); }

}  // namespace

bool ImeCaretTick(TImeCaretThread& t, TRunImeCaretUpdate update) {
  CheckOwner(TThreadRole::ImeCaretTracker, "ImeOpen");
  const TImeCaretDecision d = DecideImeCaret(t, SampleImeCaret());
  // The cursor tracker sleeps at rest; the mark it draws follows the input
  // method now rather than at its slow look.
  if (ImeOpen.exchange(d.ImeOpen) != d.ImeOpen) TrackerWake.Raise();
  t.FCount = d.Count;
  t.FModeAnswered = d.ModeAnswered;
  t.FOpenStatus = d.OpenStatus;

  t.FLooking = d.Looking;
  t.FCaretThere = d.CaretThere;
  ImeCaretTicks.fetch_add(1, std::memory_order_relaxed);
  const std::int32_t blink = WantedBlinkTime(d.HoldBlink);
  if (blink != CaretBlinkNow) ChangeCaretBlinkTime(blink);
  if (d.Left == t.FLeft && d.Top == t.FTop && d.Width == t.FWidth && d.Height == t.FHeight && d.Alpha == t.FAlpha &&
      d.Color == t.FColor)
    return false;
  t.FLeft = d.Left;
  t.FTop = d.Top;
  t.FWidth = d.Width;
  t.FHeight = d.Height;
  t.FAlpha = d.Alpha;
  t.FColor = d.Color;
  update(t);
  return true;
}

std::uint32_t ImeCaretSleepMs(const TImeCaretThread& t, std::uint32_t sinceNoticeMs) {
  if (!t.FLooking) return ImeCaretForever;
  if (t.FCaretThere || t.FWidth != 0 || sinceNoticeMs < ImeCaretSettleMs) return ImeCaretTickMs;
  return ImeCaretSlowLookMs;
}

TImeCaretWindow ImeCaretWindowFor(const TImeCaretThread& t) {
  if (t.FAlpha != 0 && t.FWidth != 0 && t.FHeight != 0)
    return {t.FLeft, t.FTop, t.FWidth, t.FHeight, t.FAlpha, t.FColor};
  return {t.FLeft, t.FTop, 4, 12, 0, t.FColor};
}

void RestoreCaretBlinkTime() {
  if (CaretBlinkNow != CaretBlinkTime) ChangeCaretBlinkTime(CaretBlinkTime);
}
