#!/usr/bin/env bash
# Wheel mode finer than a notch ([Wheel] Smooth=1): the probe window gets
# wheel messages under 120 whose sum is the path's share (5 pixels at 25 a
# notch: 24 units a move); Wine's Notepad, a program nobody here wrote,
# scrolls by the lines that sum implies; with an entry that asks for whole
# notches ([AppWholeNotches]) Notepad gets only multiples of 120, and
# scrolls by those. What Movaly injected is read in the probe's own mouse
# hook (every event with Movaly's marker), Notepad's place with
# EM_GETFIRSTVISIBLELINE.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
e2e_scenario_init wheel_smooth

HOLD=0.8
MARKER=0x4d6f7661
WHEEL=$'[Wheel]\nButton=3\nStartTime=2\nCancelTime=20\nVertical=25\nHorizontal=25\nSmooth=1\n'
e2e_install_movaly "$WHEEL"
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
wheel_start_probe plain
read -r AX AY < <(wheel_center plain)

# The signed deltas of the wheel events Movaly injected in this case, one a line.
injected_deltas() {
  wheel_hook_segment | grep -E "msg=WM_MOUSEWHEEL .* extra=$MARKER " |
    sed -E 's/.* data=0x([0-9a-f]+) .*/\1/' |
    while read -r hex; do
      d=$(((16#$hex >> 16) & 0xFFFF))
      [ "$d" -ge 32768 ] && d=$((d - 65536))
      echo "$d"
    done
}
sum_lines() { awk '{ s += $1 } END { print s + 0 }'; }

# N moves of DY pixels from the anchor and back, each waited for.
moves() {
  local i
  for ((i = 0; i < $1; i++)); do wheel_move_away "$AX" "$AY" 0 "$2"; done
}

wheel_case "the probe window: fine deltas adding up to the path"
wheel_arm "$AX" "$AY" "$HOLD"
moves 6 -5
sleep 0.3  # the last units wait for the 10 ms flush
xdotool click 1
wheel_sentinel "$AX" "$AY"
seen=$(wheel_moves_at "$AX" $((AY - 5)))
deltas=$(wheel_msgs 'msg=WM_MOUSEWHEEL' | sed -E 's/.* delta=//')
[ -n "$deltas" ] || wheel_case_fail "no wheel message arrived"
while read -r d; do
  [ "$d" -gt 0 ] && [ "$d" -lt 120 ] || wheel_case_fail "a delta of $d: not a fine step up"
done <<<"$deltas"
total=$(sum_lines <<<"$deltas")
[ "$total" = $((24 * seen)) ] || wheel_case_fail "deltas add up to $total, the $seen moves seen to $((24 * seen))"
e2e_note "probe: $(wc -l <<<"$deltas") messages, sum $total for $seen moves of 5 pixels"

# Notepad with more lines than it shows, at its top, over the probe window.
e2e_start_long_notepad
eval "$(xdotool getwindowgeometry --shell "$npw")"
NX=$((X + WIDTH / 2)) NY=$((Y + HEIGHT / 2))
edit_id=$(e2e_probe windows --children | grep -P '^control\t' | grep -P '\tclass=Edit\t' | head -n 1 |
  sed -E 's/.*\tid=([0-9-]+)\t.*/\1/')
[ -n "$edit_id" ] || e2e_fail "no Edit control in Notepad"
first_line() { e2e_probe send-control Notepad "$edit_id" 0x00CE 0 0 | sed -E 's/.*result=//'; }

# One wheel mode over Notepad, N moves of 5 pixels down; prints the deltas
# injected and the lines Notepad moved by.
notepad_gesture() {
  local before after
  # Back to the top first (WM_VSCROLL, SB_TOP).
  e2e_probe send-control Notepad "$edit_id" 0x0115 6 0 >/dev/null
  e2e_poll 5000 eval '[ "$(first_line)" = 0 ]' || e2e_fail "Notepad did not go back to its top"
  wheel_case "$1"
  before=$(first_line)
  wheel_arm "$NX" "$NY" "$HOLD"
  AX=$NX AY=$NY moves "$2" 5
  sleep 0.3
  xdotool click 1
  sleep 0.5
  after=$(first_line)
  NP_DELTAS=$(injected_deltas)
  NP_LINES=$((after - before))
}

notepad_gesture "Notepad: fine deltas, scrolled by their sum" 12
total=$(sum_lines <<<"$NP_DELTAS")
fine=$(awk '$1 % 120 != 0' <<<"$NP_DELTAS" | wc -l)
[ "$fine" -gt 0 ] || wheel_case_fail "no delta under a notch reached Notepad: $(tr '\n' ' ' <<<"$NP_DELTAS")"
# Wine's edit control adds the deltas up: three lines a notch, a line each 40 units.
want=$((-total * 3 / 120))
[ "$NP_LINES" = "$want" ] || wheel_case_fail "Notepad moved $NP_LINES lines for a sum of $total (expected $want)"
e2e_note "Notepad, smooth: $(wc -l <<<"$NP_DELTAS") events, sum $total, $NP_LINES lines"

# The same with an entry for Notepad that takes whole notches only.
xdotool mousemove "$AX" "$AY"
e2e_probe post TMV_MainF 0x0010 0 0 >/dev/null || true
e2e_wait_exit "$MOVALY" 20000 || e2e_fail "Movaly did not end on WM_CLOSE"
e2e_install_movaly "$WHEEL"$'[AppList]\n1=Notepad\t0\tNotepad\t0\t0\n[AppWholeNotches]\n1=1\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
# The probe's hook again after Movaly's, so it sees the moves first; then
# Notepad back on top of the probe's new window.
e2e_stop_pid "$PROBE_PID"
wheel_start_probe plain
xdotool windowraise "$npw"
sleep 0.5
notepad_gesture "Notepad with its whole-notch entry: notches only" 12
total=$(sum_lines <<<"$NP_DELTAS")
[ -n "$NP_DELTAS" ] || wheel_case_fail "nothing was injected"
odd=$(awk '$1 % 120 != 0' <<<"$NP_DELTAS" | wc -l)
[ "$odd" = 0 ] || wheel_case_fail "deltas under a notch reached Notepad: $(tr '\n' ' ' <<<"$NP_DELTAS")"
want=$((-total * 3 / 120))
[ "$NP_LINES" = "$want" ] || wheel_case_fail "Notepad moved $NP_LINES lines for $total (expected $want)"
e2e_note "Notepad, whole notches: $(wc -l <<<"$NP_DELTAS") events, sum $total, $NP_LINES lines"

e2e_pass
