#!/usr/bin/env bash
# MouseHookProc's own wall time per real event under Wine: the time Windows
# holds against a low-level hook before it removes it. movaly_hook_bench.exe
# runs the program's main window with the mouse hook swapped for a timed copy
# and covers the screen with its target window; xdotool drives a gesture of
# several thousand X events over it: plain moves, clicks, and wheel-mode
# cycles (middle press held still, release, moves that scroll, a click that
# ends it). Prints the percentiles per kind of event, and the floor: an
# empty hook behind ours timed on the same events, with the two ratios the
# program aims at (median 1.2x, 99.9th percentile 2x), and beside them, as no
# target, the same ratios on the events ours passed on (the only ones the
# floor sees); asserts nothing.
#   scripts/hook-time.sh [CYCLES] [empty|remap|applist|trace]   (default 20; uses or starts the e2e session)
# With "empty", an empty hook stands in our place (see hook_bench.cpp): the
# price of reaching the floor from in front of it, for the like-with-like row.
# With "remap", the right button is remapped: its presses ask whether the
# window under them is the program's own. With "applist", fifty application
# entries (half by program file name) are looked up at every wheel press.
# With "trace", [Common] Trace=1: every wheel-mode move is traced.
# Build first: cmake --build --preset win64 --target movaly_hook_bench
set -euo pipefail
CYCLES=${1:-20}
MODE=${2:-}
PLAIN_MOVES=1500
CLICKS=150
WHEEL_MOVES=60

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../tests/e2e/lib.sh"
BENCH_EXE=${MOVALY_HOOK_BENCH_EXE:-$MOVALY_WIN_BUILD_DIR/movaly_hook_bench.exe}
[ -f "$BENCH_EXE" ] || e2e_fail "missing $BENCH_EXE: cmake --build --preset win64 --target movaly_hook_bench"

e2e_use_or_start_session
# shellcheck source=/dev/null
. "$MOVALY_SESSION_DIR/env.sh"

bench_pid=
finish() {
  local rc=$?
  trap - EXIT
  [ -z "$bench_pid" ] || e2e_stop_pid "$bench_pid" 5000 || echo "warning: the bench ($bench_pid) would not stop" >&2
  e2e_stop_own_session
  exit $rc
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

# Another hook in the session would run inside the timed call (it is chained
# behind ours): a Movaly left over from a killed scenario must go.
for pid in $(e2e_session_processes "$WINEPREFIX" "$XAUTHORITY" Movaly.exe); do
  e2e_note "stopping Movaly.exe ($pid) left over from an earlier run"
  e2e_stop_pid "$pid" 2000 || e2e_fail "cannot stop leftover Movaly.exe ($pid)"
done

run="$MOVALY_SESSION_DIR/runs/hook-time"
rm -rf "$run"
mkdir -p "$run"
cp "$BENCH_EXE" "$run/"
cd "$run"
wine "$(basename "$BENCH_EXE")" stop ${MODE:+"$MODE"} </dev/null >bench.out 2>&1 &
bench_pid=$!
e2e_poll 30000 grep -q '^ready' bench.out || e2e_fail "the bench did not come up: $(cat bench.out)"
timeout 20 xdotool search --sync --onlyvisible --name '^MovalyHookBench$' >/dev/null ||
  e2e_fail "the bench's window is not on the X display"

# Points on a figure of eight over the middle of the screen; awk prints one
# xdotool word per line.
gesture() {
  awk -v moves="$PLAIN_MOVES" -v clicks="$CLICKS" -v cycles="$CYCLES" -v wmoves="$WHEEL_MOVES" -v part="$1" -v n="${2:-0}" '
    function out(s) { gsub(/ /, "\n", s); print s }
    BEGIN {
      pi = atan2(0, -1)
      if (part == "clicks")
        # every fifth click with the right button; far apart, so no double clicks
        for (i = 0; i < clicks; i++)
          out(sprintf("mousemove %d %d sleep 0.02 click %d sleep 0.03", 240 + (i * 97) % 800, 200 + (i * 61) % 600,
                      i % 5 == 4 ? 3 : 1))
      if (part == "cycle") {
        ax = 400 + (n * 131) % 480; ay = 300 + (n * 89) % 400
        out(sprintf("mousemove %d %d sleep 0.05 mousedown 2 sleep 0.3 mouseup 2 sleep 0.05", ax, ay))
        for (i = 1; i <= wmoves; i++) {
          t = 2 * pi * i / 20
          out(sprintf("mousemove %d %d sleep 0.006", ax + 40 * cos(t), ay + 40 * sin(t)))
        }
        out("sleep 0.1 click 1 sleep 0.3")
      }
    }'
}

t0=$(e2e_now_ms)
mapfile -t words < <(e2e_figure_eight "$PLAIN_MOVES")
xdotool "${words[@]}"
mapfile -t words < <(gesture clicks)
xdotool "${words[@]}"
for ((c = 0; c < CYCLES; c++)); do
  mapfile -t words < <(gesture cycle "$c")
  xdotool "${words[@]}"
done
gesture_ms=$(($(e2e_now_ms) - t0))
sleep 0.5 # the sender thread's last injections
touch stop
e2e_poll 20000 eval '! e2e_alive '"$bench_pid" || e2e_fail "the bench did not end: $(cat bench.out)"
rc=0
wait "$bench_pid" || rc=$?
bench_pid=
[ $rc = 0 ] || e2e_fail "the bench ended with code $rc: $(cat bench.out)"
echo "sent by xdotool in $gesture_ms ms: $PLAIN_MOVES plain moves, $CLICKS clicks (every fifth right)," \
  "$CYCLES wheel-mode cycles of $WHEEL_MOVES moves"
grep -v '^ready' bench.out
