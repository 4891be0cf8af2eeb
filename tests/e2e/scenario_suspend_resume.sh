#!/usr/bin/env bash
# A Control Panel change picked up while the hooks are suspended by the
# hotkey does not cost the wheel button: after resuming, the wheel-mode
# gesture scrolls exactly as it did before suspending. Neither does the
# settings window: opened and closed during the pause, the hotkey still
# resumes; a save made during it stores the wheel button, not the pause.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init suspend_resume

# A value of our own under the watched key: adding it wakes the monitor
# without changing anything a program reads.
KEY='HKCU\Control Panel\Mouse'
SCRATCH=MovalyE2ERefresh
e2e_on_cleanup "timeout 60 wine reg delete '$KEY' /v $SCRATCH /f </dev/null >/dev/null 2>&1 || true"

HOLD=0.8
e2e_install_movaly $'[Common]\nTrayLeftClick=2\nHookHotKeyValue=49239\nHookHotKeyModifiers=3\nHookHotKeyCode=87\n[Wheel]\nButton=3\nStartTime=2\nCancelTime=20\nVertical=25\nHorizontal=25\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
# After Movaly: the probe's mouse hook then runs before Movaly's.
wheel_start_probe plain --hook-keys
e2e_focus_probe plain
read -r AX AY < <(wheel_center plain)

# gesture: arm, one step up, one left, end with a left click; the probe must
# get two notches per move its hook saw (50 pixels at 25 per notch) and
# neither the middle button nor the ending click.
gesture() {
  local up left
  wheel_arm "$AX" "$AY" "$HOLD"
  wheel_move_away "$AX" "$AY" 0 -50
  wheel_move_away "$AX" "$AY" -50 0
  xdotool click 1
  wheel_sentinel "$AX" "$AY"
  up=$(wheel_moves_at "$AX" $((AY - 50)))
  left=$(wheel_moves_at $((AX - 50)) "$AY")
  wheel_expect_msgs 'msg=WM_(MOUSE|MOUSEH)WHEEL|msg=WM_MBUTTON' \
    "$(wheel_repeat $((2 * up)) 'plain WM_MOUSEWHEEL delta=120'
wheel_repeat $((2 * left)) 'plain WM_MOUSEHWHEEL delta=-120')"
  wheel_expect_msgs 'msg=WM_LBUTTON(DOWN|DBLCLK)' 'plain WM_LBUTTONDOWN'
}

wheel_case "before suspending: the gesture scrolls"
gesture

wheel_case "suspended: the middle button is a plain button"
wheel_press_suspend_hotkey
xdotool mousemove "$AX" "$AY" mousedown 2
wheel_wait_msg 'msg=WM_MBUTTONDOWN' 1 5000
xdotool mouseup 2
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs 'msg=WM_MBUTTON|WHEEL' $'plain WM_MBUTTONDOWN\nplain WM_MBUTTONUP'

e2e_note "changing the Control Panel's mouse settings while suspended"
refreshes=$(e2e_movaly_counter regrefreshes)
timeout 60 wine reg add "$KEY" /v "$SCRATCH" /t REG_SZ /d "$$-$(e2e_now_ms)" /f </dev/null >/dev/null 2>&1 ||
  e2e_fail "cannot write $KEY\\$SCRATCH"
# The monitor looks every 100 ms and refreshes 300 ms after a change; the
# case means nothing unless that refresh ran before resuming.
refreshed() { [ "$(e2e_movaly_counter regrefreshes)" -gt "$refreshes" ]; }
e2e_poll 15000 refreshed || e2e_fail "no Control Panel refresh ran while suspended"
[ "$(e2e_movaly_counter wheelbutton)" = 0 ] || e2e_fail "the hooks were not suspended during the refresh"

wheel_case "resuming"
wheel_press_suspend_hotkey
wheel_case "resumed after a Control Panel change: the gesture scrolls as before"
gesture

wheel_case "suspended, then the settings window opened and closed"
wheel_press_suspend_hotkey
settings_open_by_tray
settings_click Button '閉じる'
settings_wait_closed || e2e_fail "'閉じる' did not close the settings window"
wheel_case "resuming after the settings window"
wheel_press_suspend_hotkey
wheel_case "resumed after the settings window: the gesture scrolls as before"
gesture

wheel_case "suspended, then a change saved in the settings window"
wheel_press_suspend_hotkey
settings_open_by_tray
settings_page 1
settings_click Button '独自マウスカーソルも消す'
sleep 0.3
settings_click Button '保存する'
e2e_poll 10000 settings_ini_has 'OriginalCursor=1' || e2e_fail "'保存する' saved nothing"
settings_ini_has 'Button=3' || e2e_fail "a save during the pause stored $(settings_saved_text | grep '^Button=') for the wheel button, not Button=3"
settings_click Button '閉じる'
settings_wait_closed || e2e_fail "'閉じる' did not close the settings window"
wheel_case "resuming after the save"
wheel_press_suspend_hotkey
wheel_case "resumed after the save: the gesture scrolls as before"
gesture
e2e_alive "$MOVALY" || e2e_fail "Movaly is not running any more"

e2e_pass
