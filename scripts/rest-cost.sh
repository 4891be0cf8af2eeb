#!/usr/bin/env bash
# What Movaly costs while nobody touches anything, under Wine on Xvfb,
# printed, asserting nothing. Each row leaves one program alone for REST
# seconds (default 20) with the probe's plain window in front and the pointer
# still over it, and counts over that time:
#   wake-ups/s  the voluntary and involuntary context switches of all of the
#               process's threads (/proc/PID/task/*/status), per second;
#   ticks       CPU ticks (1/100 s) of the process and of the wineserver.
# Rows: the floor, a process holding only an empty low-level mouse hook;
# Movaly with default settings; Movaly with everything on (big cursor
# magnified x2, cross line on the CapsLock lamp, caret highlight, IME marks);
# the same with a caret in front (the probe's edit field focused: the caret
# tracker then looks ten times a second, as it must). The busiest threads of
# each Movaly row are listed. Then the first wheel notch after a wheel-mode
# move (scripts/latency.sh, the injected way).
# Targets (printed): default at most 1 wake-up/s, everything on at most 5;
# process + wineserver ticks at most 1.5 x the floor's + 5.
#   scripts/rest-cost.sh [REST]   (uses or starts the e2e session)
# REST_COST_ROWS picks rows (empty default all all-caret);
# REST_COST_BASE_EXE=old/Movaly.exe runs each Movaly row (and the latency)
# also with that build, as "before", alternating with this one;
# REST_COST_NOTCHES sets the latency's moves (default 30; 0 leaves it out).
# Build first: cmake --build --preset win64 --target Movaly probe
set -euo pipefail
REST=${1:-20}
ROWS=(${REST_COST_ROWS:-empty default all all-caret})
NOTCHES=${REST_COST_NOTCHES:-30}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../tests/e2e/lib.sh"
e2e_use_or_start_session
. "$here/../tests/e2e/lamp_lib.sh"
e2e_scenario_init rest_cost
e2e_on_cleanup lamps_off
e2e_on_cleanup e2e_stop_own_session

ini_of() {
  case "$1" in
    default) printf '[Common]\nTrayLeftClick=2\n' ;;
    all | all-caret) printf '[BigCursor]\nStartUp=1\nRatio=2\n[CursorControl]\nCrossLine=2\n[Ime]\nCaret=1\nCaretNon=1\nMark=1\n' ;;
  esac
}
wants_lamp() { [ "$1" = all ] || [ "$1" = all-caret ]; }
window_of() { if [ "$1" = all-caret ]; then echo edit; else echo plain; fi; }

e2e_start_probe_window plain edit --hook-keys
e2e_focus_probe plain
set_lamp 2 0
WS=$(e2e_wineserver_pid)
[ -n "$WS" ] || e2e_fail "no wineserver in the session"

