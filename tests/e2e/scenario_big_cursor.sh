#!/usr/bin/env bash
# The big cursor as the screen shows it. A picture file follows the pointer
# with its hot spot on it and its key colour (the bottom-right pixel's)
# showing the window below; the tray menu item and the hotkey switch it off
# and on. (The magnified cursor, without a file, has a scenario of its own.)
#
# Under Wine every cursor of another program reads as an application's own,
# so BigCurOrgCur=3 ("両方表示") is what lets the picture show over the probe;
# and Wine on this display (no compositing manager) draws a layered window
# whatever its opacity, so "off" is read as opacity 0 and a picture that no
# longer follows the pointer.
# Read from screenshots of the display; the pointer itself never shows there.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/shell_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/screen_lib.sh"
e2e_scenario_init big_cursor

WHITE='#FFFFFF' RED='#FF0000'
WM_RBUTTONUP=0x205

# wait_shot LABEL TIMEOUT_MS CONDITION...: screenshots until CONDITION holds.
wait_shot() {
  local label=$1 timeout=$2
  shift 2
  e2e_poll "$timeout" eval 'screen_shot '"$label"' && '"$*"
}

# around X Y [R]: what is not white within R (40) pixels of X Y, as "w h dx dy"
# with its top-left relative to X Y; "nothing" when all is white.
around() {
  local r=${3:-40} w h x y
  read -r w h x y < <(screen_box "$WHITE" $(($1 - r)) $(($2 - r)) $((2 * r + 1)) $((2 * r + 1)))
  if [ "$w" = 0 ]; then echo nothing; else echo "$w $h $((x - r)) $((y - r))"; fi
}

# The 40x40 red picture, hot spot 10,10, its bottom-right 10x10 block magenta.
picture_at() {
  [ "$(around "$1" "$2")" = "40 40 -10 -10" ] && [ "$(screen_pixel $(($1 + 25)) $(($2 + 25)))" = "$WHITE" ] &&
    [ "$(screen_pixel "$1" "$2")" = "$RED" ]
}
expect_picture_at() {
  wait_shot "$1" 5000 picture_at "$2" "$3" ||
    e2e_fail "$1: no picture with its hot spot at $2,$3; around it: $(around "$2" "$3") ($SCREEN_SHOT)"
}
# The big cursor window's opacity as the probe reads it.
big_alpha() { e2e_field "$(e2e_probe windows | grep -P '\tclass=TMV_BigCurF(\t|$)' | head -n 1)" alpha || true; }

# expect_off LABEL X Y: the window is at opacity 0, and nothing shows around
# X Y, where the pointer now is, for a dozen tracker ticks and more. Wine on
# this display draws a layered window whatever its opacity, so the picture
# stays visible wherever it was last placed; it no longer follows.
expect_off() {
  e2e_poll 5000 eval '[ "$(big_alpha)" = 0 ]' || e2e_fail "$1: the big cursor window has opacity $(big_alpha), expected 0"
  if wait_shot "$1" 1500 '[ "$(around '"$2 $3"')" != nothing ]'; then
    e2e_fail "$1: something shows at $2,$3: $(around "$2" "$3") ($SCREEN_SHOT)"
  fi
}

# menu_exit: ends Movaly from its tray menu and waits for it.
menu_exit() {
  shell_open_menu "$WM_RBUTTONUP"
  shell_click_item 5 6
  e2e_wait_exit "$MOVALY" 10000 || e2e_fail "Movaly still running 10 s after the exit item"
}

convert -size 40x40 xc:red -fill magenta -draw 'rectangle 30,30 39,39' "PNG24:$E2E_RUN/big.png"
PICTURE=$(winepath -w "$E2E_RUN/big.png" 2>/dev/null)
e2e_install_movaly "[BigCursor]
ImageFile=$PICTURE
HotPointX=10
HotPointY=10
BigCurOrgCur=3
StartUp=1
HotKeyModifiers=3
HotKeyCode=66
"
shell_start_movaly MOVALY
e2e_start_probe_window plain --hook-keys
e2e_focus_probe plain
read -r CX CY < <(screen_client plain | awk '{print $1 + int($3 / 2), $2 + int($4 / 2)}')

e2e_note "case: the picture's hot spot is at the pointer, its key colour shows the window below"
X1=$((CX - 200)) Y1=$((CY - 150))
xdotool mousemove "$X1" "$Y1"
expect_picture_at file "$X1" "$Y1"

e2e_note "case: the picture follows the pointer"
X2=$((X1 + 170)) Y2=$((Y1 + 90))
xdotool mousemove "$X2" "$Y2"
expect_picture_at moved "$X2" "$Y2"
# The window below repaints where the picture was a moment after it moved.
wait_shot left 3000 '[ "$(around '"$X1 $Y1"')" = nothing ]' ||
  e2e_fail "the picture left something behind at $X1,$Y1: $(around "$X1" "$Y1") ($SCREEN_SHOT)"

# toggle menu|hotkey: switches the big cursor from the tray menu item
# "巨大マウスカーソル(&B)" or with Ctrl+Alt+B (the probe has the focus), then
# moves the pointer to X Y.
toggle() {
  if [ "$1" = menu ]; then
    shell_open_menu "$WM_RBUTTONUP"
    [ "$(shell_menu_items | sed -n 2p | sed 's/ \[checked\]//')" = '巨大マウスカーソル(&B)' ] ||
      e2e_fail "the menu's second item is not the big cursor's: $(shell_menu_items | tr '\n' '|')"
    shell_click_item 1 6
    shell_wait_no_menu
    e2e_focus_probe plain
  else
    xdotool key ctrl+alt+b
  fi
  xdotool mousemove "$2" "$3"
}

# Corners far apart, and far from the middle of the probe where it is clicked
# for the focus: the picture is never left near the next one.
CORNERS=("$((CX - 400)) $((CY - 300))" "$((CX + 300)) $((CY - 300))" "$((CX - 400)) $((CY + 250))" "$((CX + 300)) $((CY + 250))")
n=0
for step in "menu off" "menu on" "hotkey off" "hotkey on"; do
  read -r means state <<<"$step"
  read -r x y <<<"${CORNERS[$n]}"
  n=$((n + 1))
  e2e_note "case: $means switches the big cursor $state"
  toggle "$means" "$x" "$y"
  if [ "$state" = on ]; then
    expect_picture_at "$means-$state" "$x" "$y"
    [ "$(big_alpha)" = 255 ] || e2e_fail "$means-$state: the big cursor window has opacity $(big_alpha), expected 255"
  else
    expect_off "$means-$state" "$x" "$y"
  fi
done
menu_exit

e2e_pass
