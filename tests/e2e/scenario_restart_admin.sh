#!/usr/bin/env bash
# The tray menu's "管理者として再起動" and the hand-over behind it. Wine 8
# runs every program with a full administrator token (TokenElevation says
# elevated), so there the item stands greyed, as on Windows for a copy that
# already runs elevated; the call it makes ("runas" on the full path, "No",
# a failure) is checked through its seam in the Windows-layer tests. What
# a click starts is shown here by hand: a copy started with the program's
# hand-over arguments waits, quietly, while the old copy holds the
# single-instance name, and comes up once the old one has ended through
# its full shut-down.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/shell_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/screen_lib.sh"
e2e_scenario_init restart_admin

WM_RBUTTONUP=0x205 WM_CLOSE=0x10
ITEM=4 COUNT=6

e2e_install_movaly $'[Common]\nCursorInterval=10\n'
shell_start_movaly OLD
e2e_start_probe_window plain --hook-mouse
e2e_focus_probe plain
old=$(e2e_probe wait-window --class TMV_MainF --timeout 20000) || e2e_fail "no TMV_MainF window"
old_pid=$(e2e_field "$old" pid)

e2e_note "case: the item stands before 終了, greyed under Wine's elevated token"
PX=400 PY=300
xdotool mousemove "$PX" "$PY"
shell_open_menu "$WM_RBUTTONUP"
e2e_poll 3000 eval '[ "$(shell_menu_items | wc -l)" -ge $COUNT ]' || true
[ "$(shell_menu_items | sed -n "$((ITEM + 1))p")" = '管理者として再起動(&A)' ] ||
  e2e_fail "item $ITEM of the menu: $(shell_menu_items | tr '\n' '|')"
# Its row holds text, drawn lighter than 再初期化's (a greyed item).
screen_shot menu
h=$(((MENU_H - 6) / COUNT))
top=$((MENU_Y + 3 + h * ITEM))
bg=$(screen_pixel $((MENU_X + 2)) $((top + 1)))
read -r w _ _ _ < <(screen_box "$bg" $((MENU_X + 4)) "$top" $((MENU_W - 8)) "$h")
[ "$w" -ge 60 ] || e2e_fail "no text drawn in the item's row ($w px wide; $SCREEN_SHOT)"
darkest() { screen_crop_colours "$((MENU_W - 8))x$h+$((MENU_X + 4))+$1" | sort | awk 'NR == 1'; }
item=$(darkest "$top") first=$(darkest $((MENU_Y + 3)))
[ "$first" = '#000000' ] && [ "$item" != "$first" ] ||
  e2e_fail "the item is not greyed: its darkest pixel $item, 再初期化's $first ($SCREEN_SHOT)"
xdotool mousemove 900 700 click 1
shell_wait_no_menu

e2e_note "case: a copy handed over to waits while the old one runs"
e2e_spawn NEW "$E2E_RUN/movaly-new.out" wine "$E2E_APP/Movaly.exe" /handover "$old_pid"
sleep 3
e2e_alive "$NEW" || e2e_fail "the handed-over copy left while the old one still ran"
mains=$(e2e_probe windows | grep -P '\tclass=TMV_MainF\t' || true)
[ "$(grep -c . <<<"$mains")" -eq 1 ] && [ "$(e2e_field "$mains" pid)" = "$old_pid" ] ||
  e2e_fail "while waiting, the main windows are:"$'\n'"$mains"

e2e_note "case: the old copy ends through its exit item and the new one comes up"
xdotool mousemove "$PX" "$PY"
shell_open_menu "$WM_RBUTTONUP"
shell_click_item 5 "$COUNT"
e2e_wait_exit "$OLD" 20000 || e2e_fail "the old copy still runs 20 s after its exit item"
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "the old copy exited with code $E2E_EXIT_CODE"
e2e_poll 20000 eval '[ -n "$(e2e_probe windows | grep -P "\tclass=TMV_MainF\t" | grep -v "pid=$old_pid\b")" ]' ||
  e2e_fail "no main window of the new copy after the old one ended"
mains=$(e2e_probe windows | grep -P '\tclass=TMV_MainF\t' || true)
[ "$(grep -c . <<<"$mains")" -eq 1 ] || e2e_fail "expected one TMV_MainF window, found:"$'\n'"$mains"
new_pid=$(e2e_field "$mains" pid)
e2e_alive "$NEW" || e2e_fail "the new copy is gone"
e2e_probe wait-window --class TMV_MainF --title Movaly --timeout 5000 >/dev/null ||
  e2e_fail "the new copy's window does not answer"

e2e_probe post TMV_MainF "$WM_CLOSE" 0 0 >/dev/null
e2e_wait_exit "$NEW" 20000 || e2e_fail "the new copy did not end on WM_CLOSE"
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "the new copy exited with code $E2E_EXIT_CODE"
e2e_pass "old pid $old_pid, new pid $new_pid"
