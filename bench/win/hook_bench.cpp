// Wall time of MouseHookProc per real input event under the running main
// window: the figure Windows watches when it decides a low-level hook is too
// slow. scripts/hook-time.sh drives X input over this program's window and
// touches the stop file; the figures are printed on exit. Asserts nothing.
// The floor beside it: an empty hook (only CallNextHookEx) behind ours in
// the same chain, timed on the same events in the same run; what it costs
// is taken out of our figure, since our call to the next hook runs it.
//   movaly_hook_bench.exe STOPFILE [empty|remap|applist|trace]    (Movaly.ini goes into the working folder)
// With "empty" the timed hook in our place calls only CallNextHookEx: what
// an empty hook pays in our place, reaching a hook behind it, which the
// floor (with none behind) does not. Only the passed rows mean anything then.
// With "remap" the right button is remapped (chattering, remap method): its
// presses pay for asking whether the window under them is the program's own
// (the target is), against the right presses of a plain run.
// With "applist" the application list holds fifty entries, half of them by
// program file name, none matching: each wheel press looks them all up.
// With "trace" the trace is on ([Common] Trace=1): every wheel-mode move
// puts a record for the trace writer; the file's size is printed at the end.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "hooks/hook_procs.h"
#include "hooks/hook_state.h"
#include "settings/setting.h"
#include "shell/main_form.h"

namespace {

enum Kind : std::uint8_t {
  kMove,
  kLeftDown,
  kLeftUp,
  kRightDown,
  kRightUp,
  kMiddleDown,
  kMiddleUp,
  kWheel,
  kHWheel,
  kOther,
  kKinds
};
const char* const kKindNames[kKinds] = {"move",     "left down", "left up", "right down", "right up",
                                        "middle down", "middle up", "wheel", "hwheel",    "other"};

Kind KindOf(WPARAM msg) {
  switch (msg) {
    case WM_MOUSEMOVE: return kMove;
    case WM_LBUTTONDOWN: return kLeftDown;
    case WM_LBUTTONUP: return kLeftUp;
    case WM_RBUTTONDOWN: return kRightDown;
    case WM_RBUTTONUP: return kRightUp;
    case WM_MBUTTONDOWN: return kMiddleDown;
    case WM_MBUTTONUP: return kMiddleUp;
    case WM_MOUSEWHEEL: return kWheel;
    case WM_MOUSEHWHEEL: return kHWheel;
    default: return kOther;
  }
}

struct Sample {
  std::int64_t ticks;
  std::uint8_t kind;
  bool injected;
  bool swallowed;
};

// Sized before the hook goes in: the hook path only stores.
constexpr std::size_t kCapacity = 1 << 20;
Sample* Samples = nullptr;
std::size_t SampleCount = 0;
std::size_t Dropped = 0;
Sample* FloorSamples = nullptr;
std::size_t FloorCount = 0;
// The floor's time inside the event now in our hook's hands, 0 if our hook
// swallowed the event and never called it.
std::int64_t FloorTicksNow = 0;

LRESULT CALLBACK FloorMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  const bool injected = code == HC_ACTION && (reinterpret_cast<MSLLHOOKSTRUCT*>(lParam)->flags & LLMHF_INJECTED);
  LARGE_INTEGER t0, t1;
  QueryPerformanceCounter(&t0);
  const LRESULT r = CallNextHookEx(nullptr, code, wParam, lParam);
  QueryPerformanceCounter(&t1);
  FloorTicksNow = t1.QuadPart - t0.QuadPart;
  if (code == HC_ACTION && FloorCount < kCapacity)
    FloorSamples[FloorCount++] = {FloorTicksNow, KindOf(wParam), injected, false};
  return r;
}

bool EmptyInOurPlace = false;

LRESULT CALLBACK TimedMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  // Read before the call: the adapter may rewrite the point in place.
  const bool injected = code == HC_ACTION && (reinterpret_cast<MSLLHOOKSTRUCT*>(lParam)->flags & LLMHF_INJECTED);
  LARGE_INTEGER t0, t1;
  FloorTicksNow = 0;
  QueryPerformanceCounter(&t0);
  const LRESULT r = EmptyInOurPlace ? CallNextHookEx(nullptr, code, wParam, lParam) : MouseHookProc(code, wParam, lParam);
  QueryPerformanceCounter(&t1);
  if (code != HC_ACTION) return r;
  if (SampleCount < kCapacity) {
    Samples[SampleCount++] = {t1.QuadPart - t0.QuadPart - FloorTicksNow, KindOf(wParam), injected, r != 0};
  } else {
    ++Dropped;
  }
  return r;
}

// What the target under the pointer received, so the figures can be trusted
// to come from a working wheel mode.
struct TargetLog {
  int wheel = 0, hwheel = 0, wheelDelta = 0, leftUp = 0, middleUp = 0, moves = 0;
} Target;

