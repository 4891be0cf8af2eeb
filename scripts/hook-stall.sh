#!/usr/bin/env bash
# How long the whole desktop's pointer waits for Movaly during each of its
# heavier operations, under Wine on Xvfb. xdotool moves the pointer about
# 100 times a second over the probe's window; the probe's low-level mouse
# hook, installed before Movaly's and therefore called after it (a later
# hook runs earlier), stamps every move as it gets through. Each row is the
# longest gap between two moves while the operation runs, beside the same
# stream with no Movaly running in the same run, first on the machine as it
# is, then with two busy processes loading both cores. Target (printed,
# never asserted): at most 50 ms above the stream's own gap, for every row.
#   scripts/hook-stall.sh [ROW...]   (default: every row; uses or starts the
#                                     e2e session; needs the win64 build)
# HOOK_STALL_LOADS picks the loads ("none two-busy").
# Rows: idle cp-magnified cp-pictures pick-set gif-status def-load def-save
#       settings-open save.   HOOK_STALL_SECONDS sets the stream's least
#       length (5); with an operation it runs until a second after its end.
set -euo pipefail
STREAM_S=${HOOK_STALL_SECONDS:-5}
STREAM_MAX_S=$((STREAM_S > 120 ? STREAM_S : 120))
ALL_ROWS=(idle cp-magnified cp-pictures pick-set gif-status def-load def-save settings-open save)
ROWS=("$@")
[ ${#ROWS[@]} -gt 0 ] || ROWS=("${ALL_ROWS[@]}")

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../tests/e2e/lib.sh"
e2e_use_or_start_session
. "$here/../tests/e2e/settings_lib.sh"
. "$here/../tests/e2e/wheel_lib.sh"
e2e_scenario_init hook_stall
e2e_on_cleanup e2e_stop_own_session

KEY='HKCU\Control Panel\Mouse'
SCRATCH=MovalyHookStall
e2e_on_cleanup "timeout 60 wine reg delete '$KEY' /v $SCRATCH /f </dev/null >/dev/null 2>&1 || true"
BUSY_PIDS=()
stop_busy() {
  local pid
  for pid in "${BUSY_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  BUSY_PIDS=()
}
e2e_on_cleanup stop_busy

# --- Pictures and files the rows use -------------------------------------
pics="$E2E_RUN/pictures"
mkdir -p "$pics"
for set in A B; do
  for n in $(seq -w 1 14); do
    f="$pics/set$set.$n.255.255.png"
    [ -f "$f" ] || convert -size 512x512 "gradient:#$((10#$n % 10))0a0f0-#f0$((10#$n % 10))0a0" \
      -fill black -draw "circle 256,256 256,$((40 + 10#$n * 10))" "$f"
  done
done
SETA=$(winepath -w "$pics/setA.01.255.255.png" 2>/dev/null)
SETB=$(winepath -w "$pics/setB.01.255.255.png" 2>/dev/null)
# GIF mode: one animated GIF per reversal status.
for n in 1 2 3 4; do
  f="$pics/spin.$n.40.40.gif"
  [ -f "$f" ] || convert -delay 10 -size 160x160 xc:white -fill "#$((n * 2))0a0f0" \
    \( -clone 0 -draw 'circle 80,80 80,10' \) \( -clone 0 -draw 'rectangle 20,20 140,140' \) \
    \( -clone 0 -draw 'circle 80,80 80,40' \) -delete 0 -loop 0 "$f"
done
GIFSET=$(winepath -w "$pics/spin.1.40.40.gif" 2>/dev/null)
# A definition file of 10,000 entries, UTF-16 as the program writes them.
DEF="$E2E_RUN/apps10000.ini"
{
  printf '[AppList]\r\n'
  for ((i = 1; i <= 10000; i++)); do printf '%d=App %d\t0\tClass%d\t1\t0\r\n' "$i" "$i" "$i"; done
} | iconv -f UTF-8 -t UTF-16 >"$DEF"
DEF_W=$(winepath -w "$DEF" 2>/dev/null)
DEF_OUT_W=$(winepath -w "$E2E_RUN" 2>/dev/null)\\saved10000

# --- The probe: its window covers the stream, its hook stamps the moves ---
# Started afresh for every row, before Movaly: Wine was seen to stop calling
# a hook behind one that had kept it waiting for seconds.
PROBE_PID=
restart_probe() {
  [ -z "$PROBE_PID" ] || e2e_stop_pid "$PROBE_PID" 3000 || true
  e2e_start_probe_window plain --hook-mouse
  read -r CX CY < <(wheel_center plain)
}

# The stream: moves on a circle around the window's middle, 100 a second,
# then one move to a point of its own, so its end is known. It lasts
# STREAM_S seconds and, with an operation, until a second after its end:
# an operation that outlasted the stream would otherwise be measured as the
# stream's silence (the pointer still, no moves to stamp), not as a stall.
stream_start() {
  local words
  words=$(awk -v n=$((STREAM_MAX_S * 100)) -v cx="$CX" -v cy="$SY" 'BEGIN {
    for (i = 0; i < n; i++) printf "mousemove %d %d sleep 0.01 ", cx + 120 * cos(i / 15), cy + 90 * sin(i / 15) }')
  STREAM_T0=$(e2e_now_ms)
  # shellcheck disable=SC2086
  xdotool $words &
  STREAM_PID=$!
}
stream_stop() {
  local until=$((STREAM_T0 + STREAM_S * 1000)) now
  now=$(e2e_now_ms)
  [ "$now" -ge $((OP_END + 1000)) ] || sleep_ms $((OP_END + 1000 - now))
  now=$(e2e_now_ms)
  [ "$now" -ge "$until" ] || sleep_ms $((until - now))
  if kill -0 "$STREAM_PID" 2>/dev/null; then
    kill "$STREAM_PID" 2>/dev/null || true
  else
    STREAM_SHORT=1  # the operation outlasted even STREAM_MAX_S
  fi
  wait "$STREAM_PID" 2>/dev/null || true
  xdotool mousemove "$END_X" "$END_Y"
}
sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }

# longest_gap FROM_LINE: the longest gap (ms) between two physical moves the
# probe's hook stamped after line FROM_LINE of its log, from the stream's
# first move (a move Wine repeats as windows come and go before it would
# count xdotool's own start-up as a gap) up to its last move, their count,
# and the longest lag (ms): how much longer than
# the quickest move of the stream a move took from the X server's stamp to
# the probe's hook. Later moves to the same point (Wine repeats the
# position when windows come and go) are no part of the stream. On a
# crowded machine xdotool or Xvfb can starve: the gap grows with them, the
# lag only with what waits inside Wine (the hooks among it).
longest_gap() {
  tail -n +"$(($1 + 1))" "$PROBE_LOG" | grep -E 'hook=mouse msg=(WM_MOUSEMOVE|0x200) .* flags=0x0 ' |
    awk -v first="x=$((CX + 120)) y=$SY " '{ line[NR] = $0 } !at && index($0, first) { at = NR }
      END { for (i = at ? at : 1; i <= NR; i++) print line[i] }' |
    awk -v end="x=$END_X y=$END_Y " 'index($0, end) && !seen { seen = 1; print; next } !seen' |
    sed -E 's/.* time=([0-9]+) .*us=([0-9]+).*/\1 \2/' |
    awk 'NR > 1 && $2 - p > g { g = $2 - p }
      { p = $2; lag = $2 / 1000 - $1; if (NR == 1 || lag < lo) lo = lag; if (NR == 1 || lag > hi) hi = lag }
      END { printf "%.1f %d %.1f\n", g / 1000, NR, hi - lo }'
}

stream_arrived() { tail -n 5 "$PROBE_LOG" | grep -E "hook=mouse msg=(WM_MOUSEMOVE|0x200) x=$END_X y=$END_Y " >/dev/null; }

# One probe takes the steps of the settings window's operations from a
# pipe: a Wine process started for each step costs the machine a tenth of a
# second of CPU or more, and only the runs with Movaly take those steps.
# probe_do ARG... works as e2e_probe does, through it.
SERVE_PID= SERVE_W= SERVE_R=
serve_start() {
  rm -f "$E2E_RUN/serve.in" "$E2E_RUN/serve.out"
  mkfifo "$E2E_RUN/serve.in" "$E2E_RUN/serve.out"
  wine "$PROBE_EXE" serve <"$E2E_RUN/serve.in" >"$E2E_RUN/serve.out" 2>>"$E2E_RUN/serve.err" &
  SERVE_PID=$!
  exec {SERVE_W}>"$E2E_RUN/serve.in" {SERVE_R}<"$E2E_RUN/serve.out"
  probe_do cursor >/dev/null || e2e_fail "the serving probe does not answer"
}
serve_stop() {
  [ -n "$SERVE_PID" ] || return 0
  exec {SERVE_W}>&- {SERVE_R}<&-
  e2e_wait_exit "$SERVE_PID" 10000 || e2e_stop_pid "$SERVE_PID" 2000 || true
  SERVE_PID=
}
e2e_on_cleanup serve_stop
probe_do() {
  local line
  e2e_probe_args "$@"
  (IFS=$'\t'; printf '%s\n' "${E2E_PROBE_ARGS[*]}") >&"$SERVE_W"
  while IFS= read -r -t $((150 * ${E2E_WAIT_SCALE:-1})) line <&"$SERVE_R"; do
    case $line in "served rc="*) return "${line#served rc=}" ;; esac
    printf '%s\n' "$line"
  done
  e2e_fail "the serving probe stopped answering"
}

