// Two helpers of the move-cost bench: a process that holds nothing but an
// empty low-level mouse hook (the floor a hooking program cannot go below),
// and a watcher that times how long the overlay windows of another process
// take to reach the pointer's new place.
#include "probe.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace probe {
namespace {

LRESULT CALLBACK EmptyMouseHook(int code, WPARAM wp, LPARAM lp) { return CallNextHookEx(nullptr, code, wp, lp); }

struct Sample {
  double ms;
  LONG x, y;
};

// The overlay window followed: its top-left corner, or the cross lines'
// column (left) and row (top).
struct Followed {
  const char* name = "";
  HWND hwnd = nullptr;
  HWND other = nullptr;  // the horizontal line beside the vertical one
  std::vector<Sample> seen;
  LONG dx = 0, dy = 0;  // corner minus pointer while the pointer rests
  bool Read(LONG& x, LONG& y) const {
    RECT r;
    if (!GetWindowRect(hwnd, &r)) return false;
    x = r.left;
    y = r.top;
    if (!other) return true;
    if (!GetWindowRect(other, &r)) return false;
    y = r.top;
    return true;
  }
};

// For every pointer position (after the first), the time until the window
// showed it or a later one. A window place is matched to the latest pointer
// sample at or before it with that position.
std::vector<double> Lags(const std::vector<Sample>& cursor, const Followed& f) {
  std::vector<std::pair<std::size_t, double>> shown;  // (pointer index, time)
  for (const Sample& w : f.seen) {
    const LONG x = w.x - f.dx, y = w.y - f.dy;
    std::size_t k = cursor.size();
    while (k > 0 && cursor[k - 1].ms > w.ms) --k;
    for (std::size_t n = 0; k > 0 && n < 400; --k, ++n)
      if (cursor[k - 1].x == x && cursor[k - 1].y == y) {
        shown.emplace_back(k - 1, w.ms);
        break;
      }
  }
  std::vector<double> lags;
  std::sort(shown.begin(), shown.end());
  double best = 1e300;
  std::size_t j = shown.size();
  for (std::size_t k = cursor.size(); k-- > 1;) {
    while (j > 0 && shown[j - 1].first >= k) best = std::min(best, shown[--j].second);
    if (best < 1e299) lags.push_back(std::max(0.0, best - cursor[k].ms));
  }
  std::sort(lags.begin(), lags.end());
  return lags;
}

double At(const std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size())))];
}

HWND LineOfWidth(bool vertical) {
  for (HWND w = FindWindowExW(nullptr, nullptr, L"TMV_CrossLineF", nullptr); w;
       w = FindWindowExW(nullptr, w, L"TMV_CrossLineF", nullptr)) {
    RECT r;
    if (GetWindowRect(w, &r) && (vertical ? r.right - r.left : r.bottom - r.top) == 1) return w;
  }
  return nullptr;
}

}  // namespace

double NowMs() {
  static LARGE_INTEGER freq{};
  if (!freq.QuadPart) QueryPerformanceFrequency(&freq);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

int EmptyHook(int argc, wchar_t**) {
  if (argc != 0) return kUsage;
  HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, EmptyMouseHook, GetModuleHandleW(nullptr), 0);
  if (!hook) {
    Err("SetWindowsHookEx(WH_MOUSE_LL) failed\n");
    return kFailed;
  }
  Out("ready\n");
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  UnhookWindowsHookEx(hook);
  return kOk;
}

int FollowOverlays(int argc, wchar_t** argv) {
  if (argc != 1) return kUsage;
  const double runMs = _wtof(argv[0]);
  Followed big, lines;
  big.name = "bigcursor";
  lines.name = "crossline";
  big.hwnd = FindWindowW(L"TMV_BigCurF", nullptr);
  lines.hwnd = LineOfWidth(true);
  lines.other = LineOfWidth(false);
  std::vector<Followed*> followed;
  if (big.hwnd) followed.push_back(&big);
  if (lines.hwnd && lines.other) followed.push_back(&lines);
  std::vector<Sample> cursor;
  cursor.reserve(100000);
  POINT p{};
  GetCursorPos(&p);
  for (Followed* f : followed) {
    LONG x = 0, y = 0;
    f->Read(x, y);
    // The lines pass through the pointer itself; the picture's corner sits
    // at a fixed offset from it (its hot spot) away from the screen's edges.
    f->dx = f == &lines ? 0 : x - p.x;
    f->dy = f == &lines ? 0 : y - p.y;
    f->seen.reserve(100000);
  }
  Out("ready\n");
  const double end = NowMs() + runMs;
  for (double now = NowMs(); now < end; now = NowMs()) {
    if (GetCursorPos(&p) && (cursor.empty() || cursor.back().x != p.x || cursor.back().y != p.y))
      cursor.push_back({now, p.x, p.y});
    for (Followed* f : followed) {
      LONG x, y;
      if (f->Read(x, y) && (f->seen.empty() || f->seen.back().x != x || f->seen.back().y != y))
        f->seen.push_back({NowMs(), x, y});
    }
    Sleep(1);
  }
  for (Followed* f : followed) {
    const std::vector<double> lags = Lags(cursor, *f);
    char line[256];
    std::snprintf(line, sizeof line, "follow %s positions=%zu matched=%zu places=%zu median_ms=%.2f p99_ms=%.2f max_ms=%.2f\n",
                  f->name, cursor.size() > 0 ? cursor.size() - 1 : 0, lags.size(), f->seen.size(), At(lags, 50),
                  At(lags, 99), lags.empty() ? 0.0 : lags.back());
    Out(line);
  }
  return kOk;
}

}  // namespace probe
