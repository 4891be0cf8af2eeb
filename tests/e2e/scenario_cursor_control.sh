#!/usr/bin/env bash
# Cursor motion control: with the NumLock lamp on, the pointer moves one
# pixel per 100 pixels of mouse movement and the arrow keys nudge it by one
# pixel without reaching the application; with the CapsLock lamp on, the
# pointer is held on the horizontal or vertical line through where the
# correction began, and a click starts a new line. Lamps off: all as usual.
#
# NumLock and CapsLock rather than ScrollLock: Xvfb's keymap has no Scroll
# Lock modifier, so Wine turns its ScrollLock lamp off again at the next key
# event, and the arrow keys would never find it on.
#
# Under Wine a move the hook swallows may reach the hooks twice, and the
# pointer is put back with SetCursorPos (which moves the X pointer too), so
# GetCursorPos is read after each step; the slow-down is checked in bounds
# that tell it from both "not slowed" and "stuck".
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/lamp_lib.sh"
e2e_scenario_init cursor_control

cursor() { e2e_probe cursor | sed -E 's/^cursor x=(-?[0-9]+) y=(-?[0-9]+)$/\1 \2/'; }

# expect_cursor X Y: where the pointer comes to rest. The probe's hook is in
# front of Movaly's: it sees a move before Movaly corrects it, and under load
# the corrected place came half a second later.
expect_cursor() {
  local got
  e2e_poll 3000 eval '[ "$(cursor)" = "'"$1 $2"'" ]' && return 0
  got=$(cursor)
  wheel_case_fail "pointer at ${got/ /,}, expected $1,$2"
}

# move_seen X Y: moves to X Y and waits until the hooks have seen it.
move_seen() {
  local seen
  seen=$(wheel_moves_at "$1" "$2")
  xdotool mousemove "$1" "$2"
  e2e_poll 5000 eval '[ "$(wheel_moves_at '"$1"' '"$2"')" -gt '"$seen"' ]' ||
    wheel_case_fail "the move to $1,$2 never reached the hooks"
}

# key_seen KEYSYM VK: presses a key and waits until the hooks saw its release.
key_seen() {
  local n
  n=$(grep -c "hook=keys msg=WM_KEYUP vk=$2 " "$PROBE_LOG" || true)
  xdotool key "$1"
  e2e_poll 5000 eval '[ "$(grep -c "hook=keys msg=WM_KEYUP vk='"$2"' " "$PROBE_LOG")" -gt '"$n"' ]' ||
    wheel_case_fail "the hooks never saw $1"
}

e2e_install_movaly $'[CursorControl]\nSlowDown=3\nSlowValue=100\nCurKeyMove=1\nAjust=2\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
wheel_start_probe plain --hook-keys
e2e_focus_probe plain
set_lamp 1 0
set_lamp 2 0
read -r AX AY < <(wheel_center plain)
AX=$((AX - 200)) AY=$((AY - 100))   # room to the right and below

wheel_case "lamps off: the pointer follows the mouse, arrow keys reach the window"
move_seen "$AX" "$AY"
move_seen $((AX + 50)) $((AY + 20))
expect_cursor $((AX + 50)) $((AY + 20))
key_seen Right 0x27
wheel_wait_msg 'msg=WM_KEYUP .*vk=0x27 '
expect_cursor $((AX + 50)) $((AY + 20))

wheel_case "NumLock lamp on: 300 pixels of movement move the pointer about 3"
move_seen "$AX" "$AY"
set_lamp 1 1
read -r cx cy < <(cursor)
for step in 1 2 3; do
  read -r x y < <(cursor)
  move_seen $((x + 100)) "$y"
done
read -r x y < <(cursor)
e2e_note "300 pixels to the right moved the pointer by $((x - cx)),$((y - cy)) in $(wheel_hook_segment | grep -c 'msg=0x200 ') hook events"
[ "$y" = "$cy" ] && [ $((x - cx)) -ge 3 ] && [ $((x - cx)) -le 6 ] ||
  wheel_case_fail "300 pixels to the right moved the pointer from $cx,$cy to $x,$y"

wheel_case "NumLock lamp on: the arrow keys nudge the pointer and never reach the window"
read -r cx cy < <(cursor)
key_seen Right 0x27
key_seen Right 0x27
key_seen Down 0x28
key_seen Left 0x25
key_seen Down 0x28
key_seen Up 0x26
expect_cursor $((cx + 1)) $((cy + 1))
key_seen z 0x5a
wheel_wait_msg 'msg=WM_KEYUP .*vk=0x5a '
# Only the presses are taken; the releases go on like every release.
wheel_expect_msgs 'msg=WM_(KEY|SYSKEY)DOWN' 'plain WM_KEYDOWN'
set_lamp 1 0

wheel_case "CapsLock lamp on: the pointer keeps to one axis; a click starts a new line"
move_seen "$AX" "$AY"
set_lamp 2 1
move_seen $((AX + 60)) $((AY + 10))
expect_cursor $((AX + 60)) "$AY"
move_seen $((AX + 5)) $((AY + 50))
expect_cursor "$AX" $((AY + 50))
move_seen $((AX + 5)) $((AY + 5))
expect_cursor "$AX" $((AY + 5))   # a tie counts as vertical
# On the line itself nothing is corrected; the click there is the new origin.
move_seen $((AX + 80)) "$AY"
expect_cursor $((AX + 80)) "$AY"
xdotool click 1
wheel_wait_msg 'msg=WM_LBUTTONUP'
move_seen $((AX + 85)) $((AY + 40))
expect_cursor $((AX + 80)) $((AY + 40))
set_lamp 2 0
move_seen $((AX + 30)) $((AY + 70))
expect_cursor $((AX + 30)) $((AY + 70))

e2e_pass
