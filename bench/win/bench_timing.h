// Wall-clock timing for the Windows benchmarks: runs a piece of work a number
// of times and prints min, median, mean and max.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

inline double BenchNowMs() {
  static const LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

// setup runs before each run, outside the time taken.
template <typename Setup, typename Run>
void BenchMeasure(const char* name, int runs, Setup setup, Run run) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    setup();
    const double t0 = BenchNowMs();
    run();
    ms.push_back(BenchNowMs() - t0);
  }
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  std::printf("%-52s runs %4d  min %8.3f ms  median %8.3f ms  mean %8.3f ms  max %8.3f ms\n", name, runs, ms.front(),
              ms[ms.size() / 2], sum / static_cast<double>(ms.size()), ms.back());
}

template <typename Run>
void BenchMeasure(const char* name, int runs, Run run) {
  BenchMeasure(name, runs, [] {}, run);
}
