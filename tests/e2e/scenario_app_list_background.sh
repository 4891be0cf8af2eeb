#!/usr/bin/env bash
# The application list outlives changes made while the wheel page is still
# being built in the background. The window reopens on the common page
# ("閉じる" remembers it); from the moment it shows, a box there is clicked
# over and over with the pointer never still, so the page with the list is
# built between the user's input, for several openings. Then "保存する": the
# settings file still holds both entries. Screenshot of the list at the end.
#
# This drives the path a user takes, but it cannot make the fault show: the
# list was lost only when a change came after the grid was made and before
# it was filled, a window of one build round that input from outside never
# hits reliably under Wine (the scenario passed on the faulty code too).
# The Windows layer's AppListWindow.TheListSurvivesAChangeWhileItsPageIsBeingBuilt
# runs the build round by round and makes the change in that window.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init app_list_background

ROUNDS=${ROUNDS:-4}
e2e_install_movaly $'[Common]\nTrayLeftClick=2\n[Wheel]\nButton=3\n[AppList]\n1=Editor\t0\tNotepad\t1\t2\n2=Viewer\t3\t- Viewer\t2\t0\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY

open_window() {
  e2e_probe post TMV_MainF 0x401 0 0x202 >/dev/null || e2e_fail "cannot post to TMV_MainF"
  # A search can fail on a window the last round's closing takes away.
  local try
  for try in 1 2 3 4 5; do
    wid=$(settings_xid 2>/dev/null) && [ -n "$wid" ] && return 0
  done
  e2e_fail "the tray click did not open the settings window"
}

# Once, unhurried: the common page, where its box and "閉じる" are.
open_window
settings_wait_open || e2e_fail "no settings window"
settings_activate
settings_page 1
read -r bx by bw bh < <(settings_rect Button '独自マウスカーソルも消す') || e2e_fail "no box on the common page"
read -r cx cy cw ch < <(settings_rect Button '閉じる') || e2e_fail "no close button"
settings_click Button '閉じる'
settings_wait_closed || e2e_fail "'閉じる' did not close the window"

for round in $(seq "$ROUNDS"); do
  open_window
  xdotool windowactivate "$wid" 2>/dev/null || true
  # Clicks, an even number, and moves in between, from the first moment on.
  for i in $(seq 24); do
    xdotool mousemove $((bx + 8 + i % 3)) $((by + bh / 2)) mousemove $((bx + 9)) $((by + bh / 2 + 1))
    [ $((i % 2)) -eq 0 ] || continue
    xdotool click 1 mousemove $((bx + 10)) $((by + bh / 2)) click 1
  done
  xdotool mousemove $((cx + cw / 2)) $((cy + 6)) click 1
  settings_wait_closed || e2e_fail "round $round: '閉じる' did not close the window"
done

open_window
settings_wait_open || e2e_fail "no settings window"
settings_activate
settings_save_all
list=$(settings_saved_app_list)
settings_page 2
xdotool mousemove 2 2
sleep 0.5
e2e_screenshot list
printf '%s\n' "$list" >"$E2E_RUN/list.txt"
[ "$list" = $'1=Editor\t0\tNotepad\t1\t2\n2=Viewer\t3\t- Viewer\t2\t0' ] ||
  e2e_fail "the saved list is '$list' after changes made while its page was being built"
e2e_alive "$MOVALY" || e2e_fail "Movaly ended"
e2e_pass "$ROUNDS openings; the list saved whole; screenshot in $E2E_SHOTS/app_list_background-list.png"
