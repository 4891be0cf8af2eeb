#!/usr/bin/env bash
# One picture of each of the settings window's seven pages, for the help
# file and for looking at the layout: Movaly under Wine on the e2e session's
# virtual display, the window opened from the tray, each page chosen as a
# user would (a click on the tabs, the arrow keys), the window's own area
# saved as NN-page.png.
#   scripts/settings-screenshots.sh [OUT_DIR]   (default build/native/shots/settings;
#                                                uses or starts the e2e session)
# Needs the win64 build (Movaly.exe, probe.exe).
#   MOVALY_SHOTS_INI=FILE   start Movaly with this settings file instead of a
#                           bare one (UTF-16 with a byte-order mark when it
#                           holds Japanese text); it must keep TrayLeftClick=2,
#                           the tray click that opens the window.
#   MOVALY_SHOTS_LANG=en    the settings file makes the window English
#                           (Language=2): the window and its editors are
#                           found by their English titles and the pictures
#                           are named en-NN-page.png; ja (the default) for a
#                           Japanese window.
#   MOVALY_SHOTS_ALL=1      also the windows the pages open: the key-hide map
#                           ("詳細設定", 08-keymap.png) and the application
#                           entry dialog (the list's "追加", 09-appentry.png,
#                           filled in as an example), and the tray menu with
#                           its cleaning submenu open (10-traymenu.png). The
#                           settings file must enable both buttons: KeyHide=1
#                           and a wheel button.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../tests/e2e/lib.sh"
OUT=$(mkdir -p "${1:-$MOVALY_SOURCE_DIR/build/native/shots/settings}" && cd "${1:-$MOVALY_SOURCE_DIR/build/native/shots/settings}" && pwd)

e2e_use_or_start_session
. "$here/../tests/e2e/settings_lib.sh"
# The words the script looks for, as the program's tables have them.
case ${MOVALY_SHOTS_LANG:-ja} in
  ja)
    prefix=''
    keys_button='詳細設定'
    keymap_title='キー入力時にマウスカーソルを消す、表示する、何もしないを設定する画面'
    entry_title='アプリケーション情報登録画面'
    ;;
  en)
    prefix='en-'
    SETTINGS_TITLE='Settings'
    keys_button='Keys...'
    keymap_title='Keys that hide the cursor, show it, or do nothing'
    entry_title='Application entry'
    ;;
  *) echo "MOVALY_SHOTS_LANG must be ja or en" >&2; exit 2 ;;
esac
e2e_scenario_init settings_screenshots
e2e_on_cleanup e2e_stop_own_session

# A left click on the tray icon opens the window.
if [ -n "${MOVALY_SHOTS_INI:-}" ]; then
  e2e_install_movaly
  cp "$MOVALY_SHOTS_INI" "$E2E_APP/Movaly.ini"
else
  e2e_install_movaly $'[Common]\nTrayLeftClick=2\n'
fi
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY

if [ "${MOVALY_SHOTS_ALL:-0}" = 1 ]; then
  # The tray menu as a right click on the icon opens it at the pointer, with
  # the pointer resting on "掃除(&C)" so that its submenu shows too.
  xdotool mousemove 300 200
  e2e_probe post TMV_MainF 0x401 0 0x205 >/dev/null || e2e_fail "cannot post to TMV_MainF"
  menu=$(e2e_probe wait-window --class '#32768' --visible --timeout 10000) || e2e_fail "no tray menu"
  IFS=, read -r mx my mw mh <<<"$(e2e_field "$(head -n 1 <<<"$menu")" rect)"
  # The third of six items, inside a 3-pixel frame.
  h=$(((mh - 6) / 6))
  xdotool mousemove $((mx + mw / 3)) $((my + 3 + h * 2 + h / 2))
  e2e_poll 5000 eval '[ "$(e2e_probe windows | grep -cP "\tvisible=1\t.*\tclass=#32768\t")" -ge 2 ]' ||
    e2e_fail "the cleaning submenu did not open"
  sleep 0.5
  # Both menus on a white ground as large as their union, from the screen.
  rects=$(e2e_probe windows | awk -F'\t' '$1 == "window" && $4 == "visible=1" && $7 == "class=#32768" {
      print substr($6, 6) }' | tr ',' ' ')
  read -r ux uy uw uh < <(awk '{ if (NR == 1 || $1 < x0) x0 = $1; if (NR == 1 || $2 < y0) y0 = $2
      if (NR == 1 || $1 + $3 > x1) x1 = $1 + $3; if (NR == 1 || $2 + $4 > y1) y1 = $2 + $4 }
      END { print x0, y0, x1 - x0, y1 - y0 }' <<<"$rects")
  import -window root "$E2E_RUN/screen.png" 2>/dev/null || e2e_fail "no screenshot of the tray menu"
  args=(-size "${uw}x${uh}" xc:white)
  while read -r x y w h; do
    args+=(\( "$E2E_RUN/screen.png" -crop "${w}x${h}+${x}+${y}" +repage \) -geometry "+$((x - ux))+$((y - uy))" -composite)
  done <<<"$rects"
  convert "${args[@]}" "$OUT/${prefix}10-traymenu.png" || e2e_fail "cannot compose the tray menu's picture"
  echo "$OUT/${prefix}10-traymenu.png"
  # A click beside the menus closes them.
  xdotool mousemove $((mx + mw * 3)) $((my + mh * 4)) click 1
  e2e_poll 5000 eval '! e2e_probe windows | grep -P "\tvisible=1\t.*\tclass=#32768\t" >/dev/null' ||
    e2e_fail "a click beside the tray menu did not close it"
