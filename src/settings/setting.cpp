#include "settings/setting.h"

#include "platform/thread_owner.h"

namespace {

std::atomic<void (*)()> TrackerSettingWatchers[4] = {};

// Made first in PublishTrackerSetting, so the watchers are woken once every
// field is copied, whatever fields the copy grows.
struct TWakeWatchersAfter {
  ~TWakeWatchersAfter() {
    for (auto& w : TrackerSettingWatchers)
      if (void (*wake)() = w.load()) wake();
  }
};

}  // namespace

void WatchTrackerSetting(void (*wake)(), bool on) {
  for (auto& w : TrackerSettingWatchers) {
    void (*expected)() = on ? nullptr : wake;
    if (w.compare_exchange_strong(expected, on ? wake : nullptr)) return;
  }
}

TACFSetting Setting;

bool HookPaused = false;

TTrackerSetting TrackerSetting;
TWakeSignal TrackerWake;
TWakeSignal CaretTrackerKeyWake;

void PublishTrackerSetting() {
  CheckOwner(TThreadRole::Main, "TrackerSetting");
  TTrackerSetting& t = TrackerSetting;
  const TACFSetting& s = Setting;
  const TWakeWatchersAfter wakeWatchers;
  t.CurInterval = s.CurInterval;
  t.CursorCrossLine = s.CursorCrossLine;
  t.ImeCaretMaxLen = s.ImeCaretMaxLen;
  t.CursorReverse = s.CursorReverse;
  t.CursorLeftHand = s.CursorLeftHand;
  t.ImeCaret = s.ImeCaret;
  t.ImeMark = s.ImeMark;
  t.ImeCaretNon = s.ImeCaretNon;
  t.ImeColor = s.ImeColor;
  t.ImeColorNon = s.ImeColorNon;
  t.CursorHideTime = s.CursorHideTime;
  TrackerWake.Raise();
}

void SuspendHooks(bool on) { HookPaused = on && (Setting.WheelButton != 0 || Setting.ChatChangeMode != 0); }

std::wstring IniFileName;
TShared<std::int32_t> CursorWidth = 0;
bool MouseSwapped = false;
std::int32_t WheelScrollLines = 0;
std::int32_t WheelScrollChars = 0;
std::atomic<std::int32_t> CaretBlinkTime{0};
std::atomic<std::int32_t> CaretBlinkNow{0};
std::atomic<std::uint32_t> CaretBlinkChanges{0};
std::int32_t WheelBtnDownMsg = 0;
std::int32_t WheelBtnUpMsg = 0;
TShared<std::int32_t> WheelBtnXButton = 0;
TShared<std::int32_t> WheelBtnDownFlag = 0;
TShared<std::int32_t> WheelBtnUpFlag = 0;
std::int32_t ChatBtnDownMsg = 0;
std::int32_t ChatBtnUpMsg = 0;
std::int32_t ChatBtnUpFlag = 0;
std::int32_t ChatBtnXButton = 0;
std::uint16_t TermHotKeyAtom = 0;
std::uint16_t HookHotKeyAtom = 0;
std::uint16_t BigCurHotKeyAtom = 0;
std::uintptr_t MainWndHandle = 0;
