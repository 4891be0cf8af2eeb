#!/usr/bin/env bash
# One Movaly per session: a second start leaves at once, quietly and without
# showing a window, while the first one runs on untouched.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_scenario_init single_instance

# A settings file, so neither start has a reason to show anything.
e2e_install_movaly $'[Common]\nCursorInterval=10\n'
e2e_start_movaly FIRST
main=$(e2e_probe wait-window --class TMV_MainF --timeout 20000) ||
  e2e_fail "no TMV_MainF window 20 s after the start"
[ "$(grep -c '^window' <<<"$main")" -eq 1 ] || e2e_fail "more than one TMV_MainF window: $main"
[ "$(e2e_field "$main" title)" = Movaly ] || e2e_fail "main window title is not 'Movaly': $main"
[ "$(e2e_field "$main" visible)" = 0 ] || e2e_fail "main window is visible: $main"
main_hwnd=$(e2e_field "$main" hwnd)
main_pid=$(e2e_field "$main" pid)

e2e_start_xwatch
start=$(e2e_now_ms)
e2e_start_movaly SECOND
e2e_wait_exit "$SECOND" 5000 || e2e_fail "second start still running 5 s later"
took=$((E2E_EXIT_MS - start))
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "second start exited with code $E2E_EXIT_CODE, not 0"
# X events from a window mapped just before the exit may still be on the way.
sleep 0.5

mapped=$(e2e_mapped_windows)
[ -z "$mapped" ] || e2e_fail "a window came on screen during the second start:"$'\n'"$mapped"

e2e_alive "$FIRST" || e2e_fail "the first instance died when the second one started"
after=$(e2e_probe windows)
mains=$(grep -P '\tclass=TMV_MainF\t' <<<"$after" || true)
[ "$(grep -c . <<<"$mains")" -eq 1 ] || e2e_fail "expected exactly one TMV_MainF window, found:"$'\n'"$mains"
[ "$(e2e_field "$mains" hwnd)" = "$main_hwnd" ] && [ "$(e2e_field "$mains" pid)" = "$main_pid" ] ||
  e2e_fail "the main window is no longer the first instance's: $mains"
[ "$(e2e_field "$mains" visible)" = 0 ] || e2e_fail "main window became visible: $mains"
# The first instance must still be serving its message queue, not just exist.
e2e_probe wait-window --class TMV_MainF --title Movaly --timeout 2000 >/dev/null ||
  e2e_fail "the first instance's window no longer answers"

e2e_stop_pid "$FIRST" || e2e_fail "could not stop the first instance"
e2e_probe wait-window --class TMV_MainF --gone --timeout 10000 >/dev/null ||
  e2e_fail "TMV_MainF window still there after the first instance was stopped"
e2e_pass "second start ended in ${took} ms"
