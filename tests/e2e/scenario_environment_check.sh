#!/usr/bin/env bash
# On a display of fewer than 32 bits per pixel the program refuses to run:
# the error box "Error" says so, and closing it ends the program normally.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_scenario_init environment_check

text='動作環境を確認してください。'

# A display of its own, 16 bits deep; the session's Wine prefix serves it too.
shallow=
for n in $(seq 121 140); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  : >"$E2E_RUN/xvfb16.ready"
  e2e_spawn XVFB16 "$E2E_RUN/xvfb16.log" Xvfb ":$n" -screen 0 800x600x16 -nolisten tcp -auth "$XAUTHORITY" \
    -displayfd 3 3>"$E2E_RUN/xvfb16.ready"
  if e2e_poll 15000 e2e_xvfb_ready "$E2E_RUN/xvfb16.ready" && e2e_alive "$XVFB16"; then
    shallow=":$n"
    break
  fi
done
[ -n "$shallow" ] || e2e_fail "no free display for the 16-bit server"
xauth -q -f "$XAUTHORITY" add "$shallow" . "$(xauth -f "$XAUTHORITY" list | awk 'NR==1{print $3}')"
export DISPLAY=$shallow

e2e_install_movaly $'[Common]\nCursorInterval=10\n'
e2e_start_movaly SHALLOW
box=$(e2e_probe wait-window --class '#32770' --title Error --visible --timeout 20000) ||
  e2e_fail "no 'Error' box 20 s after a start on a 16-bit display"
texts=$(grep '^control' <<<"$box" | while IFS= read -r line; do e2e_field "$line" text; echo; done)
grep -qxF -- "$text" <<<"$texts" || e2e_fail "the error box does not say '$text': $texts"

# Answering the box ends the program, cleanly.
e2e_alive "$SHALLOW" || e2e_fail "the program ended before the box was answered"
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Error$' | head -n 1) || e2e_fail "the box is not on the X display"
xdotool windowfocus --sync "$wid" key --window "$wid" Return
e2e_wait_exit "$SHALLOW" 10000 || e2e_fail "still running 10 s after the error box was answered"
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "exit code $E2E_EXIT_CODE after the error box, not 0"
e2e_pass
