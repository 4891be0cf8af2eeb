// The one live settings record and the run-time values derived from it or
// from the system. Portable: no Windows headers here.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shared_word.h"
#include "platform/wake_signal.h"

using TShortCut = std::uint16_t;  // virtual key in bits 0..7, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt
using TColor = std::int32_t;      // 0x00BBGGRR

constexpr int CursorKindCount = 14;

// The numbers the settings file fixes, by name. The file keeps its integers.
enum TScrollMethod : std::int32_t { smWheel = 0, smScrollBar = 1, smNone = 2 };
// 5 and 6 match the program's file name; a copy that knows only 0..4 reads
// them as 4, which matches nothing.
enum TDiscMode : std::int32_t {
  dmClassExact = 0, dmClassPart = 1, dmCaptionExact = 2, dmCaptionPart = 3, dmNone = 4, dmFileExact = 5, dmFilePart = 6
};
enum TChatMode : std::int32_t { chOff = 0, chRemap = 1, chDiscard = 2 };
enum TCleaningMode : std::int32_t { cmOff = 0, cmKeyboard = 1, cmMouse = 2 };

struct TACFAppList {
  std::wstring AppName;
  std::int32_t DiscMode = 0;  // 0 class exact, 1 class fuzzy, 2 caption exact, 3 caption fuzzy, 4 none
  std::wstring DiscName;
  std::int32_t MethodV = 0;  // 0 wheel, 1 scroll bar, 2 none
  std::int32_t MethodH = 0;
  // Whole notches for this application even with smooth scrolling on; kept
  // apart from the line of five fields, which older readers know.
  bool WholeNotches = false;

  bool operator==(const TACFAppList&) const = default;
};

struct TACFImeMarkList {
  std::wstring Mark;  // at most 2 characters; empty = no mark
  std::int32_t X = 0;
  std::int32_t Y = 0;

  bool operator==(const TACFImeMarkList&) const = default;
};

// Field order is the declaration order other code and the file format rely on.
struct TACFSetting {
  bool Changing = false;
  bool WinStartup = false;
  std::int32_t WinStartDelay = 0;
  bool WinStartupSave = false;
  // Start-up through the elevated log-on task instead of the shortcut; with
  // its last stored value, as for WinStartup.
  bool WinStartupAdmin = false;
  bool WinStartupAdminSave = false;
  std::int32_t TrayLeftClick = 0;
  bool OrgCursorHide = false;
  std::int32_t CurInterval = 0;
  TShortCut TermHotKeyValue = 0;
  std::uint32_t TermHotKeyModi = 0;
  std::uint32_t TermHotKeyCode = 0;
  TShortCut HookHotKeyValue = 0;
  std::uint32_t HookHotKeyModi = 0;
  std::uint32_t HookHotKeyCode = 0;
  bool UseHookExW = false;
  // Writes Movaly.log beside the settings file; switched on in the file by hand.
  bool Trace = false;
  // 0 as Windows shows its own interface, 1 Japanese, 2 English.
  std::int32_t Language = 0;
  std::int32_t WheelButton = 0;
  bool WheelRelease = false;
  std::int32_t WheelStartTime = 0;
  std::int32_t WheelCancelTime = 0;
  std::int32_t WheelVertical = 0;
  std::int32_t WheelHorizontal = 0;
  std::int32_t WheelMethodV = 0;
  std::int32_t WheelMethodH = 0;
  std::vector<TACFAppList> WheelAppList;  // element 0 is a placeholder, never matched or saved
  std::int32_t WheelCursorMode = 0;
  // Scrolling finer than a notch ([Wheel] Smooth 0/1) and its speed curve
  // ([Wheel] Accel 0 none, 1 light, 2 strong); both off by default.
  std::int32_t WheelSmooth = 0;
  std::int32_t WheelAccel = 0;
  std::int32_t CursorHideTime = 0;
  bool CursorKeyHide = false;
  std::array<std::uint8_t, 256> CursorKeyHideFlag{};
  std::int32_t CursorCrossLine = 0;
  std::int32_t CursorAjustKey = 0;
  std::int32_t CursorSlowDown = 0;
  std::int32_t CursorSlowValue = 0;
  bool CursorKeyMove = false;
  bool CursorReverse = false;
  std::int32_t CursorRevStaDot = 0;
  std::int32_t CursorRevRetDot = 0;
  bool CursorLeftHand = false;
  bool CursorRevAll = false;
  std::int32_t CursorToggle = 0;
  std::wstring BigCurFile;
  std::int32_t BigCurHotPointX = 0;
  std::int32_t BigCurHotPointY = 0;
  std::int32_t BigCurAlphaValue = 0;
  bool BigCurStdCurDisp = false;
  std::int32_t BigCurOrgCur = 0;
  bool BigCurRevRotate = false;
  bool BigCurNoTrans = false;
  bool BigCurStartUp = false;
  std::int32_t BigCurExpRatio = 0;
  TShortCut BigCurHotKeyValue = 0;
  std::uint32_t BigCurHotKeyModi = 0;
  std::uint32_t BigCurHotKeyCode = 0;
  std::int32_t BigCurTopMost = 0;
  bool BigCurHide = false;
  std::int32_t ChatChangeMode = 0;
  std::int32_t ChatChangeBtn1 = 0;
  std::int32_t ChatChangeBtn2 = 0;
  std::int32_t ChatChangeBtn3 = 0;
  std::int32_t ChatChangeBtn4 = 0;
  std::int32_t ChatChangeBtn5 = 0;
  std::int32_t ChatteringBtn = 0;
  std::int32_t ChatteringTime = 0;
  bool ImeMark = false;
  bool ImeMarkFlip = false;
  std::array<TACFImeMarkList, CursorKindCount> ImeMarkNLst{};
  std::array<TACFImeMarkList, CursorKindCount> ImeMarkBLst{};
  std::int32_t ImeMarkNSiz = 0;
  std::int32_t ImeMarkBSiz = 0;
  bool ImeCursorChg = false;
  std::wstring ImeCursorFile;
  bool ImeCaret = false;
  TColor ImeColor = 0;
  bool ImeCaretNon = false;
  TColor ImeColorNon = 0;
  std::int32_t ImeCaretMaxLen = 0;

