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
display=:$((60 + RANDOM % 30))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display WINEPREFIX=${WINEPREFIX:-$PWD/build/win64/wine-bench} WINEDEBUG=-all
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1
(cd build/win64 && wine movaly_cursor_bench.exe && wine movaly_bigcur_bench.exe && wine movaly_setting_bench.exe && wine movaly_io_bench.exe)
kill "$xvfb" 2>/dev/null || true
echo
echo "== MouseHookProc wall time per real event, wine64 on Xvfb, input by xdotool (microseconds) =="
env -u DISPLAY -u XAUTHORITY -u WINEPREFIX bash scripts/hook-time.sh
echo
echo "== Longest wait of the pointer during each heavy operation, with and without Movaly (milliseconds) =="
env -u DISPLAY -u XAUTHORITY -u WINEPREFIX bash scripts/hook-stall.sh
