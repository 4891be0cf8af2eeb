#!/usr/bin/env bash
# The caret highlight with Japanese input off (Caret=1, CaretNon=1): a
# rectangle 4 pixels wide in the off-state colour covers the caret of
# another program's edit field and blinks; it goes when the focus leaves
# the field, and with Caret=0 nothing is drawn. Under Wine another
# program's input method is never found, so this is the off-state path.
# Read from screenshots of the display.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/screen_lib.sh"
e2e_scenario_init ime_caret

GREEN='#00FF00'
ini() { printf '[Ime]\nCaret=%s\nCaretNon=1\nColor=255\nColorNon=65280\n' "$1"; }

# field_rect: "X Y W H" of the probe's edit field on the screen.
field_rect() {
  local line
  line=$(grep -m1 'child=edit.field ' "$PROBE_LOG") || e2e_fail "no edit field in the probe log"
  [[ $line =~ rect=(-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+) ]] || e2e_fail "no rectangle: $line"
  echo "${BASH_REMATCH[*]:1}"
}

# focus_field: clicks into the field and waits for its caret; sets CX CY CW CH.
focus_field() {
  local before line
  before=$(e2e_count 'win=edit.field caret=' "$PROBE_LOG")
  xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2)) click 1
  e2e_poll 5000 eval '[ "$(e2e_count "win=edit.field caret=" "$PROBE_LOG")" -gt '"$before"' ]' ||
    e2e_fail "the edit field did not take the focus"
  line=$(grep 'win=edit.field caret=' "$PROBE_LOG" | tail -n 1)
  [[ $line =~ caret=(-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+) ]] || e2e_fail "the field has no caret: $line"
  read -r CX CY CW CH <<<"${BASH_REMATCH[*]:1}"
  e2e_note "caret at $CX,$CY, ${CW}x$CH"
}

# leave_field: clicks the probe window below the field, which takes the focus.
leave_field() {
  local before
  before=$(e2e_count 'win=edit.field msg=WM_KILLFOCUS' "$PROBE_LOG")
  xdotool mousemove $((FX + FW / 2)) $((FY + FH + 60)) click 1
  e2e_poll 5000 eval '[ "$(e2e_count "win=edit.field msg=WM_KILLFOCUS" "$PROBE_LOG")" -gt '"$before"' ]' ||
    e2e_fail "the edit field kept the focus"
}

# green_box: "w h x y" of the green pixels over the whole field (x, y on
# the screen), "0 0 0 0" when there are none.
green_box() {
  convert "$SCREEN_SHOT" -crop "$((FW + 20))x$((FH + 20))+$((FX - 10))+$((FY - 10))" +repage -depth 8 txt:- |
    awk -v c="$GREEN" -v ox=$((FX - 10)) -v oy=$((FY - 10)) -F'[,: ]+' '
      NR > 1 && $0 ~ c { n++; x = $1; y = $2
        if (n == 1 || x < x0) x0 = x; if (n == 1 || x > x1) x1 = x
        if (n == 1 || y < y0) y0 = y; if (n == 1 || y > y1) y1 = y }
      END { if (n) print x1 - x0 + 1, y1 - y0 + 1, x0 + ox, y0 + oy, n; else print 0, 0, 0, 0, 0 }'
}
# No green anywhere on the screen: a hidden rectangle is not parked in view.
nowhere() { [ "$(convert "$SCREEN_SHOT" -fill black +opaque "$GREEN" -format '%[fx:maxima]' info:)" = 0 ]; }
covered() { [ "$(green_box)" = "4 $CH $CX $CY $((4 * CH))" ]; }
bare() { [ "$(green_box)" = "0 0 0 0 0" ]; }
# shot_until LABEL TIMEOUT_MS CONDITION
shot_until() {
  local label=$1 timeout=$2
  shift 2
  e2e_poll "$timeout" eval 'screen_shot '"$label"' && '"$*"
}
# never_for LABEL MS: screenshots for about MS milliseconds; fails on the
# first that shows green over the field.
never_for() {
  local end=$(($(e2e_now_ms) + $2))
  while [ "$(e2e_now_ms)" -lt "$end" ]; do
    screen_shot "$1"
    bare || e2e_fail "$1: green over the field: $(green_box) ($SCREEN_SHOT)"
  done
}

e2e_install_movaly "$(ini 1)"
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
e2e_start_probe_window edit
e2e_focus_probe edit
read -r FX FY FW FH < <(field_rect)

e2e_note "case: the focused field's caret is covered, 4 pixels wide, and blinks"
focus_field
shot_until covered 3000 covered || e2e_fail "no 4x$CH rectangle at $CX,$CY: green $(green_box) ($SCREEN_SHOT)"
shot_until blink-off 2000 bare || e2e_fail "the rectangle does not blink: green $(green_box) ($SCREEN_SHOT)"
shot_until blink-on 2000 covered || e2e_fail "the rectangle did not come back: green $(green_box) ($SCREEN_SHOT)"

e2e_note "case: the focus leaves the field, the rectangle goes"
leave_field
shot_until left 2000 bare || e2e_fail "the rectangle stayed after the focus left: $(green_box) ($SCREEN_SHOT)"
never_for left 1500
nowhere || e2e_fail "green left on the screen after the focus left ($SCREEN_SHOT)"

e2e_note "case: back in the field, back on the caret"
focus_field
shot_until again 3000 covered || e2e_fail "no rectangle after the focus came back: $(green_box) ($SCREEN_SHOT)"

e2e_note "case: Caret=0 draws nothing"
e2e_probe post TMV_MainF 0x10 0 0 >/dev/null || e2e_fail "cannot close Movaly"
e2e_wait_exit "$MOVALY" 10000 || e2e_fail "Movaly did not end on WM_CLOSE"
shot_until closed 2000 bare || e2e_fail "the rectangle outlived Movaly: $(green_box) ($SCREEN_SHOT)"
e2e_install_movaly "$(ini 0)"
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
leave_field
focus_field
never_for off 2000
nowhere || e2e_fail "green on the screen with Caret=0 ($SCREEN_SHOT)"

e2e_pass
