#!/usr/bin/env bash
# The list and map editors on a display at 150 % (144 dpi): the application
# grid and the IME mark grids, the entry dialog while it counts down, and the
# key map, which at 1.5 times its size no longer fits the screen and keeps
# inside the work area with scroll bars. Screenshots of each, to look at.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init editors_150

# The display's resolution is read by each program as it starts.
desktop='HKCU\Control Panel\Desktop'
timeout 30 wine reg add "$desktop" /v LogPixels /t REG_DWORD /d 144 /f </dev/null >/dev/null 2>&1 ||
  e2e_fail "cannot set LogPixels"
e2e_on_cleanup "timeout 30 wine reg delete '$desktop' /v LogPixels /f </dev/null >/dev/null 2>&1"

apps=$'[AppList]\n1=Viewer\t0\tViewerWnd\t1\t0\n2=Mail reader\t3\t- Mail\t0\t2\n'
e2e_install_movaly $'[Common]\nTrayLeftClick=2\n[Wheel]\nButton=3\n[CursorControl]\nKeyHide=1\n[Ime]\nMark=1\n'"$apps"
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
settings_open_by_tray

# window_rect CLASS: "x y w h" of the visible top-level window of CLASS.
window_rect() {
  local line
  line=$(e2e_probe wait-window --class "$1" --visible --timeout 10000) || e2e_fail "no window $1"
  e2e_field "$(head -n 1 <<<"$line")" rect | tr , ' '
  echo
}
# inside_screen CLASS: the window lies on the 1280 × 1024 screen.
inside_screen() {
  local x y w h
  read -r x y w h < <(window_rect "$1")
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ] ||
    e2e_fail "$1 at $x,$y ${w}x$h leaves the screen"
}

# The grid's rows and columns follow the resolution.
settings_page 2
read -r gx gy gw gh < <(settings_rect TMovalyStringGrid '') || e2e_fail "no application grid"
[ "$gw" -ge 1000 ] || e2e_fail "the application grid is ${gw} wide, not scaled (716 × 1.5)"
e2e_screenshot grid
settings_page 6
e2e_screenshot ime-marks

# The entry dialog, counting down over the list.
settings_page 2
xdotool mousemove $((gx + 60)) $((gy + 36)) click 3
sleep 0.8
xdotool key Down Return
e2e_probe wait-window --class TMV_SettingSubF --visible --timeout 10000 >/dev/null ||
  e2e_fail "'追加' did not open the entry dialog"
read -r dx dy dw dh < <(window_rect TMV_SettingSubF)
[ "$dw" -ge 606 ] || e2e_fail "the entry dialog is ${dw} wide, not scaled (404 × 1.5)"
dlg=$(timeout 20 xdotool search --sync --onlyvisible --name '^アプリケーション情報登録画面$' | head -n 1)
xdotool windowactivate --sync "$dlg"
xdotool type "Scaled"
xdotool key Tab Down
sleep 0.3
xdotool key Tab Tab space
sleep 1.2
e2e_screenshot countdown
xdotool key Escape
sleep 0.5
xdotool key Escape
e2e_probe wait-window --class TMV_SettingSubF --gone --timeout 10000 >/dev/null || e2e_fail "Escape did not close the dialog"

# The key map: larger than the screen at this resolution.
settings_activate
settings_page 3
settings_click Button 詳細設定
e2e_probe wait-window --class TMV_KeyboardF --visible --timeout 10000 >/dev/null || e2e_fail "no key map"
sleep 0.8
inside_screen TMV_KeyboardF
e2e_screenshot key-map
xid=$(timeout 10 xdotool search --sync --onlyvisible --name '^キー入力時にマウスカーソルを消す' | head -n 1)
xdotool windowactivate --sync "$xid" key Escape
e2e_alive "$MOVALY" || e2e_fail "Movaly ended"
e2e_pass "screenshots in $E2E_SHOTS/editors_150-*.png"
