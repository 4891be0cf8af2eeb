#!/usr/bin/env bash
# The cleaning mode, started by a left click on the tray icon: a dark screen
# with a centred message; keyboard cleaning swallows keys, moves and other
# buttons until a left or right click, which reaches nobody either; mouse
# cleaning keeps the pointer still and swallows every click until the first
# key, which ends it and reaches the focused window.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/shell_lib.sh"
e2e_scenario_init cleaning

CLICK_TEXT='掃除が終了したらクリックして下さい。'
KEY_TEXT='掃除が終了したら何かキーを押下して下さい。'

# Under Wine GetCursorPos follows the X pointer, which xdotool moves whatever
# Movaly does; what shows that the pointer stayed put is that the window
# under it (the cleaning screen lets the pointer through) got no move.
window_moves() { wheel_segment | grep -c 'msg=WM_MOUSEMOVE' || true; }

# hook_saw PATTERN: waits until the probe's hooks saw one more PATTERN in
# this case than before (the event entered Wine, so Movaly's hook had it).
hook_count() { tail -n +$((WHEEL_MARK + 1)) "$PROBE_LOG" | grep -cE -- "hook=.*$1" || true; }
hook_saw() {
  e2e_poll 5000 eval '[ "$(hook_count '"$(printf %q "$1")"')" -ge '"$2"' ]' ||
    wheel_case_fail "the probe's hooks never saw $2 × /$1/"
}

# start_cleaning TEXT: the tray icon's left click, then the screen for TEXT.
start_cleaning() {
  shell_notify 0x202
  shell_check_cleaning_screen "$1"
}

start_probe() {
  wheel_start_probe plain --hook-keys --log-moves
  e2e_focus_probe plain
  read -r AX AY < <(wheel_center plain)
}

# --- Keyboard cleaning ------------------------------------------------------
e2e_install_movaly $'[Common]\nTrayLeftClick=3\n'
shell_start_movaly MOVALY
start_probe

wheel_case "keyboard cleaning: keys, moves and the middle button reach nothing; a left click ends it"
xdotool mousemove "$AX" "$AY"
start_cleaning "$CLICK_TEXT"
e2e_screenshot keyboard
moves=$(window_moves)
xdotool key a key Return
hook_saw 'msg=WM_KEYUP vk=0xd ' 1
xdotool mousemove $((AX + 120)) $((AY + 40))
hook_saw "msg=0x200 x=$((AX + 120)) y=$((AY + 40)) " 1
xdotool click 2
hook_saw 'msg=WM_MBUTTONUP' 1
[ "$(shell_overlay_alpha)" = 200 ] || wheel_case_fail "the cleaning screen went away before the left click"
[ "$(window_moves)" = "$moves" ] || wheel_case_fail "the probe window saw the pointer move"
xdotool click 1
hook_saw 'msg=WM_LBUTTONUP' 1
shell_check_parked
# The screen is gone: a key and a click reach the probe again.
xdotool key z
wheel_wait_msg 'msg=WM_KEYUP .*vk=0x5a '
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs 'msg=WM_(KEY|SYSKEY|[LMR]BUTTON)' \
  $'plain WM_KEYDOWN\nplain WM_KEYUP\nplain WM_LBUTTONDOWN\nplain WM_LBUTTONUP'
[ "$(wheel_segment | grep -c 'msg=WM_KEYDOWN .*vk=0x5a ')" = 1 ] || wheel_case_fail "the key after the end is not Z"

wheel_case "keyboard cleaning: a right click ends it and reaches nothing"
xdotool mousemove "$AX" "$AY"
start_cleaning "$CLICK_TEXT"
xdotool click 3
hook_saw 'msg=WM_RBUTTONUP' 1
shell_check_parked
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs 'msg=WM_(KEY|SYSKEY|[LMR]BUTTON)' $'plain WM_LBUTTONDOWN\nplain WM_LBUTTONUP'

# The next start needs the single-instance lock.
e2e_stop_pid "$PROBE_PID"
e2e_stop_pid "$MOVALY" || e2e_fail "Movaly would not stop"

# --- Mouse cleaning ---------------------------------------------------------
e2e_install_movaly $'[Common]\nTrayLeftClick=4\n'
shell_start_movaly MOVALY
start_probe

wheel_case "mouse cleaning: the pointer stays put, clicks reach nothing, the first key ends it and arrives"
xdotool mousemove "$AX" "$AY"
start_cleaning "$KEY_TEXT"
e2e_screenshot mouse
moves=$(window_moves)
xdotool mousemove $((AX + 150)) $((AY - 60))
hook_saw "msg=0x200 x=$((AX + 150)) y=$((AY - 60)) " 1
xdotool click 1 click 3 click 2
hook_saw 'msg=WM_MBUTTONUP' 1
[ "$(shell_overlay_alpha)" = 200 ] || wheel_case_fail "a click ended mouse cleaning"
[ "$(window_moves)" = "$moves" ] || wheel_case_fail "the probe window saw the pointer move"
xdotool key z
wheel_wait_msg 'msg=WM_KEYUP .*vk=0x5a '
shell_check_parked
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs 'msg=WM_(KEY|SYSKEY|[LMR]BUTTON)' \
  $'plain WM_KEYDOWN\nplain WM_KEYUP\nplain WM_LBUTTONDOWN\nplain WM_LBUTTONUP'
[ "$(wheel_segment | grep -c 'msg=WM_KEYDOWN .*vk=0x5a ')" = 1 ] || wheel_case_fail "the key that ended it is not Z"

e2e_pass
