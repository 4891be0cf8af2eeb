#!/usr/bin/env bash
# The cross lines: with CrossLine=2 they show while the CapsLock lamp is on,
# one row and one column through the pointer, each the inverse of the screen
# under it: black over a white window, white over a black one. They follow
# the pointer without leaving a trail, and go when the lamp goes off.
# Read from screenshots of the display; the pointer itself never shows there.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/lamp_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/screen_lib.sh"
e2e_scenario_init cross_line

WHITE='#FFFFFF' BLACK='#000000'

e2e_install_movaly $'[CursorControl]\nCrossLine=2\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
e2e_start_probe_window plain black --hook-keys
e2e_focus_probe plain
set_lamp 2 0

read -r WX WY WW WH < <(screen_client plain)
read -r BX BY BW BH < <(screen_client black)
# Runs inside each client area, clear of its edges.
W_ROW=("$((WX + 4))" "$((WX + WW - 5))") W_COL=("$((WY + 4))" "$((WY + WH - 5))")
B_ROW=("$((BX + 4))" "$((BX + BW - 5))") B_COL=("$((BY + 4))" "$((BY + BH - 5))")
X1=$((WX + WW / 3)) Y1=$((WY + WH / 3))
X2=$((BX + 2 * BW / 3)) Y2=$((BY + 2 * BH / 3))

# lines_at X Y [OLD_X]: the row through X Y is the inverse of the two
# windows (but for OLD_X, below), and only one pixel high (the column crosses
# the row below it at X).
lines_at() {
  screen_run_is "$BLACK" row "$2" "${W_ROW[@]}" "${3:--1}" && screen_run_is "$WHITE" row "$2" "${B_ROW[@]}" &&
    screen_run_is "$WHITE" row $(($2 + 1)) "${W_ROW[@]}" "$1" && screen_run_is "$BLACK" row $(($2 + 1)) "${B_ROW[@]}" "$1"
}
# wait_shot LABEL TIMEOUT_MS CONDITION...: screenshots until CONDITION holds.
wait_shot() {
  local label=$1 timeout=$2
  shift 2
  e2e_poll "$timeout" eval 'screen_shot '"$label"' && '"$*"
}

e2e_note "case: lamp off, no lines"
xdotool mousemove "$X1" "$Y1"
# The windows are plain white and black before anything else is judged.
wait_shot off 5000 'screen_run_is "$WHITE" row "$Y1" "${W_ROW[@]}" && screen_run_is "$BLACK" row "$Y1" "${B_ROW[@]}"' ||
  e2e_fail "the probe windows are not plain white and black: row $Y1 holds $(screen_run row "$Y1" "$WX" $((BX + BW - 1)) | tr '\n' ' ')"
screen_expect_run "$WHITE" col "$X1" "${W_COL[@]}" "no vertical line while the lamp is off"

e2e_note "case: CapsLock on, lines through the pointer over the white window"
set_lamp 2 1
wait_shot on 5000 lines_at "$X1" "$Y1" || true
screen_expect_run "$BLACK" row "$Y1" "${W_ROW[@]}" "row through the pointer over white"
screen_expect_run "$WHITE" row "$Y1" "${B_ROW[@]}" "row through the pointer over black"
screen_expect_run "$BLACK" col "$X1" "${W_COL[@]}" "column through the pointer over white"
screen_expect_run "$WHITE" row $((Y1 + 1)) "${W_ROW[@]}" "$X1" "the row below the line"
screen_expect_run "$WHITE" col $((X1 + 1)) "${W_COL[@]}" "$Y1" "the column right of the line"

e2e_note "case: the lines follow the pointer into the black window"
# Windows leaves layered windows out of a screen read. Wine reads the X
# screen, where the old lines' pixels stay until the windows they uncover
# have repainted, so where the new row crosses the old column (and the new
# column the old row) the line may show its own old pixel inverted.
xdotool mousemove "$X2" "$Y2"
wait_shot moved 5000 lines_at "$X2" "$Y2" "$X1" || true
screen_expect_run "$BLACK" row "$Y2" "${W_ROW[@]}" "$X1" "row through the moved pointer over white"
screen_expect_run "$WHITE" row "$Y2" "${B_ROW[@]}" "row through the moved pointer over black"
screen_expect_run "$WHITE" col "$X2" "${B_COL[@]}" "$Y1" "column through the moved pointer over black"
screen_expect_run "$WHITE" row "$Y1" "${W_ROW[@]}" "where the row was before"
screen_expect_run "$WHITE" col "$X1" "${W_COL[@]}" "$Y2" "where the column was before"

e2e_note "case: CapsLock off, the lines are gone"
set_lamp 2 0
wait_shot gone 5000 'screen_run_is "$WHITE" row "$Y2" "${W_ROW[@]}"' || true
screen_expect_run "$WHITE" row "$Y2" "${W_ROW[@]}" "row after the lamp went off, over white"
screen_expect_run "$BLACK" row "$Y2" "${B_ROW[@]}" "row after the lamp went off, over black"
screen_expect_run "$BLACK" col "$X2" "${B_COL[@]}" "column after the lamp went off"

e2e_pass
