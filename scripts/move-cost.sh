#!/usr/bin/env bash
# What a moving pointer costs with Movaly running, under Wine on Xvfb,
# printed, asserting nothing. xdotool sends a stream of 1,500 plain pointer
# moves (4 ms apart, a figure of eight) over the probe's plain window; each
# row is the CPU ticks (1/100 s) of one process plus the wineserver over the
# stream, beside the floor taken in the same run: a process holding only an
# empty low-level mouse hook. Rows: the empty hook; Movaly with every option
# off; the big cursor magnified x4; the big cursor with a 256x256 picture; the
# cross line (CapsLock lamp); the IME caret rectangle; all of them together.
# For the big cursor and the cross line a second stream, watched by the
# probe every millisecond, gives the lag from a pointer move to the window's
# new place (median and 99th percentile, in tracker intervals of 10 ms), and
# a third, of single moves 0.3 s apart, the lag of the first update after
# rest (median and 99th percentile, in ms; target within 2 ms). The
# watcher's own polling loads the wineserver, so it never runs during a
# CPU stream. Targets (printed): every option off at most 1.2x the floor, one
# overlay at most 2x, all together at most 2.5x, lag p99 at most 1 interval.
#   scripts/move-cost.sh [ROUNDS]   (default 1; with more, each row's median;
#                                    uses or starts the e2e session)
# MOVE_COST_ROWS picks rows (empty off big-x4 big-256 cross ime all);
# MOVE_COST_BASE_EXE=old/Movaly.exe runs each row also with that build,
# alternating, as "before"; MOVE_COST_TRACE=1 adds the requests each move
# costs Movaly in the wineserver, by name (below).
# Build first: cmake --build --preset win64 --target Movaly probe
set -euo pipefail
ROUNDS=${1:-1}
MOVES=1500
INTERVAL_MS=10
ROWS=(${MOVE_COST_ROWS:-empty off big-x4 big-256 cross ime all})

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../tests/e2e/lib.sh"
e2e_use_or_start_session
. "$here/../tests/e2e/lamp_lib.sh"
e2e_scenario_init move_cost
e2e_on_cleanup lamps_off
e2e_on_cleanup e2e_stop_own_session

convert -size 256x256 xc:none -fill '#3070f0' -stroke black -draw 'polygon 0,0 0,220 60,170 110,250 150,230 100,150 170,150' \
  "$E2E_RUN/big256.png"
PIC=$(winepath -w "$E2E_RUN/big256.png" 2>/dev/null)

ini_of() {
  local big=$'[BigCursor]\nStartUp=1\nRatio=2\n' cross=$'[CursorControl]\nCrossLine=2\n'
  local ime=$'[Ime]\nCaret=1\nCaretNon=1\n'
  case "$1" in
    off) printf '[Common]\nTrayLeftClick=2\n' ;;
    big-x4) printf '%s' "$big" ;;
    big-256) printf '[BigCursor]\nStartUp=1\nImageFile=%s\n' "$PIC" ;;
    cross) printf '%s' "$cross" ;;
    ime) printf '%s' "$ime" ;;
    all) printf '%s%s%s' "$big" "$cross" "$ime" ;;
  esac
}
wants_lamp() { [ "$1" = cross ] || [ "$1" = all ]; }
has_lag() { [ "$1" = big-x4 ] || [ "$1" = big-256 ] || [ "$1" = cross ] || [ "$1" = all ]; }

e2e_start_probe_window plain --hook-keys
e2e_focus_probe plain
set_lamp 2 0
WS=$(e2e_wineserver_pid)
[ -n "$WS" ] || e2e_fail "no wineserver in the session"

stream() {
  local words
  mapfile -t words < <(e2e_figure_eight "$MOVES")
  xdotool mousemove 640 512 sleep 0.3
  xdotool "${words[@]}"
  sleep 0.3 # the last moves' updates
}

# cpu PID: ticks of PID plus the wineserver over one stream.
cpu() {
  local p0 w0 p1 w1
  p0=$(e2e_cpu_ticks "$1") w0=$(e2e_cpu_ticks "$WS")
  stream
  p1=$(e2e_cpu_ticks "$1") w1=$(e2e_cpu_ticks "$WS")
  echo $((p1 - p0 + w1 - w0))
}

# rest_stream: 25 single moves, each after 0.3 s at rest.
rest_stream() {
  local words=() k
  for ((k = 0; k < 25; k++)); do words+=(mousemove $((600 + (k % 5) * 23)) $((480 + (k % 7) * 17)) sleep 0.3); done
  xdotool mousemove 640 512 sleep 0.3
  xdotool "${words[@]}"
  sleep 0.3
}

# lag [STREAM]: the probe's watcher over a second stream (default the
# figure of eight); prints its lines.
lag() {
  local out="$E2E_RUN/follow.out" pid
  : >"$out"
  timeout 120 wine "$PROBE_EXE" follow 9500 </dev/null >"$out" 2>&1 &
  pid=$!
  e2e_poll 30000 grep -q '^ready' "$out" || e2e_fail "the watcher did not come up: $(cat "$out")"
  "${1:-stream}"
  wait "$pid" || e2e_fail "the watcher failed: $(cat "$out")"
  grep '^follow ' "$out" || true
}

