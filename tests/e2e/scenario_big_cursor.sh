#!/usr/bin/env bash
# The big cursor as the screen shows it. A picture file follows the pointer
# with its hot spot on it and its key colour (the bottom-right pixel's)
# showing the window below; the tray menu item and the hotkey switch it off
# and on. Without a file the pointer's own cursor is magnified: four times
# is twice two times, about the same hot spot.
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
[ "$(around "$X1" "$Y1")" = nothing ] || e2e_fail "the picture left something behind at $X1,$Y1: $(around "$X1" "$Y1")"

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

# magnified RATIO: starts Movaly without a file at magnification RATIO + 2
# and puts "w h dx dy" into BOX (what is not white near the pointer, its
# top-left relative to the pointer) and "w h" into WINDOW (the big cursor
# window's size).
magnified() {
  local line rect prev
  e2e_install_movaly "[BigCursor]
BigCurOrgCur=3
StartUp=1
Ratio=$1
"
  shell_start_movaly MOVALY
  xdotool mousemove "$MX" "$MY"
  wait_shot "ratio$1" 5000 '[ "$(around "$MX" "$MY" 150)" != nothing ]' ||
    e2e_fail "no magnified cursor at the pointer ($SCREEN_SHOT)"
  # Read once the picture is whole: two screenshots in a row agree.
  BOX=$(around "$MX" "$MY" 150)
  e2e_poll 5000 eval 'screen_shot "ratio$1" && prev=$BOX && BOX=$(around "$MX" "$MY" 150) && [ "$BOX" = "$prev" ]' ||
    e2e_fail "the magnified cursor keeps changing: $prev, then $BOX"
  line=$(e2e_probe windows | grep -P '\tclass=TMV_BigCurF(\t|$)' | head -n 1) ||
    e2e_fail "no big cursor window"
  rect=$(e2e_field "$line" rect)
  WINDOW="$(cut -d, -f3 <<<"$rect") $(cut -d, -f4 <<<"$rect")"
  e2e_note "magnification $(($1 + 2)): window $WINDOW, visible $BOX"
  menu_exit
}

e2e_note "case: magnified four times is twice two times"
MX=$((CX - 300)) MY=$((CY - 200))   # clear of the probe's label
magnified 0
read -r w2 h2 dx2 dy2 <<<"$BOX"
read -r ww2 wh2 <<<"$WINDOW"
magnified 2
read -r w4 h4 dx4 dy4 <<<"$BOX"
read -r ww4 wh4 <<<"$WINDOW"
[ "$ww2" -gt 0 ] && [ "$ww4" = $((2 * ww2)) ] && [ "$wh4" = $((2 * wh2)) ] ||
  e2e_fail "window ${ww2}x$wh2 at two times, ${ww4}x$wh4 at four times"
[ "$w2" -ge 8 ] && [ "$h2" -ge 8 ] || e2e_fail "two times shows only ${w2}x$h2 pixels"
# Each source pixel repeated: the same shape twice as large, about the same
# hot spot.
[ "$w4" = $((2 * w2)) ] && [ "$h4" = $((2 * h2)) ] && [ "$dx4" = $((2 * dx2)) ] && [ "$dy4" = $((2 * dy2)) ] ||
  e2e_fail "two times shows $w2 $h2 $dx2 $dy2, four times $w4 $h4 $dx4 $dy4 (w h dx dy)"

e2e_pass
