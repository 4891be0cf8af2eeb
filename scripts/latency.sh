#!/usr/bin/env bash
# Wheel-mode latency under Wine: from a mouse move entering Wine to the
# target's WM_MOUSEWHEEL, for both ways Movaly delivers a notch:
#   posted    over an application's own cursor the anchor window lies under
#             the pointer and the notch is posted to the target directly
#   injected  otherwise the sender thread injects it (30 ms passes)
# Both ends are stamped by the probe on one clock (QueryPerformanceCounter):
# its low-level mouse hook, installed after Movaly's, sees the move first; its
# window logs the wheel message. Prints the median, quartiles and how each
# notch actually came (injected notches pass the probe's hook, posted ones
# do not).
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

# measure LABEL CURSOR_MODE KIND
measure() {
  local label=$1 mode=$2 kind=$3 i n
  e2e_install_movaly $'[Wheel]\nButton=3\nStartTime=2\nCancelTime=0\nVertical=25\nHorizontal=25\nCursorMode='"$mode"$'\n'
  e2e_start_movaly MOVALY
  e2e_probe wait-window --class TMV_MainF --timeout 20000 >/dev/null || e2e_fail "Movaly did not start"
  wheel_start_probe "$kind"
  e2e_focus_probe "$kind"
  read -r AX AY < <(wheel_center "$kind")
  wheel_case "$label"
  wheel_arm "$AX" "$AY" 0.8
  for ((i = 0; i < MOVES; i++)); do
    n=$(wheel_segment | grep -c 'msg=WM_MOUSEWHEEL' || true)
    xdotool mousemove "$AX" $((AY - 25))
    wheel_wait_msg 'msg=WM_MOUSEWHEEL' $((n + 1)) 5000
    xdotool mousemove "$AX" "$AY"
  done
  xdotool click 1
  wheel_sentinel "$AX" "$AY"
  # The first hook line of each move away starts a measurement; the next
  # wheel message ends it.
  tail -n +$((WHEEL_MARK + 1)) "$PROBE_LOG" | awk -v y=$((AY - 25)) '
    { us = $NF; sub(/^us=/, "", us) }
    / hook=mouse msg=0x200 / && $0 ~ (" y=" y " ") && !start { start = us; via = "posted"; next }
    / hook=mouse msg=WM_MOUSEWHEEL .*flags=0x1 / { if (start) via = "injected"; next }
    / msg=WM_MOUSEWHEEL / && start { print us - start, via; start = 0 }' |
    sort -n | awk -v label="$label" '
    { d[++n] = $1; ways[$2]++ }
    END {
      if (n == 0) { print label ": no notches"; exit 1 }
      printf "%-9s notches %d  median %.2f ms  quartiles %.2f / %.2f ms  min %.2f  max %.2f ms  (came posted %d, injected %d)\n",
        label, n, d[int((n + 1) / 2)] / 1000, d[int((n + 3) / 4)] / 1000, d[int((3 * n + 1) / 4)] / 1000,
        d[1] / 1000, d[n] / 1000, ways["posted"], ways["injected"]
    }'
  e2e_stop_pid "$PROBE_PID"
  e2e_stop_pid "$MOVALY" 5000
}

measure posted 1 owncursor
measure injected 0 plain
