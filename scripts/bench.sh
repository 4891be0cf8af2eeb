#!/usr/bin/env bash
# Benchmarks, printing figures only: the hook engine's cost per event
# (native, Google Benchmark), then the cursor-set, big-cursor and settings-window timings with real GDI under
# wine64 on a virtual display of its own, then MouseHookProc's wall time per
# real X event under Wine (scripts/hook-time.sh, in the e2e Wine session),
# and the pointer's longest wait during each heavy operation (scripts/hook-stall.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native --target movaly_bench
build/native/movaly_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target movaly_cursor_bench movaly_bigcur_bench movaly_hook_bench movaly_setting_bench movaly_io_bench \
  Movaly probe
# The virtual display the end-to-end tests start (a free number of their
# range, with a window manager), stopped again before the scripts below
# start their own session.
. tests/e2e/lib.sh
bench_display=build/win64/bench-display
stop_bench_display() {
  local name pid
  [ -f "$bench_display/pids" ] || return 0
  while read -r name pid; do e2e_stop_pid "$pid" 2000 || true; done <"$bench_display/pids"
  rm -f "$bench_display/pids"
}
rm -f "$bench_display/pids"
trap stop_bench_display EXIT
e2e_start_display "$bench_display" "$bench_display/pids"
export WINEPREFIX=${WINEPREFIX:-$PWD/build/win64/wine-bench} WINEDEBUG=-all
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1
(cd build/win64 && wine movaly_cursor_bench.exe && wine movaly_bigcur_bench.exe && wine movaly_setting_bench.exe && wine movaly_io_bench.exe)
stop_bench_display
echo
echo "== MouseHookProc wall time per real event, wine64 on Xvfb, input by xdotool (microseconds) =="
env -u DISPLAY -u XAUTHORITY -u WINEPREFIX bash scripts/hook-time.sh
echo
echo "== Longest wait of the pointer during each heavy operation, with and without Movaly (milliseconds) =="
env -u DISPLAY -u XAUTHORITY -u WINEPREFIX bash scripts/hook-stall.sh
