#!/usr/bin/env bash
# The chattering filter as an application sees it. Discarding: a bounce (two
# clicks 30 ms apart) arrives as one press and one release, the release
# injected about ChatTime after the last physical release; other buttons pass
# untouched. Remapping: left arrives as right, the disabled right button does
# nothing, the X buttons trade places, and the wheel mode is off.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
e2e_scenario_init chattering

CHAT_MS=150

# us_of LINE: the probe's performance-counter time of a log line.
us_of() { sed -E 's/.* us=([0-9]+)$/\1/' <<<"$1"; }

# hook_buttons INJECTED: the button messages the hooks saw in this case,
# physical (flags 0) or injected by Movaly (flags 1), in order.
hook_buttons() {
  wheel_hook_segment | grep -E "msg=WM_[LRMX]BUTTON[A-Z]* .* flags=0x$1 " |
    sed -E 's/.*msg=([A-Z_]+) .* data=(0x[0-9a-f]+) .*/\1 \2/; s/ 0x0$//'
}

# --- Discarding bounces of the left button ----------------------------------
e2e_install_movaly $'[Chattering]\nChange=2\nChatButton=0\nChatTime='"$CHAT_MS"$'\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
wheel_start_probe plain
read -r AX AY < <(wheel_center plain)

# check_late_release: the left release reached the window once, injected,
# at least ChatTime after the last physical release.
check_late_release() {
  local phys inj gap
  wheel_wait_msg 'msg=WM_LBUTTONUP' 1 5000
  [ "$(hook_buttons 1)" = WM_LBUTTONUP ] || wheel_case_fail "injected: $(hook_buttons 1)"
  phys=$(wheel_hook_segment | grep -E 'msg=WM_LBUTTONUP .* flags=0x0 ' | tail -n 1)
  inj=$(wheel_hook_segment | grep -E 'msg=WM_LBUTTONUP .* flags=0x1 ')
  gap=$((($(us_of "$inj") - $(us_of "$phys")) / 1000))
  e2e_note "release injected $gap ms after the last physical one (ChatTime $CHAT_MS)"
  # A timer may fire a tick early; late is bounded only loosely (a loaded machine).
  [ "$gap" -ge $((CHAT_MS - 20)) ] && [ "$gap" -le $((CHAT_MS + 1500)) ] ||
    wheel_case_fail "release injected $gap ms after the physical one, expected about $CHAT_MS"
}

wheel_case "a bounce: two clicks 30 ms apart arrive as one press and one late release"
xdotool mousemove "$AX" "$AY" click --repeat 2 --delay 30 1
check_late_release
[ "$(hook_buttons 0 | tr '\n' ' ')" = "WM_LBUTTONDOWN WM_LBUTTONUP WM_LBUTTONDOWN WM_LBUTTONUP " ] ||
  wheel_case_fail "xdotool's clicks reached the hooks as: $(hook_buttons 0 | tr '\n' ' ')"
wheel_expect_msgs 'msg=WM_LBUTTON' $'plain WM_LBUTTONDOWN\nplain WM_LBUTTONUP'

wheel_case "one click: the press at once, the release late; the right button untouched"
xdotool mousemove "$AX" $((AY + 40)) mousedown 1
wheel_wait_msg 'msg=WM_LBUTTONDOWN' 1 5000   # while the button is still down
xdotool mouseup 1
check_late_release
xdotool click 3
wheel_wait_msg 'msg=WM_RBUTTONUP' 1 5000
[ "$(hook_buttons 1)" = WM_LBUTTONUP ] || wheel_case_fail "injected: $(hook_buttons 1)"
wheel_expect_msgs 'msg=WM_[LR]BUTTON' $'plain WM_LBUTTONDOWN\nplain WM_LBUTTONUP\nplain WM_RBUTTONDOWN\nplain WM_RBUTTONUP'

e2e_stop_pid "$PROBE_PID"
e2e_stop_pid "$MOVALY" || e2e_fail "Movaly would not stop"

# --- Remapping ----------------------------------------------------------------
# Left acts as right, right is disabled, middle unchanged, X1 and X2 trade
# places; the middle button would be the wheel button if the filter let it.
e2e_install_movaly $'[Wheel]\nButton=3\nStartTime=2\nCancelTime=20\n[Chattering]\nChange=1\nChangeButton1=2\nChangeButton2=1\nChangeButton3=0\nChangeButton4=5\nChangeButton5=5\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
wheel_start_probe plain
read -r AX AY < <(wheel_center plain)

# The middle button passes untouched: its release ends each case.
middle_sentinel() {
  local ups
  ups=$(wheel_segment | grep -c 'msg=WM_MBUTTONUP' || true)
  xdotool mousemove "$AX" $((AY + 30)) click 2
  wheel_wait_msg 'msg=WM_MBUTTONUP' $((ups + 1)) 5000
}

wheel_case "left arrives as right; the disabled right button does nothing"
xdotool mousemove "$AX" "$AY" click 1
wheel_wait_msg 'msg=WM_RBUTTONUP' 1 5000
xdotool click 3
middle_sentinel
[ "$(hook_buttons 1 | tr '\n' ' ')" = "WM_RBUTTONDOWN WM_RBUTTONUP " ] ||
  wheel_case_fail "injected: $(hook_buttons 1 | tr '\n' ' ')"
wheel_expect_msgs 'msg=WM_[LRM]BUTTON' $'plain WM_RBUTTONDOWN\nplain WM_RBUTTONUP\nplain WM_MBUTTONDOWN\nplain WM_MBUTTONUP'

wheel_case "the X buttons trade places"
xdotool mousemove "$AX" "$AY" click 8
wheel_wait_msg 'msg=WM_XBUTTONUP' 1 5000
xdotool click 9
wheel_wait_msg 'msg=WM_XBUTTONUP' 2 5000
middle_sentinel
[ "$(hook_buttons 0 | grep XBUTTON | tr '\n' ' ')" = "WM_XBUTTONDOWN 0x10000 WM_XBUTTONUP 0x10000 WM_XBUTTONDOWN 0x20000 WM_XBUTTONUP 0x20000 " ] ||
  wheel_case_fail "xdotool's buttons 8 and 9 reached the hooks as: $(hook_buttons 0 | tr '\n' ' ')"
[ "$(wheel_segment | grep -E 'msg=WM_XBUTTON' | sed -E 's/.*msg=([A-Z_]+) .*xbutton=([0-9]).*/\1 \2/' | tr '\n' ' ')" = \
  "WM_XBUTTONDOWN 2 WM_XBUTTONUP 2 WM_XBUTTONDOWN 1 WM_XBUTTONUP 1 " ] ||
  wheel_case_fail "the window got: $(wheel_segment | grep -E 'msg=WM_XBUTTON' | cut -c1-120)"

wheel_case "no wheel mode: a held middle button arrives at once"
xdotool mousemove "$AX" "$AY" mousedown 2
wheel_wait_msg 'msg=WM_MBUTTONDOWN' 1 5000
sleep 0.6   # past the start delay: wheel mode would begin now
xdotool mouseup 2
wheel_move_away "$AX" "$AY" 0 -50
middle_sentinel
wheel_expect_msgs 'msg=WM_MBUTTON|WHEEL' $'plain WM_MBUTTONDOWN\nplain WM_MBUTTONUP\nplain WM_MBUTTONDOWN\nplain WM_MBUTTONUP'

e2e_pass