MOVALY=
stop_movaly() {
  [ -n "$MOVALY" ] || return 0
  e2e_probe post TMV_MainF 0x10 0 0 >/dev/null 2>&1 || true
  e2e_wait_exit "$MOVALY" 15000 || e2e_stop_pid "$MOVALY" 2000 || true
  MOVALY=
}

# --- Each row: the settings it starts with, what it prepares, what it does -
ini_of() {
  case "$1" in
    cp-magnified) printf '[Common]\nTrayLeftClick=2\n[BigCursor]\nStartUp=1\n' ;;
    cp-pictures | pick-set | save) printf '[Common]\nTrayLeftClick=2\n[BigCursor]\nStartUp=1\nImageFile=%s\n' "$SETA" ;;
    gif-status) printf '[Common]\nTrayLeftClick=2\n[CursorControl]\nReverse=1\nStartDot=40\nReturnDot=80\n[BigCursor]\nStartUp=1\nImageFile=%s\n' "$GIFSET" ;;
    *) printf '[Common]\nTrayLeftClick=2\n[Wheel]\nButton=3\n' ;;
  esac
}

open_settings() {
  probe_do post TMV_MainF 0x401 0 0x202 >/dev/null || e2e_fail "cannot click the tray icon"
  # Its page's controls have ids from 1000.
  probe_do wait-window --class TMV_SettingF --title "$SETTINGS_TITLE" --visible --child-from 1000 --timeout 30000 \
    >/dev/null || e2e_fail "the settings window did not open"
  sleep 1
}
# control_id CLASS TEXT [--part]: the id of the settings window's control
# whose text is TEXT (with --part: ends in TEXT; the probe escapes paths).
control_id() {
  settings_controls | awk -F'\t' -v cls="class=$1" -v text="$2" -v part="${3:-}" '$6 == cls &&
    ($7 == "text=" text || (part != "" && substr($7, length($7) - length(text) + 1) == text)) {
    if (!found) { print substr($3, 4); found = 1 } }'
}

