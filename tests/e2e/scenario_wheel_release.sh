#!/usr/bin/env bash
# Wheel mode with Release on and both axes reversed: other clicks reach the
# application while wheel mode goes on; only the wheel button ends it.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
e2e_scenario_init wheel_release

HOLD=0.8
e2e_install_movaly $'[Wheel]\nButton=3\nRelease=1\nStartTime=2\nCancelTime=20\nVertical=-25\nHorizontal=-25\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
wheel_start_probe plain
e2e_focus_probe plain
read -r AX AY < <(wheel_center plain)

wheel_case "reversed axes; a left click passes and wheel mode goes on; the wheel button ends it"
wheel_arm "$AX" "$AY" "$HOLD"
wheel_move_away "$AX" "$AY" 0 -50   # up, reversed: -120 per step
xdotool click 1
wheel_wait_msg 'msg=WM_LBUTTONUP' 1
wheel_move_away "$AX" "$AY" -50 0   # left, reversed: horizontal +120 per step
xdotool click 2                     # swallowed, press and release
wheel_move_away "$AX" "$AY" 0 -75   # wheel mode is over: scrolls nothing
wheel_sentinel "$AX" "$AY"
up=$(wheel_moves_at "$AX" $((AY - 50)))
left=$(wheel_moves_at $((AX - 50)) "$AY")
wheel_expect_msgs 'msg=WM_(MOUSE|MOUSEH)WHEEL|msg=WM_[LM]BUTTON(DOWN|UP|DBLCLK)' \
  "$(wheel_repeat $((2 * up)) 'plain WM_MOUSEWHEEL delta=-120'
echo 'plain WM_LBUTTONDOWN'
echo 'plain WM_LBUTTONUP'
wheel_repeat $((2 * left)) 'plain WM_MOUSEHWHEEL delta=120'
echo 'plain WM_LBUTTONDOWN'
echo 'plain WM_LBUTTONUP')"

e2e_pass
