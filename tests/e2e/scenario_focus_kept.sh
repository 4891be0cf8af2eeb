#!/usr/bin/env bash
# Starting Movaly leaves the keyboard focus where the user is typing: an
# edit field of another program keeps the focus and its caret while Movaly
# starts and shows its overlay windows (own cursor, IME caret, big cursor,
# cross lines) and its notification icon, and the next key still goes to
# the field.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_scenario_init focus_kept

# A settings file, so no greeting asks for the focus; the IME caret and the
# cross line on, so their windows are at work too.
e2e_install_movaly $'[Common]\nCursorInterval=10\n[CursorControl]\nCrossLine=4\n[Ime]\nCaret=1\nCaretNon=1\n'
# The probe's own notification icon first: under Wine without a desktop tray
# the first icon of the session brings up Wine's own tray window, which takes
# the focus, whoever added the icon (on Windows the taskbar is always there).
e2e_start_probe_window edit --tray-icon
grep -q 'tray-icon added=1' "$PROBE_LOG" || e2e_fail "the probe could not add its notification icon"
sleep 1
e2e_focus_probe edit

# The field takes the focus from a click into it.
line=$(grep -m1 'child=edit.field ' "$PROBE_LOG") || e2e_fail "no edit field in the probe log"
[[ $line =~ rect=(-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+) ]] || e2e_fail "no rectangle: $line"
read -r FX FY FW FH <<<"${BASH_REMATCH[*]:1}"
before=$(e2e_count 'win=edit.field caret=' "$PROBE_LOG")
xdotool mousemove $((FX + FW / 2)) $((FY + FH / 2))
sleep 0.3
xdotool click 1
e2e_poll 5000 eval '[ "$(e2e_count "win=edit.field caret=" "$PROBE_LOG")" -gt '"$before"' ]' ||
  e2e_fail "the edit field did not take the focus"
grep 'win=edit.field caret=' "$PROBE_LOG" | tail -n 1 | grep -v 'caret=none' >/dev/null || e2e_fail "the field has no caret"
lost_before=$(e2e_count 'msg=WM_KILLFOCUS' "$PROBE_LOG")
deactivated_before=$(grep -c 'msg=WM_ACTIVATE .* state=0$' "$PROBE_LOG" || true)

e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
for cls in TMV_CursorF TMV_BigCurF TMV_CrossLineF TMV_ImeCaretF; do
  e2e_probe wait-window --class "$cls" --timeout 20000 >/dev/null || e2e_fail "no $cls window"
done
# Long enough for the tracker and the IME caret to show and move their
# windows many times, and for a window manager to act on new windows.
sleep 3

lost=$(($(e2e_count 'msg=WM_KILLFOCUS' "$PROBE_LOG") - lost_before))
[ "$lost" -eq 0 ] || e2e_fail "the probe lost the focus $lost times while Movaly started: $(grep 'msg=WM_KILLFOCUS' "$PROBE_LOG" | tail -n 3)"
deactivated=$(($(grep -c 'msg=WM_ACTIVATE .* state=0$' "$PROBE_LOG" || true) - deactivated_before))
[ "$deactivated" -eq 0 ] || e2e_fail "the probe window was deactivated $deactivated times while Movaly started"

# The keyboard still reaches the field.
keys=$(e2e_count 'win=edit.field msg=WM_KEYDOWN wp=0x58 ' "$PROBE_LOG")
xdotool key x
e2e_poll 5000 eval '[ "$(e2e_count "win=edit.field msg=WM_KEYDOWN wp=0x58 " "$PROBE_LOG")" -gt '"$keys"' ]' ||
  e2e_fail "a key pressed after the start did not reach the edit field"
e2e_alive "$MOVALY" || e2e_fail "Movaly ended"
e2e_pass