LRESULT CALLBACK TargetProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEWHEEL:
      ++Target.wheel;
      Target.wheelDelta += GET_WHEEL_DELTA_WPARAM(wParam);
      return 0;
    case WM_MOUSEHWHEEL:
      ++Target.hwheel;
      return 0;
    case WM_LBUTTONUP: ++Target.leftUp; return 0;
    case WM_MBUTTONUP: ++Target.middleUp; return 0;
    case WM_MOUSEMOVE: ++Target.moves; return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProcW(wnd, msg, wParam, lParam);
  }
}

HWND CreateTarget() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = TargetProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = L"MovalyHookBenchTarget";
  RegisterClassW(&wc);
  // The whole screen: X input reaches Wine only over its windows.
  HWND wnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName, L"MovalyHookBench", WS_POPUP, 0, 0,
                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                             wc.hInstance, nullptr);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  UpdateWindow(wnd);
  return wnd;
}

// Fifty entries that match nothing here, so every press tries them all on
// every window of its chain: half by program file name (exact and part),
// the rest by class and caption.
std::string FiftyEntries() {
  std::string list = "[AppList]\r\n";
  for (int i = 1; i <= 50; ++i) {
    const int mode = i % 4 == 0 ? 1 : i % 4 == 1 ? 5 : i % 4 == 2 ? 6 : 3;
    const std::string name = mode == 5 ? "program" + std::to_string(i) + ".exe"
                             : mode == 6 ? "prog" + std::to_string(i)
                                         : "Name " + std::to_string(i);
    list += std::to_string(i) + "=App " + std::to_string(i) + "\t" + std::to_string(mode) + "\t" + name + "\t1\t1\r\n";
  }
  return list;
}

bool WriteIni(const std::wstring& file, const std::wstring& mode) {
  const std::string kIni = (mode == L"trace" ? std::string("[Common]\r\nTrace=1\r\n") : std::string()) +
                           std::string("[Wheel]\r\nButton=3\r\nStartTime=2\r\nCancelTime=20\r\nVertical=25\r\nHorizontal=25\r\n") +
                           (mode == L"remap" ? "[Chattering]\r\nChange=1\r\nChangeButton2=2\r\n" : "") +
                           (mode == L"applist" ? FiftyEntries() : "");
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const auto size = static_cast<DWORD>(kIni.size());
  const bool ok = WriteFile(h, kIni.data(), size, &written, nullptr) && written == size;
  CloseHandle(h);
  return ok;
}

std::wstring StopFile;

void CALLBACK CheckStop(HWND, UINT, UINT_PTR, DWORD) {
  if (GetFileAttributesW(StopFile.c_str()) != INVALID_FILE_ATTRIBUTES) Application.Terminate();
}

double Percentile(const std::vector<double>& sorted, double p) {
  // Nearest rank: a value that was actually measured.
  std::size_t rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(sorted.size()) + 0.999999);
  rank = std::clamp<std::size_t>(rank, 1, sorted.size());
  return sorted[rank - 1];
}

void PrintRow(const char* label, std::vector<double> us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  std::printf("%-28s %6zu  median %8.2f  p99 %8.2f  p99.9 %8.2f  max %9.2f us\n", label, us.size(),
              Percentile(us, 50), Percentile(us, 99), Percentile(us, 99.9), us.back());
}