# prepare ROW: with Movaly up, before the stream.
prepare() {
  case "$1" in
    pick-set | save)
      open_settings
      settings_page 4
      EDIT_ID=$(control_id Edit setA.01.255.255.png --part)
      [ -n "$EDIT_ID" ] || e2e_fail "no picture path edit on the big-cursor page"
      SAVE_ID=$(control_id Button 保存する)
      if [ "$1" = save ]; then
        # A change to save: the other set, loaded before the stream starts.
        probe_do send-control TMV_SettingF "$EDIT_ID" 0x000C 0 --text "$SETB" >/dev/null
        sleep 3
      fi
      ;;
    def-load | def-save | settings-open)
      [ "$1" = settings-open ] && return 0
      open_settings
      settings_page 2
      LOAD_ID=$(control_id Button 定義読込)
      DEF_SAVE_ID=$(control_id Button 定義保存)
      [ "$1" = def-save ] || return 0
      click "$LOAD_ID"
      answer_dialog "$DEF_W"
      settings_done
      sleep 1
      ;;
  esac
}

# answer_dialog PATH: types PATH into the open or save dialog that is
# coming up, with the keyboard only (the stream owns the pointer).
answer_dialog() {
  local wid
  probe_do wait-window --class '#32770' --visible --timeout 30000 >/dev/null || e2e_fail "no file dialog"
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^(Open|Save As|Save|開く|名前を付けて保存)$' | head -n 1) ||
    e2e_fail "the file dialog is not on the X display"
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  sleep 1
  xdotool type --delay 20 "$1"
  xdotool key Return
  # Keys lost under load leave a wrong path and the dialog's error box up,
  # which nobody would answer: say so and close both.
  if ! probe_do wait-window --class '#32770' --gone --timeout 20000 >/dev/null; then
    e2e_note "the file dialog is still up: $(probe_do windows | grep -F 'class=#32770' | tr '\n' ' ')"
    xdotool key Escape sleep 1 key Escape sleep 1 key Escape
  fi
}

