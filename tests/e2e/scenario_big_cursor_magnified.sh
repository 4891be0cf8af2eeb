#!/usr/bin/env bash
# The magnified big cursor as the screen shows it: without a picture file the
# pointer's cursor is drawn two times ("2倍") or four times ("4倍") as large,
# at the pointer, following it. Counted in drawn pixels near the pointer: four
# times has four times as many as two times, right after start, after a
# Control Panel refresh and after the ratio is changed in the settings window;
# a picture file too large to be shown gives the magnified cursor too.
#
# Under Wine the cursor GetCursorInfo reports is the foreground thread's, and
# every cursor of another program reads as an application's own: the probe
# holds the focus (BigCurOrgCur=3, "両方表示", lets the picture show over it),
# and it shows a tray icon first, so that Movaly's icon does not bring up
# Wine's stand-alone tray window, which would take the foreground with no
# cursor at all (the taskbar's tray always exists on Windows).
# Read from screenshots; the pointer itself never shows there.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/shell_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/screen_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init big_cursor_magnified

WHITE='#FFFFFF'
WM_RBUTTONUP=0x205
KEY='HKCU\Control Panel\Mouse'
SCRATCH=MovalyE2ERefresh
e2e_on_cleanup "timeout 60 wine reg delete '$KEY' /v $SCRATCH /f </dev/null >/dev/null 2>&1 || true"

# The box looked at around a pointer at X Y: a little above and left of it
# (a hot spot may lie inside the picture), room below and right for a
# four-times arrow (128 pixels under Wine).
BOX_BEFORE=40 BOX_SIZE=200
box_geo() { echo "${BOX_SIZE}x$BOX_SIZE+$(($1 - BOX_BEFORE))+$(($2 - BOX_BEFORE))"; }
# drawn X Y: how many pixels of that box in SCREEN_SHOT are not white.
drawn() { screen_crop_colours "$(box_geo "$1" "$2")" | grep -vc "$WHITE" || true; }
# outline X Y: "w h dx dy" of what is drawn there, its top-left relative to X Y.
outline() {
  local w h x y
  read -r w h x y < <(screen_box "$WHITE" $(($1 - BOX_BEFORE)) $(($2 - BOX_BEFORE)) "$BOX_SIZE" "$BOX_SIZE")
  echo "$w $h $((x - BOX_BEFORE)) $((y - BOX_BEFORE))"
}

# settled LABEL X Y: screenshots until the count at X Y is not 0 and the
# same in two shots in a row (the picture is whole); COUNT holds it.
settled() {
  local prev=-1
  COUNT=0
  e2e_poll 8000 eval 'screen_shot '"$1"' && prev=$COUNT && COUNT=$(drawn '"$2 $3"') && [ "$COUNT" -gt 0 ] && [ "$COUNT" = "$prev" ]'
}

# measure LABEL X Y: moves the pointer to X Y and puts the drawn pixels
# there into COUNT; fails when nothing is drawn, or when something stays
# where the pointer was before (the picture must follow).
LAST_X='' LAST_Y=''
measure() {
  xdotool mousemove "$2" "$3"
  settled "$1" "$2" "$3" ||
    e2e_fail "$1: nothing drawn at the pointer $2,$3 ($COUNT pixels not white; $SCREEN_SHOT)"
  if [ -n "$LAST_X" ]; then
    e2e_poll 3000 eval 'screen_shot '"$1"' && [ "$(drawn '"$LAST_X $LAST_Y"')" = 0 ]' ||
      e2e_fail "$1: the picture stayed at $LAST_X,$LAST_Y after the pointer left ($SCREEN_SHOT)"
  fi
  LAST_X=$2 LAST_Y=$3
  e2e_note "$1: $COUNT pixels drawn at $2,$3, outline $(outline "$2" "$3")"
}

# about_times N BASE K: N is K times BASE, within 5 %.
about_times() { [ "$1" -ge $(($2 * $3 * 95 / 100)) ] && [ "$1" -le $(($2 * $3 * 105 / 100)) ]; }
expect_times() {
  about_times "$2" "$3" "$4" || e2e_fail "$1: $2 pixels drawn, expected about $4 x $3"
}

big_window_size() {
  local rect
  rect=$(e2e_field "$(e2e_probe windows | grep -P '\tclass=TMV_BigCurF(\t|$)' | head -n 1)" rect) ||
    e2e_fail "no big cursor window"
  echo "$(cut -d, -f3 <<<"$rect") $(cut -d, -f4 <<<"$rect")"
}

menu_exit() {
  shell_open_menu "$WM_RBUTTONUP"
  shell_click_item 4 5
  e2e_wait_exit "$MOVALY" 10000 || e2e_fail "Movaly still running 10 s after the exit item"
}

# start_movaly RATIO [PICTURE]
start_movaly() {
  e2e_install_movaly "[Common]
TrayLeftClick=2
[BigCursor]
BigCurOrgCur=3
StartUp=1
Ratio=$1
ImageFile=${2:-}
"
  shell_start_movaly MOVALY
  # The foreground's cursor is the one Wine reports: the probe's again after
  # the last run's menu.
  e2e_focus_probe plain
  LAST_X='' LAST_Y=''
}