  bool operator==(const TACFSetting&) const = default;
};

// All zero until LoadSetting runs.
extern TACFSetting Setting;

// The record holds what the user set and nothing else: what the program
// holds or measures at run time lives below, or with the cursor state.

// The hook-suspend hotkey's pause: the wheel mode and the chattering filter
// are off while Setting keeps the user's values, which a save stores and the
// settings window shows. Main thread only.
extern bool HookPaused;
// Starts or ends the pause. There is no pause of nothing: with the wheel
// button and the filter both off it ends.
void SuspendHooks(bool on);
// What the hooks act on: the user's values, or 0 while paused.
inline std::int32_t WheelButtonInForce() { return HookPaused ? 0 : Setting.WheelButton; }
inline std::int32_t ChatModeInForce() { return HookPaused ? std::int32_t{chOff} : Setting.ChatChangeMode; }

// Run-time values shared by several parts of the program. Written on the main
// thread; worker threads read single aligned words without a lock.
extern std::wstring IniFileName;
// The settings window's revert reads it off the main thread.
extern TShared<std::int32_t> CursorWidth;
extern bool MouseSwapped;
extern std::int32_t WheelScrollLines;
extern std::int32_t WheelScrollChars;
// The IME caret tracker reads both and writes CaretBlinkNow from its thread.
extern std::atomic<std::int32_t> CaretBlinkTime;
extern std::atomic<std::int32_t> CaretBlinkNow;
// Odd while the blink time is being changed (the system's and CaretBlinkNow):
// a reader that saw it odd, or saw it move, read a half-made change.
extern std::atomic<std::uint32_t> CaretBlinkChanges;
extern std::int32_t WheelBtnDownMsg;
extern std::int32_t WheelBtnUpMsg;
// The sender reads these three while the main thread may derive them anew.
extern TShared<std::int32_t> WheelBtnXButton;
extern TShared<std::int32_t> WheelBtnDownFlag;
extern TShared<std::int32_t> WheelBtnUpFlag;
extern std::int32_t ChatBtnDownMsg;
extern std::int32_t ChatBtnUpMsg;
extern std::int32_t ChatBtnUpFlag;
extern std::int32_t ChatBtnXButton;
extern std::uint16_t TermHotKeyAtom;
extern std::uint16_t HookHotKeyAtom;
extern std::uint16_t BigCurHotKeyAtom;

// What the cursor tracker and the IME caret tracker read on their own
// threads: a copy the main thread publishes at each change of the record,
// one shared word a field, as the settings window writes the record field
// by field and its revert replaces it whole while the trackers run.
struct TTrackerSetting {
  TShared<std::int32_t> CurInterval, CursorCrossLine, ImeCaretMaxLen, CursorHideTime;
  TShared<bool> CursorReverse, CursorLeftHand, ImeCaret, ImeMark, ImeCaretNon;
  TShared<TColor> ImeColor, ImeColorNon;
};
extern TTrackerSetting TrackerSetting;
// Main thread, after every change of Setting; wakes the cursor tracker.
void PublishTrackerSetting();
// What wakes the cursor tracker from its rest (overlays/big_cursor_thread.cpp):
// pointer input from the hooks, a refresh request, a settings change.
extern TWakeSignal TrackerWake;
// A key from the keyboard hook: the IME caret tracker, resting between its
// slow looks, looks again, since a key is what switches an input method.
extern TWakeSignal CaretTrackerKeyWake;

// Window handle of the hidden main window, as an integer; 0 before it exists.
extern std::uintptr_t MainWndHandle;

// A thread that sleeps until the tracker snapshot changes names how to wake
// it (a call that only signals): PublishTrackerSetting calls it after each
// copy. It takes itself out (on = false) before it ends. Any thread; room
// for a few.
void WatchTrackerSetting(void (*wake)(), bool on);
