#!/usr/bin/env bash
# Cursor-set timings with real GDI: builds the Windows x64 preset and runs the
# benchmark under wine64 on a virtual display of its own. Prints figures only.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target movaly_cursor_bench
display=:$((60 + RANDOM % 30))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display WINEPREFIX=${WINEPREFIX:-$PWD/build/win64/wine-bench} WINEDEBUG=-all
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1
cd build/win64 && wine movaly_cursor_bench.exe