# settings_done: waits until the settings window has stayed enabled for
# 300 ms (it is disabled while one of its file operations runs, and between
# a file dialog and its work it is enabled for one message only). One probe
# polls in its own process: a probe started every few milliseconds would
# load the machine during the stream.
settings_done() {
  probe_do wait-window --class TMV_SettingF --enabled --steady 300 --timeout 120000 >/dev/null ||
    e2e_note "the settings window stayed disabled"
}
# click ID: posts a click to the settings window's button, as a user's
# click arrives. A sent click would run wherever Movaly's main thread next
# takes a message sent from another process, even inside Wine's own wait
# while it hands an X input event on, which no user's click can do.
click() { probe_do send-control TMV_SettingF "$1" 0x00F5 0 0 --post >/dev/null || e2e_fail "cannot click button $1"; }

# operate ROW: during the stream, one second in; returns when it is done.
operate() {
  case "$1" in
    cp-magnified | cp-pictures)
      timeout 60 wine reg add "$KEY" /v "$SCRATCH" /t REG_SZ /d "$$-$(e2e_now_ms)" /f </dev/null >/dev/null 2>&1 ||
        e2e_fail "cannot write $KEY\\$SCRATCH"
      ;;
    settings-open) [ -z "$MOVALY" ] || open_settings ;;
    pick-set) [ -z "$MOVALY" ] || probe_do send-control TMV_SettingF "$EDIT_ID" 0x000C 0 --text "$SETB" >/dev/null ;;
    save)
      [ -n "$MOVALY" ] || return 0
      local ini=$E2E_APP/Movaly.ini before
      before=$(stat -c %Y.%s "$ini" 2>/dev/null || echo none)
      click "$SAVE_ID"
      settings_done
      # Looked at once: a shell polling the file would load the machine
      # during the stream, and only in the runs with Movaly.
      [ "$(stat -c %Y.%s "$ini" 2>/dev/null || echo none)" != "$before" ] ||
        e2e_note "save: the settings file did not change"
      ;;
    gif-status)
      # Into the left edge's band and out again: the reversal status changes twice.
      [ -z "$MOVALY" ] || xdotool mousemove 5 "$CY" sleep 1 mousemove "$CX" "$CY"
      ;;
    def-load | def-save)
      [ -n "$MOVALY" ] || return 0
      local id=$LOAD_ID path=$DEF_W
      [ "$1" = def-load ] || id=$DEF_SAVE_ID path=$DEF_OUT_W
      # A file left by the last measurement would bring the overwrite
      # question, which nobody answers.
      rm -f "$E2E_RUN/saved10000.ini"
      click "$id"
      answer_dialog "$path"
      settings_done
      ;;
    idle) ;;
  esac
}

