#!/usr/bin/env bash
# A polite request to quit ends Movaly through its normal shut-down: taskkill
# without /f (it closes the program's windows, as uninstallers do) and the
# end of the Windows session. The process exits with code 0 within a few
# seconds, and its mouse hook is gone: a held middle button, the wheel
# button, reaches the application at once instead of being held back.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
e2e_scenario_init polite_close

# A start delay of 2 s: a short hold stays a pending press, never wheel mode.
e2e_install_movaly $'[Wheel]\nButton=3\nStartTime=20\nCancelTime=20\n'
wheel_start_probe plain
read -r AX AY < <(wheel_center plain)

injected_middle() { wheel_hook_segment | grep -cE 'msg=WM_MBUTTON(DOWN|UP) .* flags=0x1 ' || true; }

# hold_middle EXPECT: holds the middle button for half a second over the
# probe; EXPECT "held" means Movaly's hook keeps the press back until the
# release and then gives the click back, "plain" that the press arrives
# while the button is still down and nothing is injected.
hold_middle() {
  wheel_case "$1: middle button held over the probe"
  xdotool mousemove "$AX" "$AY" mousedown 2
  if [ "$2" = plain ]; then
    wheel_wait_msg 'msg=WM_MBUTTONDOWN' 1 5000
  else
    sleep 0.5
    [ "$(wheel_segment | grep -c 'msg=WM_MBUTTONDOWN')" = 0 ] ||
      wheel_case_fail "the press reached the probe while Movaly was running"
  fi
  xdotool mouseup 2
  wheel_sentinel "$AX" "$AY"
  wheel_expect_msgs 'msg=WM_MBUTTON' $'plain WM_MBUTTONDOWN\nplain WM_MBUTTONUP'
  if [ "$2" = plain ]; then
    [ "$(injected_middle)" = 0 ] || wheel_case_fail "middle-button events were injected after Movaly ended"
  else
    [ "$(injected_middle)" = 2 ] || wheel_case_fail "the held click was not given back by Movaly"
  fi
}

results=()

# close_case NAME COMMAND...: starts Movaly, checks its hook holds the
# button, runs COMMAND, and expects the normal end and the hook gone.
close_case() {
  local name=$1 started
  shift
  e2e_start_movaly MOVALY
  e2e_wait_movaly_up MOVALY
  hold_middle "$name, running" held
  started=$(e2e_now_ms)
  "$@"
  e2e_wait_exit "$MOVALY" 5000 ||
    e2e_fail "$name: Movaly still running 5 s later, with $(e2e_probe windows | grep -c 'class=TMV_MainF' || true) main windows"
  [ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "$name: Movaly exited with code $E2E_EXIT_CODE, not 0"
  results+=("$name: ended with code 0 in $((E2E_EXIT_MS - started)) ms")
  hold_middle "$name, ended" plain
}

taskkill_polite() {
  timeout 30 wine taskkill /im Movaly.exe </dev/null >"$E2E_RUN/taskkill.out" 2>&1 ||
    e2e_fail "taskkill failed: $(cat "$E2E_RUN/taskkill.out")"
}

# What the system does when the user logs off: it asks every top-level
# window, then tells it the session ends.
end_session() {
  local answer
  answer=$(e2e_probe send TMV_MainF 0x11 0 0) || e2e_fail "cannot send WM_QUERYENDSESSION"
  [[ $answer =~ ^sent\ .*result=([0-9]+) ]] || e2e_fail "no answer to WM_QUERYENDSESSION: $answer"
  [ "${BASH_REMATCH[1]}" != 0 ] || e2e_fail "Movaly refused to let the session end"
  e2e_probe send TMV_MainF 0x16 1 0 >/dev/null || e2e_fail "cannot send WM_ENDSESSION"
}

close_case "taskkill without /f" taskkill_polite
close_case "end of session" end_session

printf '%s\n' "${results[@]}"
e2e_pass
