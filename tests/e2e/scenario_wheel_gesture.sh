#!/usr/bin/env bash
# The wheel-mode gesture with the middle button, as an application sees it:
# clicks, drags and presses that do not become wheel mode arrive intact;
# hold, release and move scrolls both axes; a click ends wheel mode and
# reaches nobody; the suspend hotkey turns the gesture off and on.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
e2e_scenario_init wheel_gesture

# Start delay 0.2 s, time-out 2 s after it: a hold of 0.8 s is well inside.
HOLD=0.8
e2e_install_movaly $'[Common]\nHookHotKeyModifiers=3\nHookHotKeyCode=87\n[Wheel]\nButton=3\nStartTime=2\nCancelTime=20\nVertical=25\nHorizontal=25\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
# After Movaly: the probe's mouse hook then runs before Movaly's.
wheel_start_probe plain --hook-keys
e2e_focus_probe plain
read -r AX AY < <(wheel_center plain)

wheel_case "quick click arrives as one click"
xdotool mousemove "$AX" "$AY" click 2
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs 'msg=WM_MBUTTON' $'plain WM_MBUTTONDOWN\nplain WM_MBUTTONUP'

wheel_case "press and move arrives as a drag"
xdotool mousemove "$AX" "$AY" mousedown 2
# The first move gives the press back; it is swallowed itself, the ones
# after it move the pointer with the button down.
xdotool mousemove $((AX + 40)) "$AY"
wheel_wait_msg 'msg=WM_MBUTTONDOWN' 1 5000
xdotool mousemove $((AX + 80)) "$AY"
xdotool mouseup 2
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs 'msg=WM_MBUTTON' $'plain WM_MBUTTONDOWN\nplain WM_MBUTTONUP'
down_x=$(wheel_segment | grep -m1 'msg=WM_MBUTTONDOWN' | sed -E 's/.* x=(-?[0-9]+) .*/\1/')
up_x=$(wheel_segment | grep -m1 'msg=WM_MBUTTONUP' | sed -E 's/.* x=(-?[0-9]+) .*/\1/')
[ $((up_x - down_x)) -eq 80 ] || wheel_case_fail "press at x=$down_x, release at x=$up_x: not a drag to the release point"

wheel_case "wheel mode scrolls both axes; a click ends it and reaches nobody"
wheel_arm "$AX" "$AY" "$HOLD"
wheel_move_away "$AX" "$AY" 0 -50   # up: +120 per step
wheel_move_away "$AX" "$AY" -50 0   # left: horizontal -120 per step
wheel_move_away "$AX" "$AY" 0 50    # down: -120 per step
xdotool click 1
wheel_move_away "$AX" "$AY" 0 -75   # wheel mode is over: scrolls nothing
wheel_sentinel "$AX" "$AY"
up=$(wheel_moves_at "$AX" $((AY - 50)))
left=$(wheel_moves_at $((AX - 50)) "$AY")
down=$(wheel_moves_at "$AX" $((AY + 50)))
wheel_expect_msgs 'msg=WM_(MOUSE|MOUSEH)WHEEL|msg=WM_MBUTTON' \
  "$(wheel_repeat $((2 * up)) 'plain WM_MOUSEWHEEL delta=120'
wheel_repeat $((2 * left)) 'plain WM_MOUSEHWHEEL delta=-120'
wheel_repeat $((2 * down)) 'plain WM_MOUSEWHEEL delta=-120')"
wheel_expect_msgs 'msg=WM_LBUTTON(DOWN|DBLCLK)' 'plain WM_LBUTTONDOWN'
e2e_note "moves seen per step: up $up, left $left, down $down (Wine repeats a swallowed move)"

wheel_case "held past the time-out: an ordinary press"
xdotool mousemove "$AX" "$AY" mousedown 2
wheel_wait_msg 'msg=WM_MBUTTONDOWN' 1 10000
[ "$(wheel_segment | grep -c 'msg=WM_MBUTTONUP')" = 0 ] || wheel_case_fail "the release arrived while the button was still held"
xdotool mouseup 2
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs 'msg=WM_MBUTTON|WHEEL' $'plain WM_MBUTTONDOWN\nplain WM_MBUTTONUP'

wheel_case "another button while waiting: both presses arrive"
xdotool mousemove "$AX" "$AY" mousedown 2
xdotool mousedown 3
xdotool mouseup 3
xdotool mouseup 2
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs 'msg=WM_[MR]BUTTON|WHEEL' \
  $'plain WM_MBUTTONDOWN\nplain WM_RBUTTONDOWN\nplain WM_RBUTTONUP\nplain WM_MBUTTONUP'

# The hotkey reaches Movaly only while a Wine window has the focus; the
# probe's key hook shows the key went in before the hotkey is acted on.
wheel_case "suspend hotkey: the middle button is a plain button"
e2e_focus_probe plain
wheel_press_suspend_hotkey
xdotool mousemove "$AX" "$AY" mousedown 2
wheel_wait_msg 'msg=WM_MBUTTONDOWN' 1 5000   # passes at once, while still held
sleep "$HOLD"
xdotool mouseup 2
wheel_move_away "$AX" "$AY" 0 -50
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs 'msg=WM_MBUTTON|WHEEL' $'plain WM_MBUTTONDOWN\nplain WM_MBUTTONUP'

wheel_case "suspend hotkey again"
e2e_focus_probe plain
wheel_press_suspend_hotkey
wheel_case "suspend hotkey again: wheel mode is back"
wheel_arm "$AX" "$AY" "$HOLD"
wheel_move_away "$AX" "$AY" 0 -50
xdotool click 1
wheel_sentinel "$AX" "$AY"
up=$(wheel_moves_at "$AX" $((AY - 50)))
wheel_expect_msgs 'msg=WM_MBUTTON|WHEEL' "$(wheel_repeat $((2 * up)) 'plain WM_MOUSEWHEEL delta=120')"

e2e_pass