# meter_start / meter_stop: with Movaly, how long its main thread (the
# hooks' thread) left a message unanswered meanwhile, at the longest: a gap
# of the stream that this does not show is not the main thread's.
meter_start() {
  timeout $((STREAM_MAX_S + 60)) wine "$PROBE_EXE" meter TMV_MainF $(((STREAM_MAX_S + 30) * 1000)) \
    >"$E2E_RUN/meter-$row-$load.log" 2>&1 </dev/null &
  METER_PID=$!
}
meter_stop() {
  kill "$METER_PID" 2>/dev/null || true
  wait "$METER_PID" 2>/dev/null || true
  UNANSWERED=$(sed -nE 's/^t=[0-9]+ unanswered=([0-9]+).*/\1/p' "$E2E_RUN/meter-$row-$load.log" | sort -n | tail -n 1)
  [ -n "$UNANSWERED" ] || UNANSWERED='<50'
}

# measure ROW WITH(0/1): sets GAP (ms), MOVES and OP_MS.
measure() {
  local row=$1 with=$2 from t0 op_ms s_pid
  serve_start
  if [ "$with" = 1 ]; then
    e2e_install_movaly "$(ini_of "$row")"
    e2e_start_movaly MOVALY
    e2e_wait_movaly_up MOVALY
    sleep 2
    prepare "$row"
  fi
  # Under Wine a window's thread reads the X pointer's moves over it and
  # hands them on only when it takes its messages: over a file dialog that
  # is still building its folder view (on its own thread, as it should be)
  # the moves wait for that thread, with or without the hooks. So the
  # dialog rows' stream keeps below the dialogs.
  SY=$CY
  case $row in def-load | def-save) SY=$((CY + 330)) ;; esac
  END_X=$((CX + 3)) END_Y=$((SY + 5))
  from=$(wc -l <"$PROBE_LOG")
  STREAM_SHORT=0
  [ "$with" = 0 ] || meter_start
  stream_start
  sleep 1
  t0=$(e2e_now_ms)
  operate "$row"
  OP_END=$(e2e_now_ms)
  op_ms=$((OP_END - t0))
  stream_stop
  [ "$with" = 0 ] || meter_stop
  e2e_poll 60000 stream_arrived || e2e_note "$row: the stream's last move did not arrive"
  read -r GAP MOVES LAG < <(longest_gap "$from")
  [ "$STREAM_SHORT" = 0 ] || e2e_note "$row: the operation outlasted the stream ($op_ms ms): not valid"
  OP_MS=$op_ms
  serve_stop
  [ "$with" = 0 ] || stop_movaly
}

results=()
for load in ${HOOK_STALL_LOADS:-none two-busy}; do
  if [ $load = two-busy ]; then
    for _ in 1 2; do
      (while :; do :; done) &
      BUSY_PIDS+=("$!")
    done
  fi
  for row in "${ROWS[@]}"; do
    e2e_note "$row, load: $load"
    restart_probe
    measure "$row" 0
    g0=$GAP n0=$MOVES l0=$LAG
    measure "$row" 1
    g1=$GAP n1=$MOVES l1=$LAG op=$OP_MS
    e2e_note "$row, load $load: without $g0 ms (lag $l0), with Movaly $g1 ms (lag $l1; operation $op ms, main thread unanswered $UNANSWERED ms)"
    results+=("$(printf '%-14s %-9s %9s %6s %9s %6s %+9.1f %7s %7s %8s %7s %s' "$row" "$load" "$g0" "$n0" "$g1" "$n1" \
      "$(echo "$g1 - $g0" | bc)" "$l0" "$l1" "$op" "$UNANSWERED" "$(cut -d' ' -f1-3 /proc/loadavg)")")
  done
  stop_busy
done

echo
echo "Longest gap between pointer moves (ms), probe's hook behind Movaly's, wine64 on Xvfb, at least $STREAM_S s at about 100 moves/s"
printf '%-14s %-9s %9s %6s %9s %6s %9s %7s %7s %8s %7s %s\n' row load without moves Movaly moves "+gap" "lag" "lag M" "op ms" "main ms" "load average"
printf '%s\n' "${results[@]}"
echo "lag, lag M: the longest wait of a move between the X server and the probe's hook, without and with Movaly"
echo "main ms: the longest stretch Movaly's main thread left a message unanswered (probe's meter; 50 ms and up)"
echo "target: +gap at most 50 ms on every row (measured, not asserted)"
