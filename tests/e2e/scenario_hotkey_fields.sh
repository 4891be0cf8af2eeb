#!/usr/bin/env bash
# The three hot-key fields as a user edits them, with the hotkeys in force
# after each close: what "閉じる" checks is what comes back registered (the
# emergency exit moved from Ctrl+A to Ctrl+B and the big cursor put on
# Ctrl+A: Ctrl+A must not end the program); a combination another program
# has taken meanwhile is named in an "Error" box; Backspace empties a field
# as a change, which saves, and an emptied field collides with nothing.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init hotkey_fields

# The emergency exit is Ctrl+A (shortcut 0x4041, RegisterHotKey's 2 and 65).
e2e_install_movaly $'[Common]\nTrayLeftClick=2\nHotKeyValue=16449\nHotKeyModifiers=2\nHotKeyCode=65\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
e2e_start_probe_window --hook-keys

# hot_field PAGE KEYS: on that page the first hot-key field (the emergency
# exit's on page 1, the big cursor's on page 4) takes the keys.
hot_field() {
  settings_page "$1"
  settings_click msctls_hotkey32 '' 1
  sleep 0.3
  xdotool key "$2"
  sleep 0.3
}
close_window() {
  settings_activate
  settings_click Button '閉じる'
  settings_wait_closed || e2e_fail "'閉じる' did not close the settings window"
  sleep 1
}
# press KEYS: into the probe, as at work in another program.
press() {
  local seen
  e2e_focus_probe
  seen=$(e2e_count 'hook=keys msg=WM_[A-Z]*KEYUP ' "$PROBE_LOG")
  xdotool key "$1"
  e2e_poll 5000 eval '[ "$(e2e_count "hook=keys msg=WM_[A-Z]*KEYUP " "$PROBE_LOG")" -gt '"$seen"' ]' ||
    e2e_fail "the probe never saw $1"
  sleep 1.5
}
# The big cursor's window is transparent while the big cursor is off.
big_alpha() { e2e_field "$(e2e_probe windows | grep -P '\tclass=TMV_BigCurF(\t|$)' | head -n 1)" alpha || true; }
# big_cursor_after KEYS on|off: KEYS, the big cursor's hotkey, switches it.
big_cursor_after() {
  press "$1"
  e2e_alive "$MOVALY" || e2e_fail "$1, the big cursor's hotkey, ended Movaly: the emergency exit came back with it"
  if [ "$2" = on ]; then
    e2e_poll 5000 eval '[ "$(big_alpha)" -gt 0 ]' || e2e_fail "$1 did not switch the big cursor on (opacity $(big_alpha))"
  else
    e2e_poll 5000 eval '[ "$(big_alpha)" = 0 ]' || e2e_fail "$1 did not switch the big cursor off (opacity $(big_alpha))"
  fi
}
# ini_value SECTION KEY: the saved value.
ini_value() {
  settings_saved_text | awk -F= -v s="[$1]" -v k="$2" '/^\[/ { inside = ($0 == s); next } inside && $1 == k { print $2; exit }'
}

e2e_note "exit moved to Ctrl+B, the big cursor on Ctrl+A, then 閉じる"
settings_open_by_tray
hot_field 1 ctrl+b
hot_field 4 ctrl+a
close_window
big_cursor_after ctrl+a on
big_cursor_after ctrl+a off

e2e_note "the big cursor on Ctrl+Alt+J, which another program takes before 閉じる"
settings_open_by_tray
hot_field 4 ctrl+alt+j
e2e_spawn HOLDER "$E2E_RUN/hold-hotkey.out" wine "$PROBE_EXE" hold-hotkey 3 0x4A 120
e2e_poll 20000 grep -q held "$E2E_RUN/hold-hotkey.out" ||
  e2e_fail "the probe could not take Ctrl+Alt+J: $(cat "$E2E_RUN/hold-hotkey.out")"
settings_activate
settings_click Button '閉じる'
settings_wait_closed || e2e_fail "'閉じる' did not close the settings window"
settings_error_box "a hotkey another program holds" 15000
e2e_screenshot hotkey-refused
settings_error_texts | grep -F '登録できませんでした' >/dev/null &&
  settings_error_texts | grep -F 'マウスカーソル切り替え用のホットキー' >/dev/null ||
  e2e_fail "the 'Error' box does not name the refused big-cursor hotkey: $ERROR_BOX"
settings_error_texts | grep -F '緊急終了用' >/dev/null && e2e_fail "the box names the emergency exit, which was taken: $ERROR_BOX"
settings_close_error_box
e2e_stop_pid "$HOLDER" 5000 || e2e_fail "the probe holding Ctrl+Alt+J did not end"

e2e_note "the big cursor on Ctrl+B like the exit, then Backspace in the exit's field, then 保存する"
settings_open_by_tray
hot_field 4 ctrl+b
hot_field 1 BackSpace
settings_click Button '保存する'
saved() { [ "$(ini_value Common HotKeyCode)" = 0 ] && [ "$(ini_value BigCursor HotKeyCode)" = 66 ]; }
if ! e2e_poll 10000 saved; then
  box=$(e2e_probe wait-window --class '#32770' --title 'Error' --visible --timeout 1000 2>/dev/null || true)
  e2e_fail "the emptied emergency exit was not saved (Common HotKeyCode=$(ini_value Common HotKeyCode), BigCursor HotKeyCode=$(ini_value BigCursor HotKeyCode))${box:+; an 'Error' box: $box}"
fi
[ "$(ini_value Common HotKeyValue)" = 0 ] || e2e_fail "the emptied field saved the shortcut $(ini_value Common HotKeyValue)"
close_window
big_cursor_after ctrl+b on
big_cursor_after ctrl+b off

e2e_probe post TMV_MainF 0x10 0 0 >/dev/null || e2e_fail "cannot close Movaly"
e2e_wait_exit "$MOVALY" 20000 || e2e_fail "Movaly did not end"
e2e_pass "screenshot in $E2E_SHOTS/hotkey_fields-hotkey-refused.png"
