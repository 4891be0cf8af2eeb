#!/usr/bin/env bash
# A crash puts back what Movaly changed on the system: with the pointer
# hidden (the blank cursor set installed) and the IME caret holding another
# program's caret still (blink time "never"), an access violation on the main
# thread (the test build's crash message) ends the process, and on its way out it
# restores the default system cursors and the user's blink time.
#
# Under Wine neither change can be seen from outside the process
# (SetSystemCursor changes nothing, SPI_SETCURSORS fails, the caret blink
# time is per process), so Wine's relay trace of the program's own calls is
# the witness: the blank set and "never" go in before the crash, and
# SystemParametersInfoW(SPI_SETCURSORS) and SetCaretBlinkTime(the time the
# program read at its start) come after it, before the process is gone.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_scenario_init crash_restore

reg() { timeout 60 wine reg "$@" </dev/null >/dev/null 2>&1; }
reg add 'HKCU\Software\Wine\Debug' /v RelayInclude \
  /d 'user32.GetCaretBlinkTime;user32.SetCaretBlinkTime;user32.SystemParametersInfoW;user32.SetSystemCursor' /f ||
  e2e_fail "cannot choose the traced calls"
e2e_on_cleanup "reg delete 'HKCU\\Software\\Wine\\Debug' /v RelayInclude /f"
# No crash dialog waiting for a click: winedbg reports and the process ends.
reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f || e2e_fail "cannot silence winedbg"
e2e_on_cleanup "reg delete 'HKCU\\Software\\Wine\\WineDbg' /v ShowCrashDialog /f"

e2e_install_movaly $'[Common]\nCursorInterval=10\n[CursorControl]\nHideTime=1\n[Ime]\nCaret=1\nCaretNon=1\n'
TRACE="$E2E_RUN/movaly-relay.out"
e2e_spawn MOVALY "$TRACE" env WINEDEBUG=+relay wine "$E2E_APP/Movaly.exe"
e2e_wait_movaly_up MOVALY
e2e_start_probe_window edit
e2e_focus_probe edit
line=$(grep -m1 'child=edit.field ' "$PROBE_LOG") || e2e_fail "no edit field in the probe log"
[[ $line =~ rect=(-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+) ]] || e2e_fail "no rectangle: $line"
read -r FX FY FW FH <<<"${BASH_REMATCH[*]:1}"
xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2))
sleep 0.3
xdotool click 1

calls() { grep -E "Call user32\.$1" "$TRACE" || true; }
e2e_poll 10000 eval 'calls "SetCaretBlinkTime\(ffffffff\)" | grep . >/dev/null' ||
  e2e_fail "the IME caret never held the caret still"
# The user's blink time, as the program read it at the start.
user=$(grep -m1 -oE 'Ret  user32\.GetCaretBlinkTime\(\) retval=[0-9a-f]+' "$TRACE" | sed 's/.*retval=//') ||
  e2e_fail "the program never read the blink time"
[ "$user" != ffffffff ] || e2e_fail "the blink time read at the start was already 'never'"
# Idle for a second: the pointer is hidden, the blank set installed.
e2e_poll 10000 eval '[ "$(calls SetSystemCursor | wc -l)" -ge 14 ]' || e2e_fail "the pointer was never hidden"
sleep 0.5
mark=$(wc -l <"$TRACE")

e2e_probe post TMV_MainF 0x803a 0x4d6f76 0x616c79 >/dev/null || e2e_fail "cannot post the test message"
e2e_wait_exit "$MOVALY" 60000 || e2e_fail "Movaly still runs 60 s after the test crash"
after=$(tail -n +"$((mark + 1))" "$TRACE")
# The crash's witness is Wine's own line in the trace, not the exit code:
# winedbg ends the crashed process itself, and the code it leaves varies
# (one run in a clean clone ended with 0 after a logged page fault).
grep -qE 'Unhandled (page fault|exception)' <<<"$after" ||
  e2e_fail "no crash in the trace after the test message (exit code $E2E_EXIT_CODE)"
grep -qE 'Call user32\.SystemParametersInfoW\(00000057,' <<<"$after" ||
  e2e_fail "the system cursors were not put back after the crash"
grep -qE "Call user32\.SetCaretBlinkTime\\($user\\)" <<<"$after" ||
  e2e_fail "the blink time 0x$user was not put back after the crash: $(grep SetCaretBlinkTime <<<"$after")"
e2e_pass "crashed (exit code $E2E_EXIT_CODE), blink time 0x$user put back"
