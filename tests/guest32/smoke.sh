#!/usr/bin/env bash
# The shipped 32-bit Movaly.exe in a 32-bit Wine, as a new user meets it:
# the greeting, whose OK opens the settings window with its seven pages; the
# wheel mode scrolling a window; a bounce of a worn button arriving as one
# click; the big cursor switched by its hotkey; a polite close that ends the
# program with exit code 0 and puts the system cursors back. Runs inside the
# 32-bit guest (tests/guest32/run-tests.sh), against the i686 build in
# MOVALY_WIN_BUILD_DIR, with the end-to-end helpers of the host's scenarios.
# Times are generous: the guest runs under full-system emulation.
set -euo pipefail
E2E=$(cd "$(dirname "${BASH_SOURCE[0]}")/../e2e" && pwd)
. "$E2E/lib.sh"
. "$E2E/wheel_lib.sh"
. "$E2E/settings_lib.sh"
e2e_scenario_init guest32_smoke

# The next case starts a Movaly of its own: this one and its window go first.
stop_movaly() {
  e2e_stop_pid "$1" 5000 || e2e_fail "cannot stop $2"
  e2e_probe wait-window --class TMV_MainF --gone --timeout 20000 >/dev/null ||
    e2e_fail "$2 left its main window behind"
}

e2e_note "case: the greeting's OK opens the settings window; its seven pages"
e2e_install_movaly
e2e_start_movaly FIRST
settings_open_from_greeting
tabs=$(e2e_probe tabs TMV_SettingF | grep -cP '^tab\t' || true)
[ "$tabs" = 7 ] || e2e_fail "the settings window has $tabs pages, expected 7"
for page in 6 5 4 3 2 1 0; do
  settings_page "$page"
done
stop_movaly "$FIRST" "the first Movaly"

# Middle button: wheel mode after 0.5 s still, with no time-out after that
# (the longest one, 2 s, is tight for timers slowed by the emulation). No
# chattering filter in this run: while one is on, the hook hands every event
# to it and the wheel mode never starts.
HOLD=2
e2e_install_movaly "[Wheel]
Button=3
StartTime=5
CancelTime=0
"
e2e_start_movaly WHEEL
e2e_wait_movaly_up WHEEL
wheel_start_probe plain --hook-keys
e2e_focus_probe plain
read -r AX AY < <(wheel_center plain)

wheel_case "hold the middle button still, release, move up: the probe scrolls up"
wheel_arm "$AX" "$AY" "$HOLD"
# Not wheel_move_away: it waits for the probe's hook to see the move, and
# here Movaly's hook may run first. Its hook watch takes a hook that answers
# a second late for a removed one and installs it again, at the head of the
# chain, and the emulated guest is that slow; Movaly swallows the move then.
xdotool mousemove "$AX" $((AY - 50))
wheel_wait_msg 'msg=WM_MOUSEWHEEL' 1 20000
xdotool mousemove "$AX" "$AY"
xdotool click 3   # ends wheel mode; reaches nobody
wheel_sentinel "$AX" "$AY"
deltas=$(wheel_msgs 'msg=WM_MOUSEWHEEL' | sort -u)
[ "$deltas" = 'plain WM_MOUSEWHEEL delta=120' ] || wheel_case_fail "wheel messages: $deltas"
[ "$(wheel_segment | grep -cE 'msg=WM_[MR]BUTTON')" = 0 ] ||
  wheel_case_fail "the gesture's own clicks reached the probe"
stop_movaly "$WHEEL" "the wheel mode's Movaly"

# Left button: a release followed by a press within ChatTime is a bounce.
# The window is measured from the release's hook call, and under emulation
# the hooks see xdotool's events about 170 ms apart, so it is the longest the
# settings allow (a longer value falls back to 100 ms, shorter than that gap:
# the late release went out first and the bounce became a second click).
# Ctrl+Alt+B: the big cursor (the magnified system cursor), shown over
# applications' own cursors too: under Wine every cursor of another process
# reads as one, and with the default the window would only cover it.
CHAT_MS=300
e2e_install_movaly "[Chattering]
Change=2
ChatButton=0
ChatTime=$CHAT_MS
[BigCursor]
StartUp=0
BigCurOrgCur=3
HotKeyModifiers=3
HotKeyCode=66
"
# The trace of SystemParametersInfo shows the reload of the system cursors.
saved=$WINEDEBUG
export WINEDEBUG=trace+system
e2e_start_movaly MOVALY
export WINEDEBUG=$saved
TRACE="$E2E_RUN/movaly-$E2E_MOVALY_STARTS.out"
e2e_wait_movaly_up MOVALY
# A new probe, so its hook runs before this Movaly's and sees the presses
# the filter swallows.
e2e_stop_pid "$PROBE_PID" 5000 || e2e_fail "cannot stop the probe"
wheel_start_probe plain --hook-keys
read -r AX AY < <(wheel_center plain)

wheel_case "a bounce of the left button arrives as one press and one release"
xdotool mousemove "$AX" $((AY + 40)) click --repeat 2 --delay 30 1
wheel_wait_msg 'msg=WM_LBUTTONUP' 1 20000
# The sentinel's release is injected behind anything the bounce left in the
# ring, so once it is in the log a stray release or press would be too.
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs 'msg=WM_LBUTTON' $'plain WM_LBUTTONDOWN\nplain WM_LBUTTONUP\nplain WM_LBUTTONDOWN\nplain WM_LBUTTONUP'
# The injected releases are seen by every hook, whichever runs first: one
# held back for the bounce, one for the sentinel, and no injected press.
[ "$(wheel_hook_segment | grep -cE 'msg=WM_LBUTTONUP .* flags=0x1 ')" = 2 ] ||
  wheel_case_fail "the hooks did not see the two held-back releases"
[ "$(wheel_hook_segment | grep -cE 'msg=WM_LBUTTONDOWN .* flags=0x1 ')" = 0 ] ||
  wheel_case_fail "the filter injected a press"

big_alpha() { e2e_field "$(e2e_probe windows | grep -P '\tclass=TMV_BigCurF(\t|$)' | head -n 1)" alpha || true; }
for state in 255 0; do
  e2e_note "case: Ctrl+Alt+B: the big cursor window's opacity becomes $state"
  e2e_focus_probe plain
  xdotool key ctrl+alt+b
  e2e_poll 20000 eval '[ "$(big_alpha)" = '"$state"' ]' ||
    e2e_fail "after Ctrl+Alt+B the big cursor window has opacity $(big_alpha), expected $state"
done

e2e_note "case: taskkill without /f ends Movaly with code 0 and reloads the system cursors"
before=$(wc -l <"$TRACE")
timeout 60 wine taskkill /im Movaly.exe </dev/null >"$E2E_RUN/taskkill.out" 2>&1 ||
  e2e_fail "taskkill failed: $(cat "$E2E_RUN/taskkill.out")"
e2e_wait_exit "$MOVALY" 30000 || e2e_fail "Movaly still running 30 s after taskkill"
[ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "Movaly exited with code $E2E_EXIT_CODE, not 0"
# SPI_SETCURSORS (0x57 = 87) reloads every system cursor from the user's
# scheme; Wine does not show a replaced system cursor, so the call it makes
# on the way out is what can be checked here.
# Not grep -q: stopping early would kill tail by SIGPIPE, a failure under pipefail.
tail -n +$((before + 1)) "$TRACE" | grep 'SystemParametersInfo.*(87,' >/dev/null ||
  e2e_fail "no reload of the system cursors during the shut-down (trace: $TRACE)"
e2e_pass
