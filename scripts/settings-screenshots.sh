#!/usr/bin/env bash
# One picture of each of the settings window's seven pages, for the help
# file and for looking at the layout: Movaly under Wine on the e2e session's
# virtual display, the window opened from the tray, each page chosen as a
# user would (a click on the tabs, the arrow keys), the window's own area
# saved as NN-page.png.
#   scripts/settings-screenshots.sh [OUT_DIR]   (default build/native/shots/settings;
#                                                uses or starts the e2e session)
# Needs the win64 build (Movaly.exe, probe.exe).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../tests/e2e/lib.sh"
OUT=$(mkdir -p "${1:-$MOVALY_SOURCE_DIR/build/native/shots/settings}" && cd "${1:-$MOVALY_SOURCE_DIR/build/native/shots/settings}" && pwd)

own_session=0
if [ ! -f "$MOVALY_SESSION_DIR/env.sh" ]; then
  bash "$here/../tests/e2e/session.sh" start || exit 1
  own_session=1
fi
. "$here/../tests/e2e/settings_lib.sh"
e2e_scenario_init settings_screenshots
[ $own_session = 0 ] || e2e_on_cleanup "bash '$here/../tests/e2e/session.sh' stop"

# A left click on the tray icon opens the window.
e2e_install_movaly $'[Common]\nTrayLeftClick=2\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
e2e_probe post TMV_MainF 0x401 0 0x202 >/dev/null || e2e_fail "cannot post to TMV_MainF"
settings_wait_open || e2e_fail "the tray click did not open the settings window"
settings_activate
xid=$(settings_xid)

for i in "${!SETTINGS_PAGES[@]}"; do
  settings_page "$i"
  # No hover highlight, no tooltip in the picture.
  xdotool mousemove 2 2
  file="$OUT/$(printf '%02d' $((i + 1)))-${SETTINGS_PAGES[$i]}.png"
  # Some controls finish painting well after the page shows (track bars'
  # ticks under load): the picture is taken once two in a row agree.
  prev="$E2E_RUN/prev.png"
  import -window "$xid" "$prev" 2>/dev/null || e2e_fail "no screenshot of the settings window"
  for ((try = 0; try < 20; try++)); do
    sleep 0.5
    import -window "$xid" "$file" 2>/dev/null || e2e_fail "no screenshot of the settings window"
    [ "$(compare -metric AE "$prev" "$file" null: 2>&1 || true)" = 0 ] && break
    cp "$file" "$prev"
  done
  echo "$file"
done
e2e_pass "$OUT"