# With MOVE_COST_TRACE=1, one more stream per Movaly row with the wineserver
# tracing Movaly's requests (WINEDEBUG=+server writes them to the session's
# wineserver log): the requests per pointer move, by name, show where the
# calls go. Tracing slows everything down: these streams give no CPU figure.
# The wineserver keeps tracing every process once one asked for it: the
# session is stopped at the end, so no later run pays for the trace.
TRACE=${MOVE_COST_TRACE:-0}
[ "$TRACE" != 1 ] || [ "$E2E_OWN_SESSION" = 1 ] || e2e_on_cleanup "bash '$E2E_LIB_DIR/session.sh' stop"
WS_LOG="$MOVALY_SESSION_DIR/logs/wineserver.log"
trace_row() {
  local row=$1 build=$2 start from to
  e2e_install_movaly "$(ini_of "$row")"
  start=$(stat -c %s "$WS_LOG")
  e2e_spawn MOVALY "$E2E_RUN/movaly-trace-$row-$build.out" env WINEDEBUG=+server wine "$E2E_APP/Movaly.exe"
  e2e_wait_movaly_up MOVALY
  e2e_focus_probe plain
  ! wants_lamp "$row" || set_lamp 2 1
  sleep 2
  from=$(stat -c %s "$WS_LOG")
  stream
  to=$(stat -c %s "$WS_LOG")
  e2e_probe post TMV_MainF 0x10 0 0 >/dev/null 2>&1 || true
  e2e_wait_exit "$MOVALY" 15000 || e2e_stop_pid "$MOVALY" 2000 || true
  if wants_lamp "$row"; then
    e2e_focus_probe plain
    set_lamp 2 0
  fi
  # From Movaly's start, to know its threads: each first thread reports its
  # process, each new_thread reply names a thread of the asking one's process,
  # and Movaly's process is the one that registers its main window's class.
  # Only requests after the stream began are counted.
  dd if="$WS_LOG" bs=1M iflag=skip_bytes,count_bytes skip="$start" count="$((to - start))" 2>/dev/null |
    awk -v row="$row ($build)" -v moves="$MOVES" -v skip="$((from - start))" '
      { pos += length($0) + 1; th = substr($0, 1, 4) }
      /init_first_thread\(\) = 0 \{ pid=/ { match($0, /pid=[0-9a-f]+/); proc[th] = substr($0, RSTART + 4, RLENGTH - 4) }
      !pid && /create_class\(.*name=L"TMV_MainF"/ { pid = proc[th] }
      /new_thread\(\) = 0 \{ tid=/ { match($0, /tid=[0-9a-f]+/); proc[substr($0, RSTART + 4, RLENGTH - 4)] = proc[th] }
      pos > skip && proc[th] == pid && pid && $0 ~ /^[0-9a-f][0-9a-f][0-9a-f][0-9a-f]: [a-z_]+\( / {
        name = substr($2, 1, index($2, "(") - 1); n[name]++; t[th]++; all++
      }
      END {
        printf "requests per move, %s: %.1f (", row, all / moves
        for (k in t) if (t[k] / moves >= 0.05) printf " thread %s %.1f", k, t[k] / moves
        printf " )\n"
        for (k in n) if (n[k] / moves >= 0.05) printf "  %-32s %6.2f\n", k, n[k] / moves
      }' | {
      IFS= read -r head
      echo "$head"
      sort -k2 -nr
    }
}

declare -A TICKS LAG REST
# With MOVE_COST_BASE_EXE, every Movaly row runs also with that build (as
# "before"), alternating with this one, so both meet the same load.
CURRENT_EXE=$MOVALY_EXE
BUILDS=(now)
[ -z "${MOVE_COST_BASE_EXE:-}" ] || BUILDS=(before now)
exe_of() { if [ "$1" = before ]; then echo "$MOVE_COST_BASE_EXE"; else echo "$CURRENT_EXE"; fi; }
for ((round = 1; round <= ROUNDS; round++)); do
  for row in "${ROWS[@]}"; do
    if [ "$row" = empty ]; then
      e2e_note "round $round: $row"
      e2e_spawn HOOK_PID "$E2E_RUN/empty-hook.out" wine "$PROBE_EXE" empty-hook
      e2e_poll 30000 grep -q '^ready' "$E2E_RUN/empty-hook.out" || e2e_fail "the empty hook did not come up"
      sleep 1
      TICKS[$row]+="$(cpu "$HOOK_PID") "
      e2e_note "$row: ticks ${TICKS[$row]}"
      e2e_stop_pid "$HOOK_PID" 3000 || true
      continue
    fi
    for build in "${BUILDS[@]}"; do
      key="$row/$build"
      e2e_note "round $round: $key"
      MOVALY_EXE=$(exe_of "$build")
      e2e_install_movaly "$(ini_of "$row")"
      e2e_start_movaly MOVALY
      e2e_wait_movaly_up MOVALY
      # Wine's tray window may have taken the focus: the lamp key needs ours.
      # The click also brings the pointer over the probe before the big
      # cursor's first set is in; a row without a lamp goes on without it.
      if wants_lamp "$row"; then
        e2e_focus_probe plain
        set_lamp 2 1
      else
        (e2e_focus_probe plain) || e2e_note "$key: the probe did not take the focus; going on"
      fi
      sleep 3 # the cursor set and the pictures are built on workers
      TICKS[$key]+="$(cpu "$MOVALY") "
      if has_lag "$row" && [ "$round" = 1 ]; then
        LAG[$key]=$(lag)
        REST[$key]=$(lag rest_stream)
      fi
      e2e_note "$key: ticks ${TICKS[$key]}${LAG[$key]:+; $(tr '\n' ' ' <<<"${LAG[$key]}")}"
      e2e_probe post TMV_MainF 0x10 0 0 >/dev/null 2>&1 || true
      e2e_wait_exit "$MOVALY" 15000 || e2e_stop_pid "$MOVALY" 2000 || true
      if wants_lamp "$row"; then
        e2e_focus_probe plain
        set_lamp 2 0
      fi
    done
  done
done
MOVALY_EXE=$CURRENT_EXE

if [ "$TRACE" = 1 ]; then
  for row in "${ROWS[@]}"; do
    [ "$row" != empty ] || continue
    for build in "${BUILDS[@]}"; do
      MOVALY_EXE=$(exe_of "$build")
      trace_row "$row" "$build" >"$E2E_RUN/trace-$row-$build.txt"
    done
  done
  MOVALY_EXE=$CURRENT_EXE
fi

median() { tr ' ' '\n' | { grep . || true; } | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
floor=$(median <<<"${TICKS[empty]:-}")
# lag_of ROW KIND: "median p99" in intervals, or "- -".
lag_of() {
  local line
  line=$(grep "^follow $2 " <<<"${LAG[$1]:-}") || {
    echo "- -"
    return
  }
  awk -v i=$INTERVAL_MS '{ for (f = 1; f <= NF; f++) { split($f, kv, "="); v[kv[1]] = kv[2] } }
    END { if (v["matched"] > 0) printf "%.2f %.2f\n", v["median_ms"] / i, v["p99_ms"] / i; else print "- -" }' <<<"$line"
}
target_of() {
  case "$1" in empty) echo - ;; off) echo 1.2 ;; all) echo 2.5 ;; *) echo 2.0 ;; esac
}

