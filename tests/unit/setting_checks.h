// The loader's promise: every checked field lies in its range. Shared by the
// unit tests and the fuzz target.
#pragma once

#include <string>

#include "settings/setting.h"
#include "settings/system_params.h"

// Empty when every checked field is in range, otherwise the first offender.
inline std::string FirstOutOfRange(const TACFSetting& s, int cursorWidth) {
  struct R { const char* name; long v, lo, hi; };
  const R ranges[] = {
      {"WinStartDelay", s.WinStartDelay, 0, 120},     {"TrayLeftClick", s.TrayLeftClick, 0, 7},
      {"Language", s.Language, 0, 2},
      {"CurInterval", s.CurInterval, 10, 1000},       {"WheelButton", s.WheelButton, 0, 5},
      {"WheelStartTime", s.WheelStartTime, 1, 20},    {"WheelCancelTime", s.WheelCancelTime, 0, 20},
      {"WheelVertical", s.WheelVertical, -50, 50},    {"WheelHorizontal", s.WheelHorizontal, -50, 50},
      {"WheelMethodV", s.WheelMethodV, 0, 2},         {"WheelMethodH", s.WheelMethodH, 0, 2},
      {"CursorHideTime", s.CursorHideTime, 0, 60},    {"CursorCrossLine", s.CursorCrossLine, 0, 8},
      {"CursorAjustKey", s.CursorAjustKey, 0, 8},     {"CursorSlowDown", s.CursorSlowDown, 0, 8},
      {"CursorSlowValue", s.CursorSlowValue, 10, 200}, {"CursorRevStaDot", s.CursorRevStaDot, 0, 999},
      {"CursorRevRetDot", s.CursorRevRetDot, 0, 999}, {"CursorToggle", s.CursorToggle, 50, 900},
      {"BigCurHotPointX", s.BigCurHotPointX, 0, 9999}, {"BigCurHotPointY", s.BigCurHotPointY, 0, 9999},
      {"BigCurAlphaValue", s.BigCurAlphaValue, 1, 255}, {"BigCurOrgCur", s.BigCurOrgCur, 0, 3},
      {"BigCurTopMost", s.BigCurTopMost, 1, 1000},    {"ChatteringBtn", s.ChatteringBtn, 0, 4},
      {"ChatteringTime", s.ChatteringTime, 10, 300},  {"ImeColor", s.ImeColor, 0, 0xFFFFFF},
      {"ImeMarkNSiz", s.ImeMarkNSiz, 8, 16},          {"ImeMarkBSiz", s.ImeMarkBSiz, 8, 99},
      {"ImeCaretMaxLen", s.ImeCaretMaxLen, 4, 0x7FFFFFFF},
      {"WheelSmooth", s.WheelSmooth, 0, 1},           {"WheelAccel", s.WheelAccel, 0, 2},
      {"WheelCursorMode", s.WheelCursorMode, 0, 3},   {"BigCurExpRatio", s.BigCurExpRatio, 0, 7},
      {"ChatChangeMode", s.ChatChangeMode, 0, 2},     {"ChatChangeBtn1", s.ChatChangeBtn1, 0, 5},
      {"ChatChangeBtn2", s.ChatChangeBtn2, 0, 5},     {"ChatChangeBtn3", s.ChatChangeBtn3, 0, 5},
      {"ChatChangeBtn4", s.ChatChangeBtn4, 0, 5},     {"ChatChangeBtn5", s.ChatChangeBtn5, 0, 5},
      {"TermHotKeyModi", static_cast<long>(s.TermHotKeyModi), 0, 7},
      {"HookHotKeyModi", static_cast<long>(s.HookHotKeyModi), 0, 7},
      {"BigCurHotKeyModi", static_cast<long>(s.BigCurHotKeyModi), 0, 7},
  };
  for (const R& r : ranges)
    if (r.v < r.lo || r.v > r.hi) return std::string(r.name) + "=" + std::to_string(r.v);
  for (int k = 0; k < CursorKindCount; ++k) {
    const auto& n = s.ImeMarkNLst[k];
    const auto& b = s.ImeMarkBLst[k];
    if (n.Mark.size() > 2 || b.Mark.size() > 2) return "mark text of cell " + std::to_string(k + 1);
    if (n.X < 0 || n.X >= cursorWidth || n.Y < 0 || n.Y >= cursorWidth)
      return "normal mark position of cell " + std::to_string(k + 1);
    if (b.X < 0 || b.Y < 0) return "big mark position of cell " + std::to_string(k + 1);
  }
  if (s.WheelAppList.empty()) return "WheelAppList without placeholder";
  for (std::size_t i = 1; i < s.WheelAppList.size(); ++i) {
    const auto& e = s.WheelAppList[i];
    if (e.DiscMode < 0 || e.DiscMode > dmFilePart || e.MethodV < 0 || e.MethodV > 2 || e.MethodH < 0 || e.MethodH > 2)
      return "application entry " + std::to_string(i);
  }
  for (int i = 0; i < 256; ++i)
    if (s.CursorKeyHideFlag[i] > 2) return "KeyHide" + std::to_string(i);
  // Hot keys: none, or a key with the modifiers the fields know.
  for (const TShortCut v : {s.TermHotKeyValue, s.HookHotKeyValue, s.BigCurHotKeyValue})
    if (v != 0 && ((v & 0x1F00) != 0 || !IsHotKeyCode(v & 0xFFu))) return "hot key value " + std::to_string(v);
  for (const std::uint32_t c : {s.TermHotKeyCode, s.HookHotKeyCode, s.BigCurHotKeyCode})
    if (c != 0 && !IsHotKeyCode(c)) return "hot key code " + std::to_string(c);
  return {};
}

#include <ostream>

// Readable failure messages for the record types.
inline void PrintTo(const TACFAppList& e, std::ostream* os) {
  *os << "{AppName size " << e.AppName.size() << ", DiscMode " << e.DiscMode << ", DiscName size "
      << e.DiscName.size() << ", MethodV " << e.MethodV << ", MethodH " << e.MethodH << "}";
}
