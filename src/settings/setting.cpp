#include "settings/setting.h"

TACFSetting Setting;

bool HookSuspended(const TACFSetting& s) {
  return s.WheelButton == 0 && s.ChatChangeMode == 0 && (s.WheelBtnSave != 0 || s.ChatModeSave != 0);
}

TACFSetting AsUserSet(const TACFSetting& s) {
  TACFSetting u = s;
  if (HookSuspended(s)) {
    u.WheelButton = s.WheelBtnSave;
    u.ChatChangeMode = s.ChatModeSave;
  }
  return u;
}

void SuspendHooksOf(TACFSetting& s) {
  if (s.WheelButton == 0 && s.ChatChangeMode == 0) return;
  s.WheelBtnSave = s.WheelButton;
  s.ChatModeSave = s.ChatChangeMode;
  s.WheelButton = 0;
  s.ChatChangeMode = 0;
}

std::wstring IniFileName;
std::int32_t CursorWidth = 0;
bool MouseSwapped = false;
std::int32_t WheelScrollLines = 0;
std::int32_t WheelScrollChars = 0;
std::atomic<std::int32_t> CaretBlinkTime{0};
std::atomic<std::int32_t> CaretBlinkNow{0};
std::atomic<std::uint32_t> CaretBlinkChanges{0};
std::int32_t WheelBtnDownMsg = 0;
std::int32_t WheelBtnUpMsg = 0;
std::int32_t WheelBtnXButton = 0;
std::int32_t WheelBtnDownFlag = 0;
std::int32_t WheelBtnUpFlag = 0;
std::int32_t ChatBtnDownMsg = 0;
std::int32_t ChatBtnUpMsg = 0;
std::int32_t ChatBtnUpFlag = 0;
std::int32_t ChatBtnXButton = 0;
std::uint16_t TermHotKeyAtom = 0;
std::uint16_t HookHotKeyAtom = 0;
std::uint16_t BigCurHotKeyAtom = 0;
std::uintptr_t MainWndHandle = 0;