echo "$MOVES moves over ${ROUNDS} round(s); CPU ticks of the process + wineserver ($(getconf CLK_TCK)/s); load:$(uptime | sed 's/.*load average://')"
printf '%-43s %7s %7s %7s   %-17s %-17s\n' "set-up" "ticks" "ratio" "target" "big cursor lag" "cross line lag"
printf '%-43s %7s %7s %7s   %-17s %-17s\n' "" "" "" "" "median/p99 (int.)" "median/p99 (int.)"
for row in "${ROWS[@]}"; do
  case "$row" in
    empty) label="empty hook only" ;; off) label="Movaly, every option off" ;;
    big-x4) label="Movaly, big cursor magnified x4" ;; big-256) label="Movaly, big cursor 256x256 picture" ;;
    cross) label="Movaly, cross line" ;; ime) label="Movaly, IME caret" ;; all) label="Movaly, all together" ;;
  esac
  keys=("$row")
  [ "$row" = empty ] || keys=("${BUILDS[@]/#/$row/}")
  for key in "${keys[@]}"; do
    t=$(median <<<"${TICKS[$key]:-}")
    read -r bm bp < <(lag_of "$key" bigcursor)
    read -r cm cp < <(lag_of "$key" crossline)
    suffix=
    [ ${#BUILDS[@]} = 1 ] || [ "$row" = empty ] || suffix=" (${key#*/})"
    awk -v l="$label$suffix" -v t="$t" -v f="$floor" -v g="$(target_of "$row")" -v b="$bm/$bp" -v c="$cm/$cp" \
      'BEGIN { printf "%-43s %7d %6.2fx %7s   %-17s %-17s\n", l, t, (f > 0 ? t / f : 0), g, b, c }'
  done
done
[ "$ROUNDS" = 1 ] || echo "ticks per round: $(for k in "${!TICKS[@]}"; do printf '%s=[%s] ' "$k" "${TICKS[$k]% }"; done)"
for key in "${!LAG[@]}"; do sed "s|^|lag $key: |" <<<"${LAG[$key]}"; done
for key in "${!REST[@]}"; do sed "s|^|first update after rest (ms) $key: |" <<<"${REST[$key]}"; done
if [ "$TRACE" = 1 ]; then
  for row in "${ROWS[@]}"; do [ "$row" = empty ] || cat "$E2E_RUN"/trace-"$row"-*.txt; done
fi