void Report(double ticksPerUs) {
  std::vector<double> all;
  all.reserve(SampleCount);
  std::vector<double> byKind[kKinds][2][2];
  std::size_t swallowed = 0;
  for (std::size_t i = 0; i < SampleCount; ++i) {
    const Sample& s = Samples[i];
    const double us = static_cast<double>(s.ticks) / ticksPerUs;
    all.push_back(us);
    byKind[s.kind][s.injected][s.swallowed].push_back(us);
    swallowed += s.swallowed;
  }
  std::printf("%s wall time per event (QueryPerformanceCounter, %.1f ticks/us)\n",
              EmptyInOurPlace ? "An empty hook in MouseHookProc's place" : "MouseHookProc", ticksPerUs);
  PrintRow("all events", all);
  for (int k = 0; k < kKinds; ++k) {
    for (int inj = 0; inj < 2; ++inj) {
      for (int sw = 0; sw < 2; ++sw) {
        if (byKind[k][inj][sw].empty()) continue;
        const std::string label = std::string(kKindNames[k]) + (inj ? ", injected" : "") + (sw ? ", swallowed" : "");
        PrintRow(label.c_str(), byKind[k][inj][sw]);
      }
    }
  }
  // The floor never sees what we swallow: like with like is our time on
  // the events we passed on, which are the floor's events.
  std::vector<double> passed;
  for (std::size_t i = 0; i < SampleCount; ++i)
    if (!Samples[i].swallowed) passed.push_back(static_cast<double>(Samples[i].ticks) / ticksPerUs);
  std::vector<double> floor;
  std::vector<double> floorMoves;
  for (std::size_t i = 0; i < FloorCount; ++i) {
    floor.push_back(static_cast<double>(FloorSamples[i].ticks) / ticksPerUs);
    if (FloorSamples[i].kind == kMove && !FloorSamples[i].injected) floorMoves.push_back(floor.back());
  }
  std::printf("Floor: an empty hook (only CallNextHookEx) behind ours, same events, same run\n");
  PrintRow("floor, all events it got", floor);
  PrintRow("floor, move", floorMoves);
  if (!floor.empty() && !all.empty()) {
    std::sort(floor.begin(), floor.end());
    std::sort(all.begin(), all.end());
    std::printf("MouseHookProc / floor: median %.2fx (target at most 1.2x), p99.9 %.2fx (target at most 2x)\n",
                Percentile(all, 50) / Percentile(floor, 50), Percentile(all, 99.9) / Percentile(floor, 99.9));
  }
  if (!floor.empty() && !passed.empty()) {
    std::sort(passed.begin(), passed.end());
    PrintRow("MouseHookProc, events passed", passed);
    std::printf("Like with like, the same events (not a target row): passed / floor: median %.2fx, p99.9 %.2fx\n",
                Percentile(passed, 50) / Percentile(floor, 50), Percentile(passed, 99.9) / Percentile(floor, 99.9));
  }
  std::printf("swallowed %zu of %zu%s\n", swallowed, SampleCount,
              Dropped ? " (some events not stored: capacity reached)" : "");
  std::printf("target received: wheel %d (delta sum %d), hwheel %d, left up %d, middle up %d, moves %d\n",
              Target.wheel, Target.wheelDelta, Target.hwheel, Target.leftUp, Target.middleUp, Target.moves);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: movaly_hook_bench.exe STOPFILE\n");
    return 64;
  }
  StopFile = argv[1];
  const std::wstring mode = argc > 2 ? argv[2] : L"";
  EmptyInOurPlace = mode == L"empty";
  static std::vector<Sample> storage(kCapacity);
  Samples = storage.data();
  static std::vector<Sample> floorStorage(kCapacity);
  FloorSamples = floorStorage.data();

  wchar_t dir[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, dir);
  InitializeCommonValues();
  IniFileName = std::wstring(dir) + L"\\Movaly.ini";
  if (!WriteIni(IniFileName, mode)) {
    std::fprintf(stderr, "cannot write Movaly.ini in the working folder\n");
    return 1;
  }
  Application.Initialize(GetModuleHandleW(nullptr));
  Application.Title = L"MovalyHookBench";  // its own instance mutex: a running Movaly does not stop it
  TMV_MainF form;
  MV_MainF = &form;
  form.Create();
  if (Application.Terminated() || MouseHookHandle == 0) {
    std::fprintf(stderr, "the main window did not come up with its hooks\n");
    return 1;
  }
  // The program's own hooks out, the timed one in: MouseHookProc chains
  // through MouseHookHandle, so it must name the hook that calls it.
  form.HookProc(false);
  // The floor first: a hook installed later is called earlier, so ours
  // runs first and the floor behind it.
  HHOOK floorHook = SetWindowsHookExW(WH_MOUSE_LL, FloorMouseHook, GetModuleHandleW(nullptr), 0);
  HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, TimedMouseHook, GetModuleHandleW(nullptr), 0);
  if (!hook || !floorHook) {
    std::fprintf(stderr, "SetWindowsHookExW failed: %lu\n", GetLastError());
    return 1;
  }
  MouseHookHandle = reinterpret_cast<std::uintptr_t>(hook);

  HWND target = CreateTarget();
  const UINT_PTR stopTimer = SetTimer(nullptr, 0, 100, CheckStop);
  std::printf("ready\n");
  std::fflush(stdout);
  Application.Run();

  KillTimer(nullptr, stopTimer);
  UnhookWindowsHookEx(hook);
  UnhookWindowsHookEx(floorHook);
  MouseHookHandle = 0;
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  Report(static_cast<double>(freq.QuadPart) / 1e6);
  std::fflush(stdout);
  DestroyWindow(target);
  form.Destroy();
  MV_MainF = nullptr;
  if (mode == L"trace") {
    // What the run left in the trace file, written by its own thread.
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (GetFileAttributesExW((std::wstring(dir) + L"\\Movaly.log").c_str(), GetFileExInfoStandard, &a))
      std::printf("Movaly.log: %lu bytes\n", a.nFileSizeLow);
  }
  return 0;
}
