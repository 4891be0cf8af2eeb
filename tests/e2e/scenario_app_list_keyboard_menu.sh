#!/usr/bin/env bash
# The application grid's pop-up menu opened from the keyboard acts on the
# row the user selected: a click selects the middle of three entries,
# Shift+F10 opens the menu, "変更" shows that entry in the dialog (not the
# one below it), Escape leaves it; Shift+F10 again and "削除" deletes that
# entry; "保存する" writes the other two. Screenshots of the menu and the
# dialog.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init app_list_keyboard_menu

e2e_install_movaly $'[Common]\nTrayLeftClick=2\n[Wheel]\nButton=3\n[AppList]\n1=Alpha\t1\talpha\t1\t1\n2=Bravo\t1\tbravo\t1\t1\n3=Charlie\t1\tcharlie\t1\t1\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
settings_open_by_tray
settings_page 2
read -r gx gy gw gh < <(settings_rect TMovalyStringGrid '') || e2e_fail "no application grid on the wheel page"

# The entry dialog's first edit: the application name.
dialog_name() {
  e2e_probe windows --children | awk -F'\t' '/^window/ { d = ($0 ~ /class=TMV_SettingSubF/); next }
    d && /class=Edit/ { print substr($7, 6); exit }'
}

# Rows are 16 pixels at 96 dpi below a header row of the same height; the
# second entry's row, well inside it.
xdotool mousemove $((gx + 60)) $((gy + 2 + 16 * 2 + 8)) click 1
sleep 0.5
xdotool key shift+F10
sleep 0.8
e2e_screenshot menu
# "追加", "変更", "削除".
xdotool key Down Down Return
e2e_probe wait-window --class TMV_SettingSubF --visible --timeout 10000 >/dev/null ||
  e2e_fail "'変更' from Shift+F10 did not open the entry dialog"
sleep 0.3
e2e_screenshot dialog
name=$(dialog_name)
[ "$name" = Bravo ] || e2e_fail "Shift+F10 after a click on 'Bravo' edits '$name'"
dlg=$(timeout 20 xdotool search --sync --onlyvisible --name '^アプリケーション情報登録画面$' | head -n 1) ||
  e2e_fail "the dialog is not on the X display"
xdotool windowactivate --sync "$dlg" key Escape
e2e_probe wait-window --class TMV_SettingSubF --gone --timeout 10000 >/dev/null ||
  e2e_fail "Escape did not close the dialog"

settings_activate
xdotool mousemove $((gx + 60)) $((gy + 2 + 16 * 2 + 8)) click 1
sleep 0.5
xdotool key shift+F10
sleep 0.8
xdotool key Down Down Down Return
sleep 0.5
settings_save_all
list=$(settings_saved_app_list | cut -f1)
[ "$list" = $'1=Alpha\n2=Charlie' ] || e2e_fail "after '削除' from Shift+F10 on 'Bravo' the list is: $list"
e2e_alive "$MOVALY" || e2e_fail "Movaly ended"
e2e_pass "screenshots in $E2E_SHOTS/app_list_keyboard_menu-*.png"