fi

e2e_probe post TMV_MainF 0x401 0 0x202 >/dev/null || e2e_fail "cannot post to TMV_MainF"
settings_wait_open || e2e_fail "the tray click did not open the settings window"
settings_activate
xid=$(settings_xid)

# shoot XID FILE: the window's own area, once two pictures in a row agree
# (some controls finish painting well after they show: track bars' ticks
# under load).
shoot() {
  local prev="$E2E_RUN/prev.png"
  import -window "$1" "$prev" 2>/dev/null || e2e_fail "no screenshot of window $1"
  for ((try = 0; try < 20; try++)); do
    sleep 0.5
    import -window "$1" "$2" 2>/dev/null || e2e_fail "no screenshot of window $1"
    [ "$(compare -metric AE "$prev" "$2" null: 2>&1 || true)" = 0 ] && break
    cp "$2" "$prev"
  done
  echo "$2"
}

for i in "${!SETTINGS_PAGES[@]}"; do
  settings_page "$i"
  # No hover highlight, no tooltip in the picture.
  xdotool mousemove 2 2
  shoot "$xid" "$OUT/${prefix}$(printf '%02d' $((i + 1)))-${SETTINGS_PAGES[$i]}.png"
done

if [ "${MOVALY_SHOTS_ALL:-0}" = 1 ]; then
  window_named() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }

  # The key-hide map, from "詳細設定" on the cursor page; closed by its close
  # box (Alt+F4), which leaves every key as it was.
  settings_page 3
  settings_click Button "$keys_button"
  e2e_probe wait-window --class TMV_KeyboardF --visible --timeout 10000 >/dev/null ||
    e2e_fail "'$keys_button' did not open the key-hide map (is KeyHide=1 in the settings file?)"
  kid=$(window_named "$keymap_title") ||
    e2e_fail "the key-hide map is not on the X display"
  xdotool mousemove 2 2
  shoot "$kid" "$OUT/${prefix}08-keymap.png"
  xdotool windowactivate --sync "$kid" key alt+F4
  e2e_probe wait-window --class TMV_KeyboardF --gone --timeout 10000 >/dev/null ||
    e2e_fail "Alt+F4 did not close the key-hide map"

  # The entry dialog, from "追加" of the application list's menu, filled in
  # as a user would for Notepad; Escape leaves the list as it was.
  settings_activate
  settings_page 2
  read -r gx gy gw gh < <(settings_rect TMovalyStringGrid '') || e2e_fail "no application list on the wheel page"
  xdotool mousemove $((gx + 60)) $((gy + gh - 10)) click 3
  sleep 0.8
  xdotool key Down Return
  e2e_probe wait-window --class TMV_SettingSubF --visible --timeout 10000 >/dev/null ||
    e2e_fail "'追加' did not open the entry dialog (is a wheel button chosen in the settings file?)"
  did=$(window_named "$entry_title") || e2e_fail "the entry dialog is not on the X display"
  xdotool windowactivate --sync "$did"
  # Name, mode "クラス名-曖昧" (typed names allowed), class, "スクロール", "無し".
  xdotool type Notepad
  xdotool key Tab Down Down Tab
  xdotool type Notepad
  xdotool key Tab Tab Down Down Tab Down Down Down
  xdotool mousemove 2 2
  shoot "$did" "$OUT/${prefix}09-appentry.png"
  xdotool key Escape
  e2e_probe wait-window --class TMV_SettingSubF --gone --timeout 10000 >/dev/null ||
    e2e_fail "Escape did not close the entry dialog"
fi
e2e_pass "$OUT"
