#include "hooks/hook_procs.h"

#include "hooks/hook_state.h"
#include "hooks/hook_watch.h"
#include "hooks/keyboard_engine.h"
#include "hooks/mouse_engine.h"
#include "overlays/logic/cursor_state.h"
#include "platform/win32/callback_guard.h"
#include "platform/win32/forms.h"
#include "settings/setting.h"

// A thin adapter: the engine decides, nothing here allocates or waits.
// A failing decision passes the event on: the input must keep flowing.
LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
  ++HookWatch.Calls;  // proof of life for the watch; nothing more on this path
  const THookCallScope inHook;
  const HHOOK hook = reinterpret_cast<HHOOK>(MouseHookHandle);
  if (code != HC_ACTION) return CallNextHookEx(hook, code, wParam, lParam);
  return Guarded(
      [&]() -> LRESULT {
        auto* ms = reinterpret_cast<MSLLHOOKSTRUCT*>(lParam);
        if (PhysicalToLogicalPointProc) PhysicalToLogicalPointProc(nullptr, &ms->pt);
        const TMouseEvent e{static_cast<std::uint32_t>(wParam), {ms->pt.x, ms->pt.y}, ms->mouseData, ms->flags,
                            ms->dwExtraInfo};
        const TVerdict v = MouseHookEngine(e);
        // The tracker looks at once when it rests; a word while it moves.
        TrackerWake.RaiseInput(wParam == WM_MOUSEMOVE);
        if (CursorRefresh.load(std::memory_order_relaxed)) TrackerWake.Raise();
        if (v == TVerdict::Swallow) return 1;
        return CallNextHookEx(hook, code, wParam, lParam);
      },
      [&] { return CallNextHookEx(hook, code, wParam, lParam); });
}

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
  ++HookWatch.Calls;
  const THookCallScope inHook;
  const HHOOK hook = reinterpret_cast<HHOOK>(KeyboardHookHandle);
  if (code != HC_ACTION) return CallNextHookEx(hook, code, wParam, lParam);
  return Guarded(
      [&]() -> LRESULT {
        const auto* kb = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool cross = CrossLineToggle.load(std::memory_order_relaxed);
        const TVerdict v = KeyboardHookEngine(static_cast<std::uint32_t>(wParam), kb->vkCode);
        // A key wakes the tracker only when it changed what the tracker shows.
        if (CursorRefresh.load(std::memory_order_relaxed) || CrossLineToggle.load(std::memory_order_relaxed) != cross)
          TrackerWake.Raise();
        CaretTrackerKeyWake.Raise();
        if (v == TVerdict::Swallow) return 1;
        return CallNextHookEx(hook, code, wParam, lParam);
      },
      [&] { return CallNextHookEx(hook, code, wParam, lParam); });
}
