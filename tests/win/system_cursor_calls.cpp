#include "system_cursor_calls.h"

#include <atomic>
#include <mutex>

#include "import_patch.h"

namespace system_cursor_calls {
namespace {

std::mutex Lock;
std::vector<Call> Recorded;
std::vector<DWORD> Makers;
std::atomic<HCURSOR> SchemeArrow{nullptr};

void Record(Kind kind) {
  std::lock_guard<std::mutex> g(Lock);
  Recorded.push_back({kind, GetCurrentThreadId()});
}

decltype(&::SetSystemCursor) RealSetSystemCursor = nullptr;
BOOL WINAPI WrapSetSystemCursor(HCURSOR cursor, DWORD id) {
  Record(Kind::Replace);
  return RealSetSystemCursor(cursor, id);
}

decltype(&::SystemParametersInfoW) RealSystemParametersInfoW = nullptr;
BOOL WINAPI WrapSystemParametersInfoW(UINT action, UINT param, PVOID value, UINT flags) {
  if (action == SPI_SETCURSORS) Record(Kind::Restore);
  return RealSystemParametersInfoW(action, param, value, flags);
}

decltype(&::LoadCursorW) RealLoadCursorW = nullptr;
HCURSOR WINAPI WrapLoadCursorW(HINSTANCE instance, LPCWSTR name) {
  HCURSOR arrow = SchemeArrow;
  if (!instance && arrow && name == IDC_ARROW) return arrow;
  return RealLoadCursorW(instance, name);
}

decltype(&::CreateIconIndirect) RealCreateIconIndirect = nullptr;
HICON WINAPI WrapCreateIconIndirect(PICONINFO info) {
  {
    std::lock_guard<std::mutex> g(Lock);
    Makers.push_back(GetCurrentThreadId());
  }
  return RealCreateIconIndirect(info);
}

const ImportWrapper kWrappers[] = {IMPORT_WRAPPER(SetSystemCursor), IMPORT_WRAPPER(SystemParametersInfoW),
                                   IMPORT_WRAPPER(LoadCursorW), IMPORT_WRAPPER(CreateIconIndirect)};

}  // namespace

bool Install() {
  static const int patched = PatchImports(kWrappers, sizeof kWrappers / sizeof kWrappers[0]);
  return patched > 0 && RealSetSystemCursor && RealSystemParametersInfoW && RealLoadCursorW &&
         RealCreateIconIndirect;
}

std::vector<Call> Calls() {
  std::lock_guard<std::mutex> g(Lock);
  return Recorded;
}

void Clear() {
  std::lock_guard<std::mutex> g(Lock);
  Recorded.clear();
  Makers.clear();
}

void SetSchemeArrow(HCURSOR arrow) { SchemeArrow = arrow; }

std::vector<DWORD> CursorMakers() {
  std::lock_guard<std::mutex> g(Lock);
  return Makers;
}

}  // namespace system_cursor_calls