e2e_start_probe_window plain --tray-icon
grep -q 'tray-icon added=1' "$PROBE_LOG" || e2e_fail "the probe could not add its notification icon"
e2e_focus_probe plain
# Two places on the probe's white, clear of its label and of where the
# settings window opens (checked below).
read -r PX PY PW PH < <(screen_client plain)
AX=$((PX + 60)) AY=$((PY + 340))
BX=$((PX + PW - 180)) BY=$((PY + 240))
screen_shot before
[ "$(drawn "$AX" "$AY")" = 0 ] && [ "$(drawn "$BX" "$BY")" = 0 ] ||
  e2e_fail "the probe is not white where the pointer goes ($SCREEN_SHOT)"

e2e_note "case: two times, right after start, follows the pointer"
start_movaly 0
measure start-x2 "$AX" "$AY"
N2=$COUNT
O2=$(outline "$AX" "$AY")
read -r WW2 WH2 < <(big_window_size)
measure moved-x2 "$BX" "$BY"
expect_times moved-x2 "$COUNT" "$N2" 1

e2e_note "case: a Control Panel refresh builds the pictures again; they still show"
refreshes=$(e2e_movaly_counter regrefreshes)
timeout 60 wine reg add "$KEY" /v "$SCRATCH" /t REG_SZ /d "$$-$(e2e_now_ms)" /f </dev/null >/dev/null 2>&1 ||
  e2e_fail "cannot write $KEY\\$SCRATCH"
e2e_poll 15000 eval '[ "$(e2e_movaly_counter regrefreshes)" -gt '"$refreshes"' ]' ||
  e2e_fail "no Control Panel refresh ran"
measure refreshed-x2 "$AX" "$AY"
expect_times refreshed-x2 "$COUNT" "$N2" 1

e2e_note "case: \"4倍\" picked in the settings window applies at once"
settings_open_by_tray
settings_page 4
IFS=, read -r SX SY SW SH <<<"$(e2e_field "$(e2e_probe windows | grep -P '\tclass=TMV_SettingF(\t|$)' | head -n 1)" rect)"
for spot in "$AX $AY" "$BX $BY"; do
  read -r x y <<<"$spot"
  x=$((x - BOX_BEFORE)) y=$((y - BOX_BEFORE))
  if [ $((x + BOX_SIZE)) -gt "$SX" ] && [ "$x" -lt $((SX + SW)) ] && [ $((y + BOX_SIZE)) -gt "$SY" ] &&
    [ "$y" -lt $((SY + SH)) ]; then
    e2e_fail "the settings window ($SX,$SY ${SW}x$SH) covers the box at $x,$y"
  fi
done
settings_click ComboBox '2倍'
settings_pick_item 2 8
e2e_poll 5000 eval 'settings_controls | grep -P "\tvisible=1\t.*\tclass=ComboBox\ttext=4倍$" >/dev/null' ||
  e2e_fail "the ratio list does not show 4倍"
LAST_X='' LAST_Y=''
measure picked-x4 "$AX" "$AY"
expect_times picked-x4 "$COUNT" "$N2" 4
menu_exit

e2e_note "case: four times, right after start"
start_movaly 2
measure start-x4 "$AX" "$AY"
N4=$COUNT
O4=$(outline "$AX" "$AY")
read -r WW4 WH4 < <(big_window_size)
expect_times start-x4 "$N4" "$N2" 4
measure moved-x4 "$BX" "$BY"
expect_times moved-x4 "$COUNT" "$N4" 1
menu_exit

e2e_note "case: a picture too large for the big cursor gives the magnified cursor"
convert -size 4097x1024 xc:red "PNG24:$E2E_RUN/too-large.png"
start_movaly 0 "$(winepath -w "$E2E_RUN/too-large.png" 2>/dev/null)"
measure too-large "$AX" "$AY"
expect_times too-large "$COUNT" "$N2" 1
menu_exit

# Each source pixel repeated: the same shape twice as large, about the same
# hot spot, in a window twice as large.
[ "$WW2" -gt 0 ] && [ "$WW4" = $((2 * WW2)) ] && [ "$WH4" = $((2 * WH2)) ] ||
  e2e_fail "window ${WW2}x$WH2 at two times, ${WW4}x$WH4 at four times"
read -r w2 h2 dx2 dy2 <<<"$O2"
read -r w4 h4 dx4 dy4 <<<"$O4"
[ "$w2" -ge 8 ] && [ "$h2" -ge 8 ] || e2e_fail "two times shows only ${w2}x$h2 pixels"
[ "$w4" = $((2 * w2)) ] && [ "$h4" = $((2 * h2)) ] && [ "$dx4" = $((2 * dx2)) ] && [ "$dy4" = $((2 * dy2)) ] ||
  e2e_fail "two times shows $O2, four times $O4 (w h dx dy)"

e2e_pass "x2 $N2 pixels, x4 $N4"
