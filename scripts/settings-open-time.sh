#!/usr/bin/env bash
# How long the settings window takes to open from the tray under Wine: from
# the tray icon's left click reaching the main window to the window's frame
# shown, to its page shown (the page comes whole, after the frame: a control
# of the control table, ids from 1000, visible), and to all painted. The
# probe posts the click and times it on one clock; the window is closed by
# its close box between rounds. Prints each round and the median; asserts
# nothing.
#   scripts/settings-open-time.sh [ROUNDS]   (default 10, after one first
#                                             opening that is shown apart;
#                                             uses or starts the e2e session)
# Needs the win64 build (Movaly.exe, probe.exe).
set -euo pipefail
ROUNDS=${1:-10}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../tests/e2e/lib.sh"

e2e_use_or_start_session
. "$here/../tests/e2e/settings_lib.sh"
e2e_scenario_init settings_open_time
e2e_on_cleanup e2e_stop_own_session

e2e_install_movaly $'[Common]\nTrayLeftClick=2\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
sleep 1

# open_once: prints "visible_ms ready_ms painted_ms" of one opening, then
# closes the window by its close box.
open_once() {
  local line
  line=$(e2e_probe open-time TMV_MainF 0x401 0 0x202 --window TMV_SettingF --timeout 20000 --ready-id 1000) ||
    e2e_fail "the settings window did not open and paint"
  line=${line// /$'\t'}
  e2e_probe post TMV_SettingF 0x10 0 0 >/dev/null || e2e_fail "cannot close the settings window"
  settings_wait_closed || e2e_fail "the settings window did not close"
  # The main window takes the tray icon and the hotkeys back after that.
  sleep 0.5
  echo "$(e2e_field "$line" visible_ms) $(e2e_field "$line" ready_ms) $(e2e_field "$line" painted_ms)"
}

median() { sort -g | awk '{ a[NR] = $1 } END {
  m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
  printf "median %.1f ms of %d (min %.1f, max %.1f)", m, NR, a[1], a[NR] }'; }

times=$(open_once)
read -r v r p <<<"$times"
printf 'first opening: shown after %s ms, page by %s ms, painted by %s ms\n' "$v" "$r" "$p"
shown=() ready=() painted=()
for ((i = 1; i <= ROUNDS; i++)); do
  times=$(open_once)
  read -r v r p <<<"$times"
  printf 'round %2d: shown after %7s ms, page by %7s ms, painted by %7s ms\n' "$i" "$v" "$r" "$p"
  shown+=("$v")
  ready+=("$r")
  painted+=("$p")
done
echo "settings window from a tray click, wine64 on Xvfb (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "  shown:   $(printf '%s\n' "${shown[@]}" | median)"
echo "  page:    $(printf '%s\n' "${ready[@]}" | median)"
echo "  painted: $(printf '%s\n' "${painted[@]}" | median) (upper bound: when the probe's check returned)"
