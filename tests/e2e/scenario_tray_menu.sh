#!/usr/bin/env bash
# The tray icon's menu and left-click actions, driven by the notifications
# the shell sends to the main window: the menu opens at the pointer with its
# items in order, its items act when clicked (cleaning from the sub-menu,
# the big cursor's check mark, exit), a right click opens the menu whatever
# the left-click action, and only the left button's release runs that action.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/shell_lib.sh"
e2e_scenario_init tray_menu

WM_MOUSEMOVE=0x200 WM_LBUTTONDOWN=0x201 WM_LBUTTONUP=0x202 WM_LBUTTONDBLCLK=0x203
WM_RBUTTONDOWN=0x204 WM_RBUTTONUP=0x205

MENU_ITEMS='再初期化(&R)
巨大マウスカーソル(&B)
掃除(&C)
設定(&S)
管理者として再起動(&A)
終了(&X)'
CLEANING_ITEMS='キーボード(&K)
マウス／トラックボール(&M)'

# --- Left click opens the menu ----------------------------------------------
e2e_install_movaly $'[Common]\nTrayLeftClick=1\n'
shell_start_movaly MOVALY
e2e_start_probe_window plain --hook-mouse
e2e_focus_probe plain
# Away from the edges, so the menu can open right below the pointer.
PX=400 PY=300
OUTSIDE_X=900 OUTSIDE_Y=700

e2e_note "case: a left click opens the menu at the pointer, items in order"
xdotool mousemove "$PX" "$PY"
shell_open_menu "$WM_LBUTTONUP"
[ "$MENU_X,$MENU_Y" = "$PX,$PY" ] || e2e_fail "menu at $MENU_X,$MENU_Y, pointer at $PX,$PY"
e2e_poll 3000 eval '[ "$(shell_menu_items | wc -l)" -ge 6 ]' || true
[ "$(shell_menu_items)" = "$MENU_ITEMS" ] || e2e_fail "menu items:
$(shell_menu_items)
expected:
$MENU_ITEMS"
e2e_screenshot menu
# A click outside closes it without choosing anything.
xdotool mousemove "$OUTSIDE_X" "$OUTSIDE_Y" click 1
shell_wait_no_menu

e2e_note "case: the cleaning sub-menu starts keyboard cleaning"
xdotool mousemove "$PX" "$PY"
shell_open_menu "$WM_RBUTTONUP"
read -r x y < <(shell_menu_point 2 6)
xdotool mousemove "$x" "$y"
e2e_poll 5000 eval '[ "$(e2e_probe windows | grep -c "visible=1.*class=#32768")" -ge 2 ]' ||
  e2e_fail "the cleaning sub-menu did not open"
sub=$(e2e_probe windows | grep 'visible=1.*class=#32768' | grep -v "rect=$MENU_X,$MENU_Y,")
shell_menu_rect "$sub"
[ "$MENU_X" -ge $((PX + 100)) ] || e2e_fail "the sub-menu is not beside its item: $sub"
e2e_poll 3000 eval '[ "$(shell_menu_items all | wc -l)" -ge 8 ]' || true
[ "$(shell_menu_items all | tail -n 2)" = "$CLEANING_ITEMS" ] || e2e_fail "sub-menu items:
$(shell_menu_items all | tail -n +7)
expected:
$CLEANING_ITEMS"
shell_click_item 0 2
shell_wait_no_menu
shell_check_cleaning_screen '掃除が終了したらクリックして下さい。'
xdotool mousemove "$OUTSIDE_X" "$OUTSIDE_Y" click 1
shell_check_parked

e2e_note "case: the big cursor item toggles its check mark"
for expect in '巨大マウスカーソル(&B) [checked]' '巨大マウスカーソル(&B)'; do
  xdotool mousemove "$PX" "$PY"
  shell_open_menu "$WM_RBUTTONUP"
  shell_click_item 1 6
  shell_wait_no_menu
  xdotool mousemove "$PX" "$PY"
  shell_open_menu "$WM_RBUTTONUP"
  e2e_poll 3000 eval '[ "$(shell_menu_items | wc -l)" -ge 6 ]' || true
  [ "$(shell_menu_items | sed -n 2p)" = "$expect" ] || e2e_fail "after a click on the big cursor item:
$(shell_menu_items)"
  xdotool mousemove "$OUTSIDE_X" "$OUTSIDE_Y" click 1
  shell_wait_no_menu
done

e2e_note "case: the exit item ends Movaly with exit code 0"
xdotool mousemove "$PX" "$PY"
shell_open_menu "$WM_RBUTTONUP"
shell_click_item 5 6
e2e_wait_exit "$MOVALY" 10000 || e2e_fail "Movaly still running 10 s after the exit item"
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "Movaly exited with code $E2E_EXIT_CODE"

# --- Left click exits -------------------------------------------------------
e2e_install_movaly $'[Common]\nTrayLeftClick=7\n'
shell_start_movaly MOVALY

e2e_note "case: other mouse messages run no action; a right click still opens the menu"
for m in "$WM_MOUSEMOVE" "$WM_LBUTTONDOWN" "$WM_LBUTTONDBLCLK" "$WM_RBUTTONDOWN"; do shell_notify "$m"; done
xdotool mousemove "$PX" "$PY"
shell_open_menu "$WM_RBUTTONUP"
[ "$(shell_menu_count)" = 1 ] || e2e_fail "$(shell_menu_count) menus opened, expected 1"
xdotool mousemove "$OUTSIDE_X" "$OUTSIDE_Y" click 1
shell_wait_no_menu
e2e_alive "$MOVALY" || e2e_fail "Movaly ended on a notification other than the left button's release"

e2e_note "case: a left click with action 7 ends Movaly with exit code 0"
shell_notify "$WM_LBUTTONUP"
e2e_wait_exit "$MOVALY" 10000 || e2e_fail "Movaly still running 10 s after the left click"
[ "$E2E_EXIT_CODE" = 0 ] || e2e_fail "Movaly exited with code $E2E_EXIT_CODE"

e2e_pass
