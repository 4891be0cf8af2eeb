#!/usr/bin/env bash
# A change under HKCU\Control Panel\Mouse is picked up while Movaly runs:
# with the left button as the wheel button, a quick click is given back as
# injected input, and the button flags of that replay follow the swapped
# buttons once "SwapMouseButtons" changes, without a restart.
#
# On Windows SendInput's button flags name physical buttons and the system
# swaps them, so the application sees a left click either way. Wine 8 swaps
# neither physical nor injected input here, so what shows the change is the
# replay itself: a left click before the swap, a right click after it.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
e2e_scenario_init control_panel

KEY='HKCU\Control Panel\Mouse'
set_swap() {
  timeout 60 wine reg add "$KEY" /v SwapMouseButtons /t REG_SZ /d "$1" /f </dev/null >/dev/null 2>&1 ||
    e2e_fail "cannot set SwapMouseButtons to $1"
}
original=$(timeout 60 wine reg query "$KEY" /v SwapMouseButtons </dev/null 2>/dev/null |
  tr -d '\r' | sed -nE 's/.*SwapMouseButtons +REG_SZ +//p')
[ -n "$original" ] || original=0
[ "$original" = 0 ] || set_swap 0
e2e_on_cleanup "set_swap '$original'"

# A start delay of 1 s: a click (press and release at once) is always quick.
e2e_install_movaly $'[Wheel]\nButton=1\nStartTime=10\nCancelTime=20\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
wheel_start_probe plain
read -r AX AY < <(wheel_center plain)
# Not e2e_focus_probe: its click is a wheel-button click too, and may be
# given back as a right click once the buttons are swapped.

injected() { wheel_hook_segment | grep -E 'msg=WM_[LR]BUTTON(DOWN|UP) .* flags=0x1 ' | sed -E 's/.*msg=([A-Z_]+) .*/\1/'; }

# quick_click: a left click at the probe's middle; waits for its replay and
# sets REPLAY to the injected messages, PHYSICAL to what the hooks saw of the
# click itself.
quick_click() {
  wheel_case "$1"
  xdotool mousemove "$AX" "$AY" click 1
  e2e_poll 10000 eval '[ "$(injected | wc -l)" -ge 2 ]' || wheel_case_fail "no replay of the click"
  REPLAY=$(injected | tr '\n' ' ')
  PHYSICAL=$(wheel_hook_segment | grep -E 'msg=WM_[LR]BUTTON(DOWN|UP) .* flags=0x0 ' |
    sed -E 's/.*msg=([A-Z_]+) .*/\1/' | tr '\n' ' ')
  [ "$PHYSICAL" = "WM_LBUTTONDOWN WM_LBUTTONUP " ] ||
    wheel_case_fail "xdotool's left click reached the hooks as: $PHYSICAL"
}

quick_click "not swapped: the click is given back as a left click"
[ "$REPLAY" = "WM_LBUTTONDOWN WM_LBUTTONUP " ] || wheel_case_fail "replayed as: $REPLAY"
wheel_wait_msg 'msg=WM_LBUTTONUP'
wheel_expect_msgs 'msg=WM_[LR]BUTTON' $'plain WM_LBUTTONDOWN\nplain WM_LBUTTONUP'

# The monitor notices within about 100 ms and refreshes 300 ms after that;
# clicks go on until the replay changes.
e2e_note "swapping the buttons"
refreshes=$(e2e_movaly_counter regrefreshes)
set_swap 1
swapped_at=$(e2e_now_ms)
for i in $(seq 1 40); do
  quick_click "swapped: click $i"
  [ "$REPLAY" = "WM_LBUTTONDOWN WM_LBUTTONUP " ] || break
  sleep 0.2
done
[ "$REPLAY" = "WM_RBUTTONDOWN WM_RBUTTONUP " ] ||
  wheel_case_fail "after the swap the click is replayed as: $REPLAY"
e2e_note "the replay follows the swap $(($(e2e_now_ms) - swapped_at)) ms after reg returned (click $i)"
# What changed the replay was Movaly's refresh, not a click that came late.
[ "$(e2e_movaly_counter regrefreshes)" -gt "$refreshes" ] || e2e_fail "the replay changed without a Control Panel refresh"
wheel_wait_msg 'msg=WM_RBUTTONUP'
wheel_expect_msgs 'msg=WM_[LR]BUTTON' $'plain WM_RBUTTONDOWN\nplain WM_RBUTTONUP'

e2e_note "swapping them back"
set_swap 0
for i in $(seq 1 40); do
  quick_click "swapped back: click $i"
  [ "$REPLAY" = "WM_RBUTTONDOWN WM_RBUTTONUP " ] || break
  sleep 0.2
done
[ "$REPLAY" = "WM_LBUTTONDOWN WM_LBUTTONUP " ] ||
  wheel_case_fail "after swapping back the click is replayed as: $REPLAY"
e2e_alive "$MOVALY" || e2e_fail "Movaly is not running any more"

e2e_pass
