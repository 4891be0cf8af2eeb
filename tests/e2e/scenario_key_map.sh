#!/usr/bin/env bash
# The key-hide map as a user meets it: "詳細設定" on the cursor page opens
# the drawn keyboard; a click on Esc makes it a key that shows the pointer,
# "登録" and "保存する" put that into the settings file. Then a second visit
# changes Esc, the L-shaped Enter and every key at once, and "キャンセル"
# puts every state back: saving again writes the very same bytes. Last, a
# change left in force by the caption's close box is saved like one that
# "登録" confirms.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/screen_lib.sh"
e2e_scenario_init key_map

e2e_install_movaly $'[Common]\nTrayLeftClick=2\n[CursorControl]\nKeyHide=1\n'
ini="$E2E_APP/Movaly.ini"
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
settings_open_by_tray
settings_page 3

# The map's controls as the probe lists them.
map_controls() {
  e2e_probe windows --children | awk -F'\t' '
    /^window/ { inside = ($0 ~ /\tclass=TMV_KeyboardF\t/); next }
    inside && /^control/'
}
# map_rect CLASS TEXT: "x y w h" of the map's control.
map_rect() {
  map_controls | awk -F'\t' -v cls="class=$1" -v text="text=$2" '
    $6 == cls && $7 == text { split(substr($5, 6), r, ","); print r[1], r[2], r[3], r[4]; exit }'
}
map_click_button() {
  local x y w h
  read -r x y w h < <(map_rect Button "$1") || e2e_fail "no button '$1' on the key map"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
# map_open: "詳細設定", then KX KY, the keyboard's top-left corner on screen
# (the panel sits right below the 268-pixel keyboard at 96 dpi).
map_open() {
  settings_activate
  settings_click Button 詳細設定
  e2e_probe wait-window --class TMV_KeyboardF --visible --timeout 10000 >/dev/null ||
    e2e_fail "'詳細設定' did not open the key map"
  sleep 0.5
  local w h
  read -r KX KY w h < <(map_rect TMV_KeyboardPanel '') || e2e_fail "no panel on the key map"
  KY=$((KY - 268))
}
# map_key X Y: a click at design point X Y of the keyboard.
map_key() { xdotool mousemove $((KX + $1)) $((KY + $2)) click 1; }
# The keys' colours by state: hide, show, do nothing.
HIDE='#FFFFE0' SHOW='#FFDEAD' NONE='#C0C0C0'
# key_colour X Y: the colour of most of a 3x3 square at design point X Y of
# the keyboard (a point beside the key's cap text).
key_colour() {
  screen_shot keys
  screen_crop_colours "3x3+$((KX + $1 - 1))+$((KY + $2 - 1))" | sort | uniq -c | sort -rn | awk 'NR == 1 {print $2}'
}
# key_is X Y COLOUR NAME: waits until the key there is drawn in COLOUR.
key_is() {
  e2e_poll 10000 eval '[ "$(key_colour '"$1 $2"')" = "'"$3"'" ]' ||
    e2e_fail "$4 is drawn $(key_colour "$1" "$2"), not $3"
}
map_closed() {
  e2e_probe wait-window --class TMV_KeyboardF --gone --timeout 10000 >/dev/null || e2e_fail "the key map did not close"
  sleep 0.5
}
ini_text() { iconv -f UTF-16 -t UTF-8 "$ini" | tr -d '\r'; }
file_state() { stat -c %.9Y.%s "$ini" 2>/dev/null || echo none; }
# save: "保存する", then waits until the file has been written anew and has
# stayed the same for a second (it is written key by key).
save() {
  local before now last
  before=$(file_state)
  settings_activate
  settings_click Button 保存する
  e2e_poll 10000 eval '[ "$(file_state)" != "$before" ]' || e2e_fail "'保存する' wrote nothing"
  last=$(file_state)
  for _ in $(seq 30); do
    sleep 1
    now=$(file_state)
    [ "$now" = "$last" ] && break
    last=$now
  done
}

map_open
e2e_screenshot map
key_is 10 24 "$HIDE" Esc
map_key 24 24 # Esc: hide → show
key_is 10 24 "$SHOW" "Esc after a click"
e2e_screenshot map-esc
map_click_button 登録
map_closed
save
[ "$(ini_text | grep -c '^KeyHide27=1$')" = 1 ] || e2e_fail "Esc is not saved as a key that shows the pointer"
[ "$(ini_text | grep -cE '^KeyHide[0-9]+=[12]$')" = 1 ] || e2e_fail "keys other than Esc changed: $(ini_text | grep -E '^KeyHide[0-9]+=[12]$' | tr '\n' ' ')"
cp "$ini" "$E2E_RUN/saved.ini"

# Esc again, the upper-left part of Enter, then every key to "何もしないキーに"
# by the group change; "キャンセル" undoes all of it.
map_open
key_is 10 24 "$SHOW" "Esc as saved"
key_is 582 118 "$HIDE" Enter
map_key 24 24
key_is 10 24 "$NONE" "Esc after a second click"
map_key 582 118
key_is 582 118 "$SHOW" "Enter after a click on its upper-left part"
read -r x y w h < <(map_rect Button 何もしないキーに) || e2e_fail "no '何もしないキーに'"
xdotool mousemove $((x + 8)) $((y + h / 2)) click 1
map_click_button 変更する
key_is 80 24 "$NONE" "F1 after the change of every key"
key_is 582 118 "$NONE" "Enter after the change of every key"
e2e_screenshot map-changed
map_click_button キャンセル
map_closed
# Nothing to save: the window was not told of a change.
cmp -s "$ini" "$E2E_RUN/saved.ini" || e2e_fail "the settings file changed without a save"
# What is in force reaches the file with the next save. The file's own
# states are spoiled first (the system skips writing a key whose value is
# already there), and the check box off and on again makes a save possible.
{
  printf '\xff\xfe'
  ini_text | sed -E 's/^KeyHide27=.*/KeyHide27=2/; s/^KeyHide13=.*/KeyHide13=2/; s/^KeyHide65=.*/KeyHide65=1/; s/$/\r/' |
    iconv -f UTF-8 -t UTF-16LE
} >"$E2E_RUN/spoiled.ini"
! cmp -s "$E2E_RUN/spoiled.ini" "$E2E_RUN/saved.ini" || e2e_fail "the states in the file could not be spoiled"
cp "$E2E_RUN/spoiled.ini" "$ini"
settings_activate
settings_click Button キー入力時、すぐにマウスカーソルを消す
sleep 0.3
settings_click Button キー入力時、すぐにマウスカーソルを消す
sleep 0.3
save
cmp -s "$ini" "$E2E_RUN/saved.ini" ||
  e2e_fail "after キャンセル the saved states differ: $(diff <(iconv -f UTF-16 -t UTF-8 "$E2E_RUN/saved.ini") <(ini_text) | head -n 6 | tr '\n' ' ')"

map_open
key_is 10 24 "$SHOW" "Esc as saved"
map_key 24 24
key_is 10 24 "$NONE" "Esc after a click"
# The close box: Alt+F4 on the map, as the window manager's close does.
xdotool windowactivate --sync "$(x_window_named '^キー入力時にマウスカーソルを消す')" key alt+F4
map_closed
save
[ "$(ini_text | grep -c '^KeyHide27=2$')" = 1 ] || e2e_fail "Esc, changed before the close box, is not saved as a key that does nothing"
e2e_alive "$MOVALY" || e2e_fail "Movaly ended"
e2e_pass "screenshots in $E2E_SHOTS/key_map-*.png"
