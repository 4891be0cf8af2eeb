#!/usr/bin/env bash
# What the IME caret tracker costs under Wine, printed, asserting nothing:
# with the probe's edit field focused and its caret still, Movaly runs for
# SECONDS (default 10) in three set-ups: the tracker idle (Caret=0, Mark=0),
# only the marks asked for (Mark=1: the queries run, nothing is drawn), and
# the caret rectangle on (Caret=1, CaretNon=1). For each: the X window
# changes seen on the display (map, unmap, configure; only the blink phases
# should cause them), and the CPU time of Movaly.exe and of the wineserver
# from /proc, with the tracker thread's own share (it names itself
# "MovalyImeCaret"). A run of the probe alone gives the floor.
#   scripts/ime-caret-bench.sh [SECONDS]   (uses or starts the e2e session)
# Build first: cmake --build --preset win64 --target Movaly probe
set -euo pipefail
SECONDS_RUN=${1:-10}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../tests/e2e/lib.sh"
MOVALY_EXE=$MOVALY_WIN_BUILD_DIR/Movaly.exe
PROBE_EXE=$MOVALY_WIN_BUILD_DIR/probe.exe
for f in "$MOVALY_EXE" "$PROBE_EXE"; do
  [ -f "$f" ] || e2e_fail "missing $f: cmake --build --preset win64 --target Movaly probe"
done

e2e_use_or_start_session
# shellcheck source=/dev/null
. "$MOVALY_SESSION_DIR/env.sh"

pids=()
finish() {
  local rc=$? pid
  trap - EXIT
  for pid in "${pids[@]}"; do e2e_stop_pid "$pid" 3000 || echo "warning: $pid would not stop" >&2; done
  e2e_stop_own_session
  exit $rc
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

for pid in $(e2e_session_processes "$WINEPREFIX" "$XAUTHORITY" Movaly.exe); do
  e2e_stop_pid "$pid" 2000 || e2e_fail "cannot stop leftover Movaly.exe ($pid)"
done

run="$MOVALY_SESSION_DIR/runs/ime-caret-bench"
rm -rf "$run"
mkdir -p "$run/app"
cp "$MOVALY_EXE" "$run/app/Movaly.exe"
cp "$PROBE_EXE" "$run/probe.exe"
cd "$run"

ticks() { e2e_cpu_ticks "$1"; }
hz=$(getconf CLK_TCK)

# The probe with its edit field, focused once for all runs.
: >probe.log
wine ./probe.exe window "$run/probe.log" edit </dev/null >probe.out 2>&1 &
probe_pid=$!
pids+=("$probe_pid")
e2e_poll 30000 grep -q '^t=[0-9]* ready ' probe.log || e2e_fail "the probe did not come up"
line=$(grep -m1 'child=edit.field ' probe.log)
[[ $line =~ rect=(-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+) ]] || e2e_fail "no edit field: $line"
FX=${BASH_REMATCH[1]} FY=${BASH_REMATCH[2]} FW=${BASH_REMATCH[3]} FH=${BASH_REMATCH[4]}
sleep 1
xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2)) click 1
e2e_poll 5000 grep -q 'win=edit.field caret=' probe.log || e2e_fail "the edit field did not take the focus"
# The pointer off the field, so nothing but the caret could change.
xdotool mousemove $((FX + FW / 2)) $((FY + FH + 200))
ws=$(e2e_wineserver_pid)

# The tracker's own thread in Movaly (it names itself); empty before it runs.
tracker_tid() {
  local t
  for t in /proc/"$1"/task/*; do
    [ "$(cat "$t/comm" 2>/dev/null)" = MovalyImeCaret ] && echo "$1/task/${t##*/}" && return
  done
}

# measure LABEL [PID]: X window changes and CPU over the run, as one line.
measure() {
  local label=$1 mpid=${2:-} tid= m0 t0 w0 m1 t1 w1 xpid shown resized
  [ -z "$mpid" ] || tid=$(tracker_tid "$mpid")
  xev -root -event substructure </dev/null >"xev-$label.log" 2>&1 &
  xpid=$!
  sleep 0.5
  m0=$(ticks "$mpid") t0=$(ticks "$tid") w0=$(ticks "$ws")
  sleep "$SECONDS_RUN"
  m1=$(ticks "$mpid") t1=$(ticks "$tid") w1=$(ticks "$ws")
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  shown=$(grep -cE '^(MapNotify|UnmapNotify)' "xev-$label.log" || true)
  resized=$(grep -c '^ConfigureNotify' "xev-$label.log" || true)
  awk -v l="$label" -v a="$shown" -v c="$resized" -v m=$((m1 - m0)) -v t=$((t1 - t0)) -v w=$((w1 - w0)) \
    -v hz="$hz" -v s="$SECONDS_RUN" -v tr="${tid:+1}" \
    'BEGIN { printf "%-30s %9d %9d %8.2f %8s %11.2f\n", l, a, c, 100 * m / hz / s,
             tr ? sprintf("%.2f", 100 * t / hz / s) : "-", 100 * w / hz / s }'
}

echo "${SECONDS_RUN} s with a still caret; CPU in % of one core"
printf '%-30s %9s %9s %8s %8s %11s\n' "set-up" "map/unmap" "configure" "Movaly" "tracker" "wineserver"
measure "floor: probe alone"
for setup in "tracker idle|Caret=0 Mark=0" "marks only|Caret=0 Mark=1" "rectangle on|Caret=1 Mark=0"; do
  label=${setup%%|*}
  read -r caret mark <<<"${setup#*|}"
  printf '[Ime]\r\n%s\r\nCaretNon=1\r\n%s\r\n' "$caret" "$mark" >app/Movaly.ini
  wine "$run/app/Movaly.exe" </dev/null >"movaly-$label.out" 2>&1 &
  mpid=$!
  pids+=("$mpid")
  timeout 60 wine ./probe.exe wait-window --class TMV_MainF --timeout 30000 </dev/null >/dev/null 2>&1 ||
    e2e_fail "Movaly did not start"
  # Wine's tray window may have taken the focus: back to the field.
  xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2)) click 1 mousemove $((FX + FW / 2)) $((FY + FH + 200))
  sleep 2
  measure "$label ($caret $mark)" "$mpid"
  timeout 20 wine ./probe.exe post TMV_MainF 0x10 0 0 </dev/null >/dev/null 2>&1 || true
  e2e_poll 10000 eval '! e2e_alive '"$mpid" || e2e_stop_pid "$mpid" 3000 || true
done
echo "A 500 ms blink time turns the rectangle's phase twice a second: about $((2 * SECONDS_RUN)) maps and unmaps,"
echo "each with one resize (the hidden window takes its 4x12 placeholder size)."
