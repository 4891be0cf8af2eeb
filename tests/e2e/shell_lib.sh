# Helpers of the tray and cleaning scenarios. Sourced after lib.sh.
#
# Wine's tray cannot be clicked on this display, so the scenarios send the
# main window the notification the shell would send for a click on the icon.
# Wine keeps a menu's items in its own process, out of reach of the probe;
# Movaly is started with Wine's menu trace on instead, and the trace lists
# every item Wine's menu code draws, with its text and its check mark.

SHELL_WM_TRAYNOTIFY=0x401

# shell_start_movaly VAR: like e2e_start_movaly, with the menu trace in
# SHELL_TRACE.
shell_start_movaly() {
  local saved=$WINEDEBUG
  export WINEDEBUG=+menu
  e2e_start_movaly "$1"
  export WINEDEBUG=$saved
  SHELL_TRACE="$E2E_RUN/movaly-$E2E_MOVALY_STARTS.out"
  e2e_wait_movaly_up "$1"
}

# shell_notify MOUSE_MESSAGE: the icon's notification for that mouse message.
shell_notify() {
  e2e_probe post TMV_MainF "$SHELL_WM_TRAYNOTIFY" 0 "$1" >/dev/null || e2e_fail "cannot post to TMV_MainF"
}

shell_menu_count() { grep -c 'trace:menu:init_tracking' "$SHELL_TRACE" || true; }

# shell_open_menu MOUSE_MESSAGE: sends the notification and waits until a
# pop-up menu is on screen; MENU_X MENU_Y MENU_W MENU_H hold its rectangle.
shell_open_menu() {
  local line
  shell_notify "$1"
  line=$(e2e_probe wait-window --class '#32768' --visible --timeout 5000) ||
    e2e_fail "no menu after notification $1"
  shell_menu_rect "$line"
}

shell_menu_rect() {
  IFS=, read -r MENU_X MENU_Y MENU_W MENU_H <<<"$(e2e_field "$(head -n 1 <<<"$1")" rect)"
}

# shell_menu_point INDEX COUNT: the middle of item INDEX of the menu at
# MENU_*, which has COUNT items of equal height inside a 3-pixel frame.
shell_menu_point() {
  local h=$(((MENU_H - 6) / $2))
  echo "$((MENU_X + MENU_W / 2)) $((MENU_Y + 3 + h * $1 + h / 2))"
}

# shell_click_item INDEX COUNT: clicks an item of the menu at MENU_*.
shell_click_item() {
  local x y
  read -r x y < <(shell_menu_point "$1" "$2")
  xdotool mousemove "$x" "$y" click 1
}

# shell_menu_items [ALL]: the items Wine drew for the last menu opened (with
# ALL, since the start), one per line as "text" or "text [checked]", each
# once, in the order first drawn. Wine writes non-ASCII characters as \xxxx.
shell_menu_items() {
  local trace
  if [ -n "${1:-}" ]; then
    trace=$(cat "$SHELL_TRACE")
  else
    trace=$(tac "$SHELL_TRACE" | sed '/trace:menu:init_tracking/q' | tac)
  fi
  grep 'trace:menu:draw_menu_item {' <<<"$trace" |
    sed -E 's/.*\{ ID=[^,]*, (Sub=[^,]*, )?(fType=[^,]*, )?(State=([^,]*), )?Text=L"(.*)" +\}$/\5\t\4/' |
    perl -CS -pe 's/\\([0-9a-f]{4})/chr(hex($1))/ge; s/\t.*check.*$/ [checked]/; s/\t.*$//' |
    awk '!seen[$0]++'
}

# shell_wait_no_menu: every pop-up menu has closed.
shell_wait_no_menu() {
  e2e_probe wait-window --class '#32768' --visible --gone --timeout 5000 >/dev/null ||
    e2e_fail "a menu is still open"
}

# shell_overlay: the own-cursor window's line and its child controls.
shell_overlay() {
  e2e_probe windows --children | awk -F'\t' '
    $1 == "window" { keep = ($0 ~ /\tclass=TMV_CursorF\t/) }
    keep' || true
}

shell_overlay_alpha() { e2e_field "$(shell_overlay | head -n 1)" alpha; }

# shell_wait_overlay ALPHA: waits until the own-cursor window has ALPHA.
shell_wait_overlay() {
  e2e_poll 5000 eval '[ "$(shell_overlay_alpha)" = '"$1"' ]' ||
    e2e_fail "own-cursor window opacity $(shell_overlay_alpha), expected $1"
}

# shell_check_cleaning_screen TEXT: the cleaning screen covers the whole
# display at opacity 200 with one label saying TEXT, centred on the screen.
shell_check_cleaning_screen() {
  local text=$1 over win label rect x y w h sw sh
  shell_wait_overlay 200
  over=$(shell_overlay)
  win=$(head -n 1 <<<"$over")
  read -r sw sh < <(xdpyinfo | sed -nE 's/.*dimensions: +([0-9]+)x([0-9]+) pixels.*/\1 \2/p')
  [ "$(e2e_field "$win" rect)" = "0,0,$sw,$sh" ] && [ "$(e2e_field "$win" visible)" = 1 ] ||
    e2e_fail "the cleaning screen does not cover the display: $win"
  [ "$(grep -c '^control' <<<"$over")" = 1 ] || e2e_fail "expected one label on one monitor:
$over"
  label=$(grep '^control' <<<"$over")
  [ "$(e2e_field "$label" class)" = Static ] && [ "$(e2e_field "$label" text)" = "$text" ] ||
    e2e_fail "label: $label (expected the text '$text')"
  rect=$(e2e_field "$label" rect)
  IFS=, read -r x y w h <<<"$rect"
  [ "$w" -gt 100 ] && [ "$h" -gt 10 ] || e2e_fail "the label is too small to read the text: $rect"
  [ $((2 * x + w - sw)) -ge -2 ] && [ $((2 * x + w - sw)) -le 2 ] &&
    [ $((2 * y + h - sh)) -ge -2 ] && [ $((2 * y + h - sh)) -le 2 ] ||
    e2e_fail "the label $rect is not centred on a ${sw}x${sh} screen"
}

# shell_check_parked: the cleaning screen is gone: the own-cursor window is
# back to opacity 0, and its labels are gone.
shell_check_parked() {
  local over
  shell_wait_overlay 0
  over=$(shell_overlay)
  ! grep -q '^control' <<<"$over" || e2e_fail "labels left on the own-cursor window:
$over"
}
