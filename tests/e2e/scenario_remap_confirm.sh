#!/usr/bin/env bash
# Remapping the left button never locks the user out. On the chattering
# page (remap method) the user makes the first button act as the fourth:
# the change is in force at once (a left click on another window arrives
# as an X button) and a confirmation asks whether to keep it. Unanswered,
# it goes back by itself. Asked again, "この設定を使用する" is clicked with
# the remapped left button itself, since clicks on the program's own
# windows are never remapped; so are "元に戻す" in the settings window and
# an item of the tray menu. Screenshot of the confirmation.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/shell_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/screen_lib.sh"
e2e_scenario_init remap_confirm

UNCHANGED='変更しない（チャタリング対策対象外）'
AS_X1='第４ボタン（戻るボタン）として動作する'
e2e_install_movaly $'[Common]\nTrayLeftClick=2\n[Chattering]\nChange=1\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
wheel_start_probe plain
# On the probe, above where the settings window and its dialogs open.
PX=120 PY=120

# probe_click EXPECTED: a left click on the probe arrives as EXPECTED
# ("L" or "X").
probe_click() {
  wheel_case "a left click on another window arrives as button $1"
  xdotool mousemove "$PX" "$PY" click 1
  wheel_wait_msg 'msg=WM_[LX]BUTTONUP' 1 5000
  wheel_expect_msgs 'msg=WM_[LRMX]BUTTON' "plain WM_${1}BUTTONDOWN
plain WM_${1}BUTTONUP"
}
# remap_left: the first button's list, its item "as the fourth button",
# with real clicks; returns once the confirmation shows.
remap_left() {
  settings_activate
  settings_click ComboBox "$UNCHANGED" 1
  settings_pick_item 4 6
  e2e_probe wait-window --class TMV_RemapConfirmF --visible --timeout 5000 >/dev/null ||
    e2e_fail "remapping the left button asked for no confirmation"
}
first_button() { settings_text ComboBox 2; }
# confirm_rect CLASS [TEXT]: "x y w h" of the confirmation's control.
confirm_rect() {
  e2e_probe windows --children | awk -F'\t' -v cls="class=$1" -v text="text=${2:-}" -v any="${2:+x}" '
    /^window/ { d = ($0 ~ /\tclass=TMV_RemapConfirmF\t/); next }
    d && /^control/ && $6 == cls && (any == "" || $7 == text) { split(substr($5, 6), r, ","); print r[1], r[2], r[3], r[4] }'
}
confirm_button() { confirm_rect Button "$1"; }

settings_open_by_tray
settings_page 5
probe_click L

e2e_note "case: unanswered, the confirmation goes back by itself"
remap_left
sleep 0.5  # painted
screen_shot confirmation
# Its face is one plain colour from the edge to the buttons, and its text
# is drawn on it.
read -r kx ky kw kh < <(confirm_button 'この設定を使用する') || e2e_fail "no keep button in the confirmation"
read -r lx ly lw lh < <(confirm_rect Static) || e2e_fail "no text in the confirmation"
face=$(screen_pixel $((kx - 4)) $((ky + kh / 2)))
[ "$face" != '#000000' ] || e2e_fail "the confirmation's face is black ($SCREEN_SHOT)"
screen_expect_run "$face" row $((ky + kh / 2)) $((lx + 2)) $((kx - 4)) "the confirmation's face left of its buttons"
read -r tw th _ < <(screen_box "$face" "$lx" "$ly" "$lw" "$lh")
[ "$tw" -gt $((lw / 2)) ] && [ "$th" -gt 20 ] || e2e_fail "the confirmation's text covers only ${tw}x$th of ${lw}x$lh ($SCREEN_SHOT)"
text=$(e2e_probe windows --children | awk -F'\t' '/^window/ { d = ($0 ~ /class=TMV_RemapConfirmF/); next } d && /class=Static/ { print substr($7, 6) }')
grep -q '秒後に元の設定に戻ります。' <<<"$text" || e2e_fail "the confirmation reads: $text"
probe_click X  # in force while it asks
e2e_probe wait-window --class TMV_RemapConfirmF --gone --timeout 25000 >/dev/null ||
  e2e_fail "the confirmation did not go back by itself"
[ "$(first_button)" = "$UNCHANGED" ] || e2e_fail "after going back the first button reads '$(first_button)'"
probe_click L

e2e_note "case: kept with a click of the remapped left button"
remap_left
read -r kx ky kw kh < <(confirm_button 'この設定を使用する') || e2e_fail "no keep button in the confirmation"
xdotool mousemove $((kx + kw / 2)) $((ky + kh / 2)) click 1
e2e_probe wait-window --class TMV_RemapConfirmF --gone --timeout 5000 >/dev/null ||
  e2e_fail "a left click on 'この設定を使用する' did not answer the confirmation"
[ "$(first_button)" = "$AS_X1" ] || e2e_fail "after keeping it the first button reads '$(first_button)'"
probe_click X

e2e_note "case: '元に戻す' clicked with the remapped left button"
settings_activate
settings_click Button '元に戻す'
e2e_poll 5000 eval '[ "$(first_button)" = "$UNCHANGED" ]' ||
  e2e_fail "a left click on '元に戻す' did not reload the settings: '$(first_button)'"
probe_click L

e2e_note "case: the tray menu's item clicked with the remapped left button"
remap_left
read -r kx ky kw kh < <(confirm_button 'この設定を使用する') || e2e_fail "no keep button in the confirmation"
xdotool mousemove $((kx + kw / 2)) $((ky + kh / 2)) click 1
e2e_probe wait-window --class TMV_RemapConfirmF --gone --timeout 5000 >/dev/null || e2e_fail "not kept"
settings_activate
settings_click Button '閉じる'
settings_wait_closed || e2e_fail "a left click on '閉じる' did not close the settings window"
xdotool mousemove 400 300
shell_open_menu 0x205
shell_click_item 3 6  # "設定(&S)"
settings_wait_open || e2e_fail "a left click on the tray menu's '設定' opened nothing"
e2e_alive "$MOVALY" || e2e_fail "Movaly ended"
e2e_pass "screenshot in $E2E_SHOTS/remap_confirm-confirmation.png"