# switches PID: "TID:COUNT" for each thread, and the total last.
switches() {
  local total=0 f tid v n
  for f in /proc/"$1"/task/*/status; do
    tid=${f#/proc/"$1"/task/}
    tid=${tid%/status}
    n=0
    while read -r k v; do
      case "$k" in voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) n=$((n + v)) ;; esac
    done <"$f" 2>/dev/null || true
    total=$((total + n))
    echo "$tid:$n"
  done
  echo "total:$total"
}

# rest PID KEY: leaves everything alone for REST s; sets WAKES[KEY],
# TICKS[KEY] and BUSY[KEY] (the busiest threads, wake-ups/s each).
declare -A WAKES TICKS BUSY
rest() {
  local pid=$1 key=$2 before after p0 w0 p1 w1
  before=$(switches "$pid")
  p0=$(e2e_cpu_ticks "$pid") w0=$(e2e_cpu_ticks "$WS")
  sleep "$REST"
  after=$(switches "$pid")
  p1=$(e2e_cpu_ticks "$pid") w1=$(e2e_cpu_ticks "$WS")
  TICKS[$key]="$((p1 - p0)) $((w1 - w0))"
  read -r WAKES[$key] BUSY[$key] < <(awk -v rest="$REST" -v pid="$pid" '
    NR == FNR { split($0, kv, ":"); was[kv[1]] = kv[2]; next }
    { split($0, kv, ":"); d = kv[2] - was[kv[1]]; if (kv[1] == "total") total = d; else if (d > 0) per[kv[1]] = d }
    END {
      n = 0
      for (t in per) order[++n] = t
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (per[order[j]] > per[order[i]]) { x = order[i]; order[i] = order[j]; order[j] = x }
      line = ""
      for (i = 1; i <= n && i <= 5; i++) {
        comm = ""
        f = "/proc/" pid "/task/" order[i] "/comm"
        if ((getline comm < f) <= 0) comm = "?"
        close(f)
        line = line sprintf("%s(%s)=%.1f,", order[i], comm, per[order[i]] / rest)
      }
      printf "%.2f %s\n", total / rest, (line == "" ? "-" : line)
    }' <(echo "$before") <(echo "$after"))
}

CURRENT_EXE=$MOVALY_EXE
BUILDS=(now)
[ -z "${REST_COST_BASE_EXE:-}" ] || BUILDS=(before now)
exe_of() { if [ "$1" = before ]; then echo "$REST_COST_BASE_EXE"; else echo "$CURRENT_EXE"; fi; }
# Clicks into the probe's edit field and waits for its caret.
focus_field() {
  local line X Y W H before
  line=$(grep -m1 'child=edit.field ' "$PROBE_LOG") || e2e_fail "no edit field in the probe log"
  [[ $line =~ rect=(-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+) ]] || e2e_fail "no rectangle: $line"
  read -r X Y W H <<<"${BASH_REMATCH[*]:1}"
  before=$(e2e_count 'win=edit.field caret=' "$PROBE_LOG")
  xdotool mousemove $((X + W / 2)) $((Y + H / 2))
  sleep 0.3
  xdotool click 1
  e2e_poll 5000 eval '[ "$(e2e_count "win=edit.field caret=" "$PROBE_LOG")" -gt '"$before"' ]' ||
    e2e_fail "the edit field did not take the focus"
}
park_pointer() {
  local wid X Y WIDTH HEIGHT SCREEN WINDOW
  wid=$(xdotool search --onlyvisible --name "^MovalyProbe plain\$" | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove $((X + WIDTH / 2 + 7)) $((Y + HEIGHT / 2 + 5))
}

for row in "${ROWS[@]}"; do
  if [ "$row" = empty ]; then
    e2e_note "$row"
    e2e_spawn HOOK_PID "$E2E_RUN/empty-hook.out" wine "$PROBE_EXE" empty-hook
    e2e_poll 30000 grep -q '^ready' "$E2E_RUN/empty-hook.out" || e2e_fail "the empty hook did not come up"
    e2e_focus_probe plain
    park_pointer
    sleep 2
    rest "$HOOK_PID" empty
    e2e_note "$row: ${WAKES[empty]}/s, ticks ${TICKS[empty]}"
    e2e_stop_pid "$HOOK_PID" 3000 || true
    continue
  fi
  for build in "${BUILDS[@]}"; do
    key="$row/$build"
    e2e_note "$key"
    MOVALY_EXE=$(exe_of "$build")
    e2e_install_movaly "$(ini_of "$row")"
    e2e_start_movaly MOVALY
    e2e_wait_movaly_up MOVALY
    # Wine's tray window may have taken the focus: the lamp key needs ours.
    e2e_focus_probe plain
    ! wants_lamp "$row" || set_lamp 2 1
    [ "$row" != all-caret ] || focus_field
    park_pointer
    sleep 3 # the cursor set and the pictures are built on workers
    rest "$MOVALY" "$key"
    e2e_note "$key: ${WAKES[$key]}/s, ticks ${TICKS[$key]}, busiest ${BUSY[$key]}"
    e2e_probe post TMV_MainF 0x10 0 0 >/dev/null 2>&1 || true
    e2e_wait_exit "$MOVALY" 15000 || e2e_stop_pid "$MOVALY" 2000 || true
    if wants_lamp "$row"; then
      e2e_focus_probe plain
      set_lamp 2 0
    fi
  done
done
MOVALY_EXE=$CURRENT_EXE

declare -A NOTCH
if [ "$NOTCHES" -gt 0 ]; then
  e2e_stop_pid "$PROBE_PID" 3000 || true
  for build in "${BUILDS[@]}"; do
    e2e_note "first notch after a move: $build"
    NOTCH[$build]=$(MOVALY_EXE=$(exe_of "$build") bash "$here/latency.sh" "$NOTCHES" 2>"$E2E_RUN/latency-$build.err" |
      grep '^injected' || echo "injected: no figure (see $E2E_RUN/latency-$build.err)")
  done
fi

echo "At rest for $REST s; CPU ticks ($(getconf CLK_TCK)/s) of the process and the wineserver; load:$(uptime | sed 's/.*load average://')"
read -r fp fw <<<"${TICKS[empty]:-0 0}"
floor=$((fp + fw))
printf '%-42s %10s %7s %7s %7s %8s   %s\n' "set-up" "wake-ups/s" "target" "ticks" "(+ws)" "target" "busiest threads (wake-ups/s)"
for row in "${ROWS[@]}"; do
  case "$row" in
    empty) label="empty hook only" wt=- ;;
    default) label="Movaly, default settings" wt=1 ;;
    all) label="Movaly, everything on" wt=5 ;;
    all-caret) label="Movaly, everything on, caret in front" wt=- ;;
  esac
  keys=("$row")
  [ "$row" = empty ] || keys=("${BUILDS[@]/#/$row/}")
  for key in "${keys[@]}"; do
    suffix=
    [ ${#BUILDS[@]} = 1 ] || [ "$row" = empty ] || suffix=" (${key#*/})"
    read -r p w <<<"${TICKS[$key]:-0 0}"
    tt=-
    [ "$row" = empty ] || tt=$(awk -v f="$floor" 'BEGIN { printf "%.1f", 1.5 * f + 5 }')
    printf '%-42s %10s %7s %7d %7s %8s   %s\n' "$label$suffix" "${WAKES[$key]:--}" "$wt" $((p + w)) "($w)" "$tt" \
      "${BUSY[$key]:--}"
  done
done
if [ "$NOTCHES" -gt 0 ]; then
  echo "first wheel notch after a wheel-mode move (target within 2 ms):"
  for build in "${BUILDS[@]}"; do echo "  $build: ${NOTCH[$build]}"; done
fi
