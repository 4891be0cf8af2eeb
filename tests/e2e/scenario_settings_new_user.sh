#!/usr/bin/env bash
# A new user sets Movaly up with the mouse and the keyboard: the greeting
# opens the settings window; the middle button chosen on "ホイール機能"
# scrolls at once, before anything is saved; an emergency-exit hotkey typed
# into its field on "共通" is dead while the window is open; "保存する" writes
# both to the settings file; "ヘルプ" without the help file says so; after
# "閉じる" the hotkey ends the program.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init settings_new_user

# The defaults: start delay 0.4 s, time-out 0.8 s after it; 0.8 s is inside.
HOLD=0.8
WHEEL_ITEMS=6  # cmbWheelButton's items; "第３ボタン（中ボタン）" is the fourth

e2e_install_movaly
e2e_start_movaly MOVALY
e2e_probe wait-window --class '#32770' --title 'はじめまして' --visible --timeout 30000 >/dev/null ||
  e2e_fail "no greeting without a settings file"
# After Movaly: the probe's hooks then see every event before Movaly's.
wheel_start_probe plain --hook-keys
greeting=$(timeout 20 xdotool search --sync --onlyvisible --name '^はじめまして$' | head -n 1)
xdotool windowactivate --sync "$greeting" key Return
settings_wait_open || e2e_fail "the greeting did not open the settings window"
settings_activate

# The probe window fills the screen behind the settings window; the cases
# run in the strip left of it.
read -r SX SY SW SH < <(settings_rect SysTabControl32 '') || e2e_fail "no tab control"
[ "$SX" -gt 200 ] || e2e_fail "the settings window leaves no room on its left (tabs at x=$SX)"
AX=$((SX / 2))
AY=$((SY + SH / 2))

# Clicks the probe where the settings window is not, so key presses go to
# the probe; returns once the probe has the focus.
focus_probe_strip() {
  local clicks
  clicks=$(e2e_count 'msg=WM_LBUTTONUP' "$PROBE_LOG")
  xdotool mousemove "$AX" $((AY + 200)) click 1
  e2e_poll 5000 eval '[ "$(e2e_count msg=WM_LBUTTONUP "$PROBE_LOG")" -gt '"$clicks"' ]' ||
    e2e_fail "click on the probe window did not arrive"
  e2e_poll 5000 eval 'grep -E "msg=WM_(SET|KILL)FOCUS" "$PROBE_LOG" | tail -n 1 | grep WM_SETFOCUS >/dev/null' ||
    e2e_fail "probe window did not get the keyboard focus"
}

# press_exit_hotkey: Ctrl+Alt+Q over the focused probe; returns once the
# probe's key hook saw Q go up.
press_exit_hotkey() {
  local seen
  focus_probe_strip
  seen=$(e2e_count 'hook=keys msg=WM_[A-Z]*KEYUP vk=0x51 ' "$PROBE_LOG")
  xdotool key ctrl+alt+q
  e2e_poll 5000 eval '[ "$(e2e_count "hook=keys msg=WM_[A-Z]*KEYUP vk=0x51 " "$PROBE_LOG")" -gt '"$seen"' ]' ||
    e2e_fail "the probe never saw Ctrl+Alt+Q"
}

focus_probe_strip
wheel_case "no wheel button yet: the middle button is a plain button"
wheel_arm "$AX" "$AY" "$HOLD"
wheel_move_away "$AX" "$AY" 0 -50
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs 'msg=WM_MBUTTON|WHEEL' $'plain WM_MBUTTONDOWN\nplain WM_MBUTTONUP'

# "ホイール機能": open the button's list and click the middle button.
settings_activate
settings_page 2
[ "$(settings_text ComboBox 1)" = 'ホイール機能は使用しない' ] ||
  e2e_fail "the wheel page's first list shows '$(settings_text ComboBox 1)', not the default"
settings_click ComboBox 'ホイール機能は使用しない'
settings_pick_item 3 "$WHEEL_ITEMS"
e2e_poll 5000 eval '[ "$(settings_text ComboBox 1)" = "第３ボタン（中ボタン）" ]' ||
  e2e_fail "the wheel button list shows '$(settings_text ComboBox 1)' after the click"
e2e_screenshot wheel-chosen
[ -f "$E2E_APP/Movaly.ini" ] && e2e_fail "a settings file exists before anything was saved"

focus_probe_strip
wheel_case "the middle button, chosen and not saved, starts wheel mode"
wheel_arm "$AX" "$AY" "$HOLD"
wheel_move_away "$AX" "$AY" 0 -50
xdotool click 1
wheel_sentinel "$AX" "$AY"
up=$(wheel_moves_at "$AX" $((AY - 50)))
[ "$up" -gt 0 ] || wheel_case_fail "the move never reached the hooks"
wheel_expect_msgs 'msg=WM_MBUTTON|WHEEL' "$(wheel_repeat $((2 * up)) 'plain WM_MOUSEWHEEL delta=120')"

# "共通": type the emergency-exit hotkey into its field.
settings_activate
settings_page 1
settings_click msctls_hotkey32 '' 1
xdotool key ctrl+alt+q
sleep 0.3
e2e_screenshot hotkey-typed

wheel_case "the hotkeys are off while the window is open"
press_exit_hotkey
sleep 1
e2e_alive "$MOVALY" || e2e_fail "Ctrl+Alt+Q ended Movaly while the settings window was open"

settings_activate
settings_click Button '保存する'
e2e_poll 10000 test -f "$E2E_APP/Movaly.ini" || e2e_fail "'保存する' wrote no settings file"
# The file is written key by key: wait until the keys that matter are in.
ini_section() {
  iconv -f UTF-16 -t UTF-8 "$E2E_APP/Movaly.ini" 2>/dev/null | tr -d '\r' |
    awk -v s="[$1]" '/^\[/ { on = ($0 == s); next } on'
}
saved() {
  ini_section Wheel | grep -x 'Button=3' >/dev/null &&
    ini_section Common | grep -x 'HotKeyModifiers=3' >/dev/null &&  # Ctrl+Alt
    ini_section Common | grep -x 'HotKeyCode=81'         >/dev/null # Q
}
e2e_poll 10000 saved || e2e_fail "the settings file lacks Button=3 in [Wheel] or HotKeyModifiers=3, HotKeyCode=81 in [Common]:
$(iconv -f UTF-16 -t UTF-8 "$E2E_APP/Movaly.ini" | head -n 20)"

settings_click Button 'ヘルプ'
settings_error_box "'ヘルプ' without Movaly.html beside the program"
e2e_screenshot help-missing
settings_error_texts | grep -xF 'ヘルプファイル「Movaly.html」が見つかりません。' >/dev/null ||
  e2e_fail "the 'Error' box does not say the help file is missing: $ERROR_BOX"
settings_close_error_box

settings_activate
settings_click Button '閉じる'
settings_wait_closed || e2e_fail "'閉じる' did not close the settings window"
e2e_alive "$MOVALY" || e2e_fail "Movaly ended with the settings window"

wheel_case "after closing, the emergency-exit hotkey ends Movaly"
press_exit_hotkey
e2e_wait_exit "$MOVALY" 10000 || e2e_fail "Movaly still running 10 s after Ctrl+Alt+Q with the window closed"
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "Movaly exited with code $E2E_EXIT_CODE after the hotkey, not 0"
e2e_pass
