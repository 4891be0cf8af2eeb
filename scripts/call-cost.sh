#!/usr/bin/env bash
# What each call a cursor overlay makes on an update costs under Wine on
# Xvfb, printed, asserting nothing: the probe repeats one call N times in a
# process of its own; each row is the CPU of that process plus the
# wineserver per call (ms), the wall time per call, and, with
# CALL_COST_TRACE=1, the wineserver requests per call by name. Rows:
# move-lines (two one-pixel top-most layered windows moved, as the cross
# lines are on an update that changes both), capture-lines (their two
# strips read from the screen, inverted), paint-lines (both drawn through
# their window's device context), cursor-pos (GetCursorPos), cursor-info
# (GetCursorInfo), z-order (GetWindow), none (the loop alone).
#   scripts/call-cost.sh [N]   (calls per row, default 1000; uses or starts
#                               the e2e session; needs the win64 probe)
set -euo pipefail
N=${1:-1000}
OPS=(none move-lines capture-lines paint-lines cursor-pos cursor-info z-order)

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../tests/e2e/lib.sh"
e2e_use_or_start_session
e2e_scenario_init call_cost
e2e_on_cleanup e2e_stop_own_session
WS=$(e2e_wineserver_pid)
[ -n "$WS" ] || e2e_fail "no wineserver in the session"

# run OP: "cpu_ms wall_ms" per call.
run() {
  local out="$E2E_RUN/$1.out" pid p0 w0 p1 w1 wall
  : >"$out"
  timeout 300 wine "$PROBE_EXE" call-cost "$1" "$N" </dev/null >"$out" 2>&1 &
  pid=$!
  e2e_poll 60000 grep -q '^ready' "$out" || e2e_fail "$1: the probe did not come up: $(cat "$out")"
  sleep 0.3
  p0=$(e2e_cpu_ticks "$pid") w0=$(e2e_cpu_ticks "$WS")
  e2e_poll 240000 grep -q '^done' "$out" || e2e_fail "$1: the calls did not end: $(cat "$out")"
  p1=$(e2e_cpu_ticks "$pid") w1=$(e2e_cpu_ticks "$WS")
  wait "$pid" || e2e_fail "$1: the probe failed: $(cat "$out")"
  wall=$(sed -nE 's/^done .*wall_ms_per_call=([0-9.]+).*/\1/p' "$out")
  awk -v t=$((p1 - p0 + w1 - w0)) -v hz="$(getconf CLK_TCK)" -v n="$N" -v w="$wall" \
    'BEGIN { printf "%.3f %.3f\n", t * 1000 / hz / n, w }'
}

TRACE=${CALL_COST_TRACE:-0}
WS_LOG="$MOVALY_SESSION_DIR/logs/wineserver.log"
[ "$TRACE" != 1 ] || [ "$E2E_OWN_SESSION" = 1 ] || e2e_on_cleanup "bash '$E2E_LIB_DIR/session.sh' stop"
# requests OP: the requests per call by name, from a traced run (tracing
# slows everything: these runs give no time).
requests() {
  local start
  start=$(stat -c %s "$WS_LOG")
  WINEDEBUG=+server timeout 300 wine "$PROBE_EXE" call-cost "$1" 200 </dev/null >/dev/null 2>&1 || true
  dd if="$WS_LOG" bs=1M iflag=skip_bytes skip="$start" 2>/dev/null |
    awk -v op="cost_$1" '
      index($0, "add_atom( name=L\"" op "\"") { th = substr($0, 1, 4); on = 1; next }
      on && substr($0, 1, 4) == th && index($0, "add_atom( name=L\"cost_end\"") { exit }
      on && substr($0, 1, 4) == th && $0 ~ /^[0-9a-f][0-9a-f][0-9a-f][0-9a-f]: [a-z_]+\( / {
        name = substr($2, 1, index($2, "(") - 1); if (name == "delete_atom") next; n[name]++; all++ }
      END { printf "%.1f", all / 200; for (k in n) if (n[k] / 200 >= 0.05) printf " %s=%.2f", k, n[k] / 200; print "" }'
}

echo "$N calls per row; CPU of the process + wineserver; load:$(uptime | sed 's/.*load average://')"
printf '%-14s %12s %12s   %s\n' call "cpu ms/call" "wall ms/call" "requests/call"
for op in "${OPS[@]}"; do
  read -r cpu wall < <(run "$op")
  req=-
  [ "$TRACE" != 1 ] || req=$(requests "$op")
  printf '%-14s %12s %12s   %s\n' "$op" "$cpu" "$wall" "$req"
done
