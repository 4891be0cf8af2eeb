#!/usr/bin/env bash
# A new application entry takes effect the moment "登録" closes its dialog:
# over a probe window the wheel mode first sends wheel messages; the user
# adds an entry from the grid's menu, points at the probe during the
# countdown (its class is read), chooses scroll-bar messages up and down,
# and the next gesture over the same window scrolls with WM_VSCROLL, before
# anything is saved. Then "保存する" writes the entry's line, and "定義保存"
# opens the system's save dialog and writes a definition file. Screenshots
# of the countdown, the grid and the IME page's mark grids.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init app_list_live

HOLD=0.8
e2e_install_movaly $'[Common]\nTrayLeftClick=2\n[Wheel]\nButton=3\nStartTime=2\nCancelTime=20\nVertical=25\nHorizontal=25\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
wheel_start_probe bars
e2e_focus_probe bars
# Left of where the settings window opens (centred, 740 wide on 1280).
AX=150 AY=500

# up_gesture: the wheel gesture at the anchor, two steps up, a click to end it.
up_gesture() {
  wheel_arm "$AX" "$AY" "$HOLD"
  wheel_move_away "$AX" "$AY" 0 -50
  xdotool click 1
  wheel_sentinel "$AX" "$AY"
  UP=$(wheel_moves_at "$AX" $((AY - 50)))
}
SCROLLS='msg=WM_(MOUSE|MOUSEH)WHEEL|msg=WM_[VH]SCROLL'
# Scroll-bar messages per step: the system's lines per notch.
LINES=$(timeout 30 wine reg query 'HKCU\Control Panel\Desktop' /v WheelScrollLines </dev/null 2>/dev/null |
  tr -d '\r' | awk '$1 == "WheelScrollLines" { print $3 }')
LINES=${LINES:-3}

wheel_case "no entry yet: wheel messages"
up_gesture
wheel_expect_msgs "$SCROLLS" "$(wheel_repeat $((2 * UP)) 'bars WM_MOUSEWHEEL delta=120')"

settings_open_by_tray
settings_page 2
read -r gx gy gw gh < <(settings_rect TMovalyStringGrid '') || e2e_fail "no application grid on the wheel page"
# The empty first row, below the header.
xdotool mousemove $((gx + 60)) $((gy + 26)) click 3
sleep 0.8
xdotool key Down Return
e2e_probe wait-window --class TMV_SettingSubF --visible --timeout 10000 >/dev/null ||
  e2e_fail "'追加' did not open the entry dialog"
dlg=$(timeout 20 xdotool search --sync --onlyvisible --name '^アプリケーション情報登録画面$' | head -n 1) ||
  e2e_fail "the dialog is not on the X display"
xdotool windowactivate --sync "$dlg"
xdotool type "Probe"
# "クラス名-完全", then "…"; the pointer goes to the probe while it counts.
xdotool key Tab Down
sleep 0.3
xdotool key Tab Tab space
xdotool mousemove "$AX" "$AY"
sleep 1.2
e2e_screenshot countdown
e2e_probe windows --children | grep $'\ttext=対象となるアプリケーションの上に' >/dev/null ||
  e2e_fail "no countdown message in the dialog"
sleep 5
picked=$(e2e_probe windows --children | awk -F'\t' '/^window/ { d = ($0 ~ /class=TMV_SettingSubF/); next }
  d && /class=Edit/ { print substr($7, 6) }' | sed -n 2p)
[ "$picked" = MovalyProbeBars ] || e2e_fail "the countdown read '$picked', not the probe's class"
# Vertical "スクロール", horizontal "ホイール", "登録".
xdotool key Tab Down Down Tab Down Tab space
e2e_probe wait-window --class TMV_SettingSubF --gone --timeout 10000 >/dev/null ||
  e2e_fail "'登録' did not close the dialog"
sleep 0.5
e2e_screenshot grid

wheel_case "the new entry, unsaved: scroll-bar messages up and down"
up_gesture
wheel_expect_msgs "$SCROLLS" "$(wheel_repeat $((2 * UP * LINES)) 'bars WM_VSCROLL code=0')"

# "保存する": the entry's line in the settings file.
settings_activate
settings_click Button 保存する
ini="$E2E_APP/Movaly.ini"
line=
for _ in $(seq 50); do
  # A copy: the file may be half written.
  cp "$ini" "$E2E_RUN/saved.ini" 2>/dev/null || true
  line=$( { iconv -f UTF-16 -t UTF-8 "$E2E_RUN/saved.ini" 2>/dev/null || true; } | tr -d '\r' | grep '^1=' || true)
  [ -n "$line" ] && break
  sleep 0.2
done
[ "$line" = $'1=Probe\t0\tMovalyProbeBars\t1\t0' ] || e2e_fail "the saved settings hold no such entry: '$line'"

# "定義保存": the system's save dialog; a name typed there gets the list.
# ASCII: xdotool drops characters it has to map onto a spare key.
def="$E2E_RUN/definition.ini"
rm -f "$def"
settings_click Button 定義保存
e2e_probe wait-window --class '#32770' --visible --timeout 15000 >/dev/null ||
  e2e_fail "'定義保存' showed no save dialog"
sleep 1
e2e_screenshot save-dialog
xdotool type --delay 30 "$(winepath -w "$E2E_RUN" 2>/dev/null)\\definition"
xdotool key Return
e2e_poll 10000 test -s "$def" || e2e_fail "no definition file after the save dialog"
defline=$( { iconv -f UTF-16 -t UTF-8 "$def" 2>/dev/null || cat "$def"; } | tr -d '\r' | grep '^1=' || true)
[ "$defline" = $'1=Probe\t0\tMovalyProbeBars\t1\t0' ] || e2e_fail "the definition file holds '$defline'"
# The IME page's mark grids, greyed while the marks are off, then on.
settings_activate
settings_page 6
xdotool mousemove 2 2
sleep 0.5
e2e_screenshot ime-marks-off
settings_click Button 日本語入力時、マウスカーソルにマークをつける
xdotool mousemove 2 2
sleep 0.8
e2e_screenshot ime-marks
e2e_alive "$MOVALY" || e2e_fail "Movaly ended"
e2e_pass "screenshots in $E2E_SHOTS/app_list_live-*.png"
