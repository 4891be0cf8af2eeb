#!/usr/bin/env bash
# Wheel-mode latency under Wine: from a mouse move entering Wine to the
# target's WM_MOUSEWHEEL, for the ways Movaly delivers a notch:
#   posted    over an application's own cursor the anchor window lies under
#             the pointer and the notch is posted to the target directly
#   injected  otherwise the sender thread injects it (30 ms passes)
#   smooth    [Wheel] Smooth=1, moves of 5 pixels: a fine delta of 24, injected
#             by the sender; also timed to the injected event's arrival in the
#             probe's hook ("to hook")
# Both ends are stamped by the probe on one clock (QueryPerformanceCounter):
# its low-level mouse hook, installed after Movaly's, sees the move first; its
# window logs the wheel message. Prints the median, the 99th percentile, the
# quartiles and how each notch actually came (injected notches pass the
# probe's hook, posted ones do not). Then a scripted path of 400 pixels (80
# moves of 5 pixels, away from the anchor and back), smooth off and on: the
# events Movaly injected, their sizes, and their total against what the moves
# the probe's hook saw are worth (Wine hands a swallowed move to the hooks
# twice, so the path counts as the moves seen).
#   scripts/latency.sh [MOVES]     (default 60; uses or starts the e2e session)
set -euo pipefail
MOVES=${1:-60}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../tests/e2e/lib.sh"

e2e_use_or_start_session

. "$here/../tests/e2e/wheel_lib.sh"
e2e_scenario_init latency
trap 'rc=$?; e2e_stop_own_session; e2e_on_exit' EXIT
trap 'exit 130' INT TERM HUP

# stats LABEL: "MICROSECONDS WAY" lines on stdin, sorted.
stats() {
  awk -v label="$1" '
    { d[++n] = $1; ways[$2]++ }
    END {
      if (n == 0) { print label ": no notches"; exit 1 }
      p99 = int((99 * n + 99) / 100); if (p99 > n) p99 = n
      printf "%-16s notches %d  median %.2f ms  p99 %.2f ms  quartiles %.2f / %.2f ms  min %.2f  max %.2f ms  (came posted %d, injected %d)\n",
        label, n, d[int((n + 1) / 2)] / 1000, d[p99] / 1000, d[int((n + 3) / 4)] / 1000, d[int((3 * n + 1) / 4)] / 1000,
        d[1] / 1000, d[n] / 1000, ways["posted"], ways["injected"]
    }'
}

# measure LABEL CURSOR_MODE KIND [SMOOTH]
measure() {
  local label=$1 mode=$2 kind=$3 smooth=${4:-0} i n dy=25
  [ "$smooth" = 1 ] && dy=5
  e2e_install_movaly $'[Wheel]\nButton=3\nStartTime=2\nCancelTime=0\nVertical=25\nHorizontal=25\nCursorMode='"$mode"$'\nSmooth='"$smooth"$'\n'
  e2e_start_movaly MOVALY
  e2e_probe wait-window --class TMV_MainF --timeout 20000 >/dev/null || e2e_fail "Movaly did not start"
  wheel_start_probe "$kind"
  e2e_focus_probe "$kind"
  read -r AX AY < <(wheel_center "$kind")
  wheel_case "$label"
  wheel_arm "$AX" "$AY" 0.8
  for ((i = 0; i < MOVES; i++)); do
    n=$(wheel_segment | grep -c 'msg=WM_MOUSEWHEEL' || true)
    xdotool mousemove "$AX" $((AY - dy))
    wheel_wait_msg 'msg=WM_MOUSEWHEEL' $((n + 1)) 5000
    xdotool mousemove "$AX" "$AY"
  done
  xdotool click 1
  wheel_sentinel "$AX" "$AY"
  # The first hook line of each move away starts a measurement; the next
  # wheel message ends it (and the next injected one in the hook, "to hook").
  tail -n +$((WHEEL_MARK + 1)) "$PROBE_LOG" | awk -v y=$((AY - dy)) -v hookfile="$E2E_RUN/to-hook.txt" '
    { us = $NF; sub(/^us=/, "", us) }
    / hook=mouse msg=0x200 / && $0 ~ (" y=" y " ") && !start { start = us; hs = us; via = "posted"; next }
    / hook=mouse msg=WM_MOUSEWHEEL .*flags=0x1 / { if (start) via = "injected"; if (hs) { print us - hs, "injected" > hookfile; hs = 0 }; next }
    / msg=WM_MOUSEWHEEL / && start { print us - start, via; start = 0 }' |
    sort -n | stats "$label"
  if [ "$smooth" = 1 ]; then sort -n "$E2E_RUN/to-hook.txt" | stats "$label to hook"; fi
  rm -f "$E2E_RUN/to-hook.txt"
  e2e_stop_pid "$PROBE_PID"
  e2e_stop_pid "$MOVALY" 5000
}

# path400 SMOOTH: 80 moves of 5 pixels up from the anchor and back.
path400() {
  local smooth=$1 i seen
  e2e_install_movaly $'[Wheel]\nButton=3\nStartTime=2\nCancelTime=0\nVertical=25\nHorizontal=25\nSmooth='"$smooth"$'\n'
  e2e_start_movaly MOVALY
  e2e_probe wait-window --class TMV_MainF --timeout 20000 >/dev/null || e2e_fail "Movaly did not start"
  wheel_start_probe plain
  e2e_focus_probe plain
  read -r AX AY < <(wheel_center plain)
  wheel_case "path smooth=$smooth"
  wheel_arm "$AX" "$AY" 0.8
  for ((i = 0; i < 80; i++)); do wheel_move_away "$AX" "$AY" 0 -5; done
  sleep 0.5
  xdotool click 1
  wheel_sentinel "$AX" "$AY"
  seen=$(wheel_moves_at "$AX" $((AY - 5)))
  wheel_hook_segment | grep -E 'msg=WM_MOUSEWHEEL .* extra=0x4d6f7661 ' | sed -E 's/.* data=0x([0-9a-f]+) .*/\1/' |
    while read -r hex; do
      d=$(((16#$hex >> 16) & 0xFFFF))
      [ "$d" -ge 32768 ] && d=$((d - 65536))
      echo "$d"
    done | awk -v smooth="$smooth" -v seen="$seen" '
      { n++; s += $1; a = $1 < 0 ? -$1 : $1; if (!lo || a < lo) lo = a; if (a > hi) hi = a; sizes[a]++ }
      END {
        list = ""; for (k in sizes) list = list " " k "x" sizes[k]
        printf "path 400 px smooth=%d: moves seen %d (%d px), injected events %d, sizes%s, total %d units, owed %d (%.0f for the 400 px scripted)\n",
          smooth, seen, seen * 5, n, list, s, seen * 5 * 120 / 25, 400 * 120 / 25
      }'
  e2e_stop_pid "$PROBE_PID"
  e2e_stop_pid "$MOVALY" 5000
}

measure posted 1 owncursor
measure injected 0 plain
measure smooth 0 plain 1
path400 0
path400 1
