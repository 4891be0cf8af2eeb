#!/usr/bin/env bash
# The application list as a user meets it: the wheel page's grid (greyed
# while no wheel button is chosen), "追加" from the grid's pop-up menu, the
# entry dialog's countdown reading the class of the window under the pointer,
# "登録", then "保存する" and the entry's line in the settings file.
# Screenshots of the grid, the menu and the countdown.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init app_list

e2e_install_movaly
e2e_start_movaly MOVALY
settings_open_first_run
wid=$SETTINGS_WID
xdotool key ctrl+Tab
settings_wait_page 1 || e2e_fail "Ctrl+Tab did not select the common page"
xdotool key ctrl+Tab
settings_wait_page 2 || e2e_fail "Ctrl+Tab did not select the wheel page"
sleep 0.3  # the page's controls paint right after
e2e_screenshot grid-disabled
# The first control of the page: a wheel button enables the list.
xdotool key Tab Down
sleep 0.5
# Over the grid's empty first row (its header row is one row high).
read -r gx gy gw gh < <(settings_rect TMovalyStringGrid '') || e2e_fail "no application list on the wheel page"
xdotool mousemove $((gx + 60)) $((gy + gh / 2 > gy + 40 ? gy + 40 : gy + gh / 2)) click 3
e2e_probe wait-window --class '#32768' --visible --timeout 10000 >/dev/null || e2e_fail "no pop-up menu on the grid"
e2e_screenshot menu
xdotool key Down Return
e2e_probe wait-window --class TMV_SettingSubF --visible --timeout 10000 >/dev/null ||
  e2e_fail "'追加' did not open the entry dialog"
dlg=$(x_window_named '^アプリケーション情報登録画面$') || e2e_fail "the dialog is not on the X display"
xdotool windowactivate --sync "$dlg"
xdotool type "Viewer"
# Mode "クラス名-完全", then "…": five seconds with the pointer where it is.
xdotool key Tab Down
sleep 0.3
xdotool key Tab Tab space
# What the countdown must read: the class under the pointer while it runs.
under=$(e2e_probe under | sed -n 's/^under .* class=//p')
[ -n "$under" ] || e2e_fail "no window under the pointer"
e2e_screenshot countdown
e2e_probe wait-window --class TMV_SettingSubF --visible --timeout 1000 >/dev/null ||
  e2e_fail "the entry dialog closed during the countdown"
# The countdown's five seconds end in the class name in the dialog's field.
picked() { e2e_probe windows --children | grep -P "^control\t.*\ttext=\Q$under\E\$" >/dev/null; }
e2e_poll 20000 picked || e2e_fail "the countdown never put '$under' into the dialog"
e2e_screenshot picked
# Vertical "スクロール", horizontal "ホイール", "登録".
xdotool key Tab Down Down Tab Down Tab space
e2e_probe wait-window --class TMV_SettingSubF --gone --timeout 10000 >/dev/null ||
  e2e_fail "'登録' did not close the dialog"
sleep 0.5
e2e_screenshot entry

# "保存する": the settings file holds the entry's line in its list section.
settings_click Button '保存する'
ini="$E2E_APP/Movaly.ini"
line=
for _ in $(seq 50); do
  line=$( { iconv -f UTF-16 -t UTF-8 "$ini" 2>/dev/null || true; } | tr -d '\r' | grep '^1=' || true)
  [ -n "$line" ] && break
  sleep 0.2
done
printf '%s\n' "$line" >"$E2E_RUN/line.txt"
[ "$line" = "$(printf '1=Viewer\t0\t%s\t1\t0' "$under")" ] ||
  e2e_fail "the saved settings hold no entry for class '$under': '$line'"
e2e_alive "$MOVALY" || e2e_fail "Movaly ended"
e2e_pass "saved '$line'; screenshots in $E2E_SHOTS/app_list-*.png"
