#!/usr/bin/env bash
# Builds Movaly for Windows x64 and runs it under Wine, in the foreground
# until it exits; Ctrl+C stops it (and the virtual display, if this script
# started one).
#
# It uses the X display in $DISPLAY when that answers; otherwise it starts a
# virtual one (Xvfb with openbox) and keeps a screenshot of it up to date.
# Wine gets its own prefix under build/, never ~/.wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
ROOT=$PWD

bash scripts/install-deps.sh
cmake --preset win64 >/dev/null
# The program alone: the test build's hundred-odd targets are the test
# command's business, and a newcomer should see Movaly within a minute.
cmake --build --preset win64 --target Movaly

. tests/e2e/lib.sh

EXE="$ROOT/build/win64/Movaly.exe"
RUN="$ROOT/build/run"
PREFIX="$ROOT/build/wineprefix-run"
SHOT="$RUN/screen.png"
mkdir -p "$RUN"
: >"$RUN/display.pids"

movaly_pid=
shots_pid=

cleanup() {
  local name pid
  set +e
  trap - EXIT INT TERM HUP
  [ -n "$movaly_pid" ] && e2e_stop_pid "$movaly_pid" 3000
  # Whatever Movaly left running in this prefix (it is ours alone).
  if [ -n "${WINEPREFIX:-}" ]; then timeout 20 wineserver -k 2>/dev/null || true; fi
  [ -n "$shots_pid" ] && e2e_stop_pid "$shots_pid" 1000
  while read -r name pid; do
    e2e_stop_pid "$pid" 3000 || echo "could not stop $name ($pid)" >&2
  done < <(tac "$RUN/display.pids")
  : >"$RUN/display.pids"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Movaly will show on your display $DISPLAY."
else
  e2e_start_display "$RUN" "$RUN/display.pids"
  rm -f "$SHOT"
  (while :; do
    import -window root "$RUN/screen.tmp.png" 2>/dev/null && mv -f "$RUN/screen.tmp.png" "$SHOT"
    sleep 2
  done) </dev/null >/dev/null 2>&1 &
  shots_pid=$!
  cat <<EOF
No usable X display here, so Movaly runs on a virtual one ($DISPLAY).
  To look at it: open $SHOT (refreshed every 2 s), or take one yourself:
    DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY import -window root shot.png
  To click or type into it: DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY xdotool ...
EOF
fi

if [ ! -f "$PREFIX/.movaly-ready" ]; then
  echo "Preparing the Wine prefix $PREFIX (once; takes a few seconds)..."
fi
e2e_wine_prefix_init "$PREFIX" "$RUN/wineboot.log"
e2e_wine_fonts "$PREFIX" "$RUN/fonts.log"

echo "Starting $EXE (settings file: ${EXE%.exe}.ini). Ctrl+C stops it."
wine "$EXE" </dev/null &
movaly_pid=$!
rc=0
wait "$movaly_pid" || rc=$?
movaly_pid=
echo "Movaly exited with code $rc."
exit $rc
