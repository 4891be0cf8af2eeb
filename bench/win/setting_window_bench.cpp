// Timings of the settings window with the real controls, run by hand
// (scripts/bench.sh): opening until every control has painted, the first
// showing of each page, and applies that have nothing to rebuild: a track
// bar and a check box as their notifications arrive, and the whole window
// read back. Prints figures; asserts nothing. Windows only.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/win32/forms.h"
#include "settings/setting.h"
#include "settings/settings_file.h"
#include "ui/setting_form.h"
#include "ui/setting_window.h"

namespace {

LARGE_INTEGER Freq() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return f;
}

double NowMs() {
  static const LARGE_INTEGER f = Freq();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

void Print(const char* what, std::vector<double> v, const char* unit = "ms", int digits = 1) {
  std::sort(v.begin(), v.end());
  std::printf("%s: median %.*f %s of %zu (min %.*f, max %.*f)\n", what, digits, v[v.size() / 2], unit, v.size(),
              digits, v.front(), digits, v.back());
}

void Paint(HWND w) {
  RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
}

// Serves the main thread's messages until the page is made; the longest
// single message is the longest run of main-thread work meanwhile.
double ServeUntilBuilt(int page) {
  double longest = 0;
  while (MV_SettingF && !MV_SettingF->PageBuilt(page)) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      const double t0 = NowMs();
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      longest = std::max(longest, NowMs() - t0);
    }
  }
  return longest;
}

// Opening with this page remembered, until the page is made and painted,
// and the longest run of main-thread work on the way (the opening call
// itself included); the first opening of a run pays for loading the
// classes and the font and is left out.
std::vector<double> Opens(HWND owner, int page, int rounds, std::vector<double>* longest = nullptr,
                          std::vector<double>* calls = nullptr, std::vector<double>* served = nullptr) {
  std::vector<double> ms;
  for (int i = 0; i <= rounds; ++i) {
    LastSettingPage = page;
    const double t = NowMs();
    ShowSettingWindow(owner);
    const double call = NowMs() - t;
    const double rest = ServeUntilBuilt(page);
    Paint(MV_SettingF->Handle());
    if (i > 0) {
      ms.push_back(NowMs() - t);
      if (longest) longest->push_back(std::max(call, rest));
      if (calls) calls->push_back(call);
      if (served) served->push_back(rest);
    }
    FreeSettingWindow();
    Application.ProcessMessages();
  }
  return ms;
}

// Per call of send(i), in rounds of n calls; before each call, unclocked,
// prepare(i) changes the control quietly as a user's input would.
template <class P, class S>
std::vector<double> PerCall(int rounds, int n, P prepare, S send) {
  std::vector<double> ms;
  for (int r = 0; r < rounds; ++r) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      prepare(i);
      const double t = NowMs();
      send(i);
      sum += NowMs() - t;
    }
    ms.push_back(sum / n);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  // "open": only the openings, page by page (the figure the 30 ms rule reads).
  const bool openOnly = argc > 1 && std::string_view(argv[1]) == "open";
  Application.Initialize(GetModuleHandleW(nullptr));
  Application.Title = L"MovalySettingBench";
  Setting = DefaultSetting();
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  IniFileName = std::wstring(temp) + L"movaly-setting-bench.ini";
  HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);

  for (int page = 0; page < SettingPageCount; ++page) {
    std::vector<double> longest, calls, served;
    char what[96];
    std::snprintf(what, sizeof what, "settings window, open until page %d is made and painted", page);
    Print(what, Opens(owner, page, 10, &longest, &calls, &served));
    Print("  longest run of main-thread work on the way", longest);
    Print("    of it: the opening call", calls);
    Print("    of it: the longest message after it", served);
  }
  if (openOnly) {
    DeleteFileW(IniFileName.c_str());
    return 0;
  }

  // Each page shown for the first time, as a click on its tab shows it:
  // at once after opening, and after the window has been open a while.
  for (const int wait : {0, 3000}) {
    std::vector<std::vector<double>> pages(SettingPageCount);
    for (int round = 0; round < 5; ++round) {
      LastSettingPage = tsIntro;
      ShowSettingWindow(owner);
      Paint(MV_SettingF->Handle());
      for (const double until = NowMs() + wait; NowMs() < until; Sleep(5)) Application.ProcessMessages();
      if (wait > 0) {
        int made = 0;
        for (int p = 1; p < SettingPageCount; ++p) made += GetWindow(MV_SettingF->Pages().Page(p), GW_CHILD) ? 1 : 0;
        std::printf("round %d: %d of %d pages begun in the background %d ms after opening\n", round, made,
                    SettingPageCount - 1, wait);
      }
      for (int p = 1; p < SettingPageCount; ++p) {
        const double t = NowMs();
        MV_SettingF->Pages().SetActivePage(p);
        ServeUntilBuilt(p);
        Paint(MV_SettingF->Handle());
        pages[static_cast<std::size_t>(p)].push_back(NowMs() - t);
      }
      FreeSettingWindow();
      Application.ProcessMessages();
    }
    for (int p = 1; p < SettingPageCount; ++p) {
      char what[96];
      std::snprintf(what, sizeof what, "first showing of page %d, %d ms after opening", p, wait);
      Print(what, pages[static_cast<std::size_t>(p)]);
    }
  }

  // Applies with every page built, as after a user has seen them all.
  LastSettingPage = tsCommon;
  ShowSettingWindow(owner);
  for (int p = 0; p < SettingPageCount; ++p) {
    MV_SettingF->Pages().SetActivePage(p);
    ServeUntilBuilt(p);
  }
  MV_SettingF->Pages().SetActivePage(tsCommon);
  Paint(MV_SettingF->Handle());
  auto* bar = MV_SettingF->As<TTrackBar>("barCurInterval");
  auto* box = MV_SettingF->As<TCheckBox>("boxOrgCursorHide");
  HWND page = GetParent(bar->Handle());
  // The bar moves a step each time, so its value label changes as well.
  Print("ComChange of a track bar (barCurInterval), as its note arrives",
        PerCall(
            10, 200, [&](int i) { bar->SetPosition(100 + i % 2 * 10); },
            [&](int) {
              SendMessageW(page, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 0), reinterpret_cast<LPARAM>(bar->Handle()));
            }),
        "ms per call", 3);
  Print("ComChange of a check box (boxOrgCursorHide), as its note arrives",
        PerCall(
            10, 200, [&](int) { box->SetChecked(!box->Checked()); },
            [&](int) {
              SendMessageW(page, WM_COMMAND, MAKEWPARAM(box->Id(), BN_CLICKED),
                           reinterpret_cast<LPARAM>(box->Handle()));
            }),
        "ms per call", 3);
  Print("ComChange of the whole window read back (input aids)",
        PerCall(10, 200, [](int) {}, [](int) { MV_SettingF->ComChange(); }), "ms per call", 3);
  // What Revert and every change of the application list run.
  Print("SettingRefresh of every page, the record unchanged",
        PerCall(10, 20, [](int) {}, [](int) { MV_SettingF->SettingRefresh(); }), "ms per call", 3);
  FreeSettingWindow();
  DeleteFileW(IniFileName.c_str());
  return 0;
}
