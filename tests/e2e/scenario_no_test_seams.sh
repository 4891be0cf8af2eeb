#!/usr/bin/env bash
# The shipped Movaly.exe answers none of the messages the test build's main
# window answers (src/shell/test_seams.h), whoever sends them: the counters
# (WM_APP+40) give no answer, the hooks still act after WM_APP+0x3F0 with
# wParam 1 (the wheel mode scrolls the probe and its clicks never reach it),
# and after WM_APP+0x3A with its two magic words the program is still there
# to end politely on the WM_CLOSE posted behind it, with code 0 and no crash.
# Runs against MOVALY_EXE, by default this build's Movaly.exe; in the 32-bit
# guest (tests/guest32/run-tests.sh) against the release package's. Every
# check runs and every fault is named, so one run against a build that has
# the messages shows each of them.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
MOVALY_EXE=${MOVALY_EXE:-$MOVALY_WIN_BUILD_DIR/Movaly.exe}
e2e_scenario_init no_test_seams

reg() { timeout $((60 * ${E2E_WAIT_SCALE:-1})) wine reg "$@" </dev/null >/dev/null 2>&1; }
# A crash ends the process at once instead of waiting on winedbg's dialog.
reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f || e2e_fail "cannot silence winedbg"
e2e_on_cleanup "reg delete 'HKCU\\Software\\Wine\\WineDbg' /v ShowCrashDialog /f"

faults=()
fault() {
  e2e_note "FAULT: $*"
  faults+=("$*")
}

# The wheel mode of the smoke: the middle button held still for 0.5 s.
e2e_install_movaly "[Wheel]
Button=3
StartTime=5
CancelTime=0
"
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
wheel_start_probe plain --hook-keys
e2e_focus_probe plain
read -r AX AY < <(wheel_center plain)

e2e_note "case: WM_APP+40 is not answered, for every counter and an unknown one"
# Sent, so the reply is the window procedure's own: DefWindowProc gives 0.
# The wheel button counter would be 3 here, the unknown one -1.
for counter in 1 2 3 4 5 0; do
  out=$(e2e_probe send TMV_MainF 0x8028 "$counter" 0) || e2e_fail "cannot send to Movaly"
  result=$(sed -n 's/^sent .* result=\([0-9]*\)$/\1/p' <<<"$out")
  [ "$result" = 0 ] || fault "WM_APP+40 with counter $counter answered ${result:-nothing} ($out)"
done

wheel_case "after WM_APP+0x3F0 with wParam 1 the hooks still act: the wheel mode scrolls the probe"
e2e_probe post TMV_MainF 0x83f0 1 0 >/dev/null || e2e_fail "cannot post to Movaly"
# The wheel mode starts on a timer, and a timer fires only once the posted
# messages before it are handled: the post has had its effect by then.
wheel_arm "$AX" "$AY" 2
xdotool mousemove "$AX" $((AY - 50))
e2e_poll 20000 eval '[ "$(wheel_segment | grep -c msg=WM_MOUSEWHEEL)" -ge 1 ]' ||
  fault "no WM_MOUSEWHEEL reached the probe after WM_APP+0x3F0"
xdotool mousemove "$AX" "$AY"
xdotool click 3 # ends wheel mode; reaches nobody
wheel_sentinel "$AX" "$AY"
clicks=$(wheel_segment | grep -E 'msg=WM_[MR]BUTTON' | cut -d' ' -f3 | tr '\n' ' ' || true)
[ -z "$clicks" ] || fault "the middle button reached the probe after WM_APP+0x3F0 (the hooks are gone): $clicks"

e2e_note "case: WM_APP+0x3A with the magic words, then WM_CLOSE: a polite end, no crash"
out_file="$E2E_RUN/movaly-$E2E_MOVALY_STARTS.out"
e2e_alive "$MOVALY" || e2e_fail "Movaly ended before the crash message"
e2e_probe post TMV_MainF 0x803a 0x4d6f76 0x616c79 >/dev/null || e2e_fail "cannot post to Movaly"
# Behind it in the same queue, so handled after it.
e2e_probe post TMV_MainF 0x10 0 0 >/dev/null || fault "no Movaly window to post WM_CLOSE to after WM_APP+0x3A"
if ! e2e_wait_exit "$MOVALY" 30000; then
  fault "Movaly still runs 30 s after WM_CLOSE"
else
  [ "$E2E_EXIT_CODE" = 0 ] || fault "Movaly ended with code $E2E_EXIT_CODE after WM_APP+0x3A and WM_CLOSE"
fi
if grep -E 'Unhandled (page fault|exception)' "$out_file" >/dev/null; then
  fault "Movaly crashed on WM_APP+0x3A: $(grep -m1 -E 'Unhandled' "$out_file")"
fi

[ ${#faults[@]} = 0 ] || e2e_fail "${#faults[@]} test messages had an effect: $(printf '%s; ' "${faults[@]}")"
e2e_pass "no answer, hooks kept, no crash"
