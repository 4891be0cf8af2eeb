#!/usr/bin/env bash
# A new user's first minutes with the settings window, by keyboard only: the
# greeting opens it, Ctrl+Tab walks the seven pages (a screenshot of each,
# kept for looking at and for the help file), "ヘルプ" without a help file
# says so, and "閉じる" closes it while the program goes on.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init setting_window

e2e_install_movaly
e2e_start_movaly MOVALY
settings_open_first_run
wid=$SETTINGS_WID
index=0
for page in intro common wheel cursor bigcursor chattering ime; do
  # The page is selected; its controls paint right after.
  sleep 0.3
  e2e_screenshot "$page"
  xdotool key ctrl+Tab
  index=$(((index + 1) % 7))
  settings_wait_page "$index" || e2e_fail "Ctrl+Tab on the $page page did not select page $index"
done
# Seven steps come back to the first page, whose only control is its text:
# the first Tab after the tabs is "ヘルプ".
xdotool key Tab space
e2e_probe wait-window --class '#32770' --title 'Error' --visible --timeout 10000 >/dev/null ||
  e2e_fail "'ヘルプ' without Movaly.html beside the program showed no error"
e2e_screenshot help-missing
xdotool windowactivate --sync "$(x_window_named '^Error$')" key Return
e2e_probe wait-window --class '#32770' --title 'Error' --gone --timeout 10000 >/dev/null ||
  e2e_fail "the error box did not close"

# "ヘルプ", "マウスのプロパティを表示", then "閉じる": save and revert are off.
xdotool windowactivate --sync "$wid" key Tab Tab space
e2e_probe wait-window --class TMV_SettingF --gone --timeout 10000 >/dev/null ||
  e2e_fail "'閉じる' did not close the settings window"
sleep 1
e2e_alive "$MOVALY" || e2e_fail "Movaly ended with the settings window"
e2e_probe wait-window --class TMV_MainF --timeout 5000 >/dev/null || e2e_fail "the main window is gone"
e2e_pass "screenshots in $E2E_SHOTS/setting_window-*.png"
