#!/usr/bin/env bash
# Fast scrolling at one pixel per notch fills the input ring with wheel
# items; left clicks made meanwhile (Release on: they pass in wheel mode)
# still reach the application, every press with its release, in order.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
e2e_scenario_init ring_pressure

HOLD=0.8
CLICKS=8
MOVES=60   # per burst between two clicks
e2e_install_movaly $'[Wheel]\nButton=3\nRelease=1\nStartTime=2\nCancelTime=20\nVertical=1\nHorizontal=1\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
# After Movaly: the probe's hook sees every click before Movaly holds it.
wheel_start_probe plain
e2e_focus_probe plain
read -r AX AY < <(wheel_center plain)

# Up and to the left of the anchor, 3 and 4 pixels in turn, so every move
# scrolls both axes; a few milliseconds apart, or Wine merges them.
burst=()
for ((i = 0; i < MOVES / 2; i++)); do
  burst+=(mousemove $((AX - 3)) $((AY - 3)) sleep 0.004 mousemove $((AX - 4)) $((AY - 4)) sleep 0.004)
done

wheel_case "fast scrolling with $CLICKS left clicks in between"
wheel_arm "$AX" "$AY" "$HOLD"
for ((c = 0; c < CLICKS; c++)); do
  xdotool "${burst[@]}"
  xdotool mousemove "$AX" "$AY" click 1
done
xdotool "${burst[@]}"
xdotool mousemove "$AX" "$AY" click 2   # ends wheel mode
# Let the ring drain first: the sentinel must not meet a full ring itself.
quiet() {
  local before
  before=$(wheel_lines)
  sleep 0.5
  [ "$(wheel_lines)" = "$before" ]
}
e2e_poll 15000 quiet || wheel_case_fail "notches still arriving 15 s after wheel mode ended"
wheel_sentinel "$AX" "$AY"

physical() { wheel_hook_segment | grep -c "msg=WM_LBUTTON$1 x=$AX y=$AY .* flags=0x0 " || true; }
[ "$(physical DOWN)" = "$CLICKS" ] && [ "$(physical UP)" = "$CLICKS" ] ||
  wheel_case_fail "the hooks saw $(physical DOWN) presses and $(physical UP) releases of the left button, not $CLICKS each"

# Everything before the sentinel's click, which is the last press and release.
buttons=$(wheel_msgs 'msg=WM_LBUTTON(DOWN|UP|DBLCLK)' | sed 's/DBLCLK$/DOWN/' | head -n -2)
downs=$(grep -c 'DOWN$' <<<"$buttons" || true)
ups=$(grep -c 'UP$' <<<"$buttons" || true)
[ "$downs" = "$CLICKS" ] && [ "$ups" = "$CLICKS" ] ||
  wheel_case_fail "$CLICKS clicks made, the probe got $downs presses and $ups releases"
[ "$buttons" = "$(wheel_repeat "$CLICKS" $'plain WM_LBUTTONDOWN\nplain WM_LBUTTONUP')" ] ||
  wheel_case_fail "presses and releases out of order:
$buttons"

# How many notches is up to Wine (it repeats a swallowed move) and to the
# ring; that both axes scrolled is what counts here.
v=$(wheel_segment | grep -c 'msg=WM_MOUSEWHEEL .*delta=120' || true)
h=$(wheel_segment | grep -c 'msg=WM_MOUSEHWHEEL .*delta=-120' || true)
[ "$v" -gt 0 ] && [ "$h" -gt 0 ] || wheel_case_fail "notches: $v vertical, $h horizontal"
# The ring really filled: wheel items had to wait in the accumulator for a
# later pass, and no click was given up for want of room.
deferred=$(e2e_movaly_counter ringdeferred)
dropped=$(e2e_movaly_counter ringdropped)
lost=$(e2e_movaly_counter ringlostpresses)
e2e_note "notches: $v vertical, $h horizontal; ring: $deferred wheel items deferred, $dropped dropped, $lost presses lost"
[ "$deferred" -gt 0 ] || wheel_case_fail "the ring never filled: the case did not test what it says"
[ "$lost" = 0 ] || wheel_case_fail "$lost presses were dropped for want of room"

e2e_pass
