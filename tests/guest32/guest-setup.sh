#!/bin/bash
# Run once inside the 32-bit guest when its image is made (the disk kept):
# what the skipped package configuration would have done that the tests
# need, and a ready Wine session prefix, so that every later boot starts
# warm (a new prefix costs more than a minute under emulation).
set -euo pipefail
ldconfig
fc-cache -s
# Wine's loader gives up waiting for a new prefix after five minutes and the
# first program then fails, while wineboot goes on and finishes the prefix.
# Emulated on a host busy with other work, five minutes are not enough (the
# set-up failed so twice at load 11 to 14): wait for wineboot and try again
# on the same prefix, then mark it ready as the session script does.
. tests/e2e/lib.sh
prefix=$MOVALY_SESSION_DIR/prefix
e2e_wine_env "$prefix"
mkdir -p "$prefix"
for try in 1 2 3; do
  timeout 1800 wineboot -i </dev/null || echo "wineboot -i, try $try: exit code $?"
  timeout 600 wineserver -w || true
  if [ -f "$prefix/system.reg" ] && timeout 600 wine cmd.exe /c exit 0 </dev/null; then
    touch "$prefix/.movaly-ready"
    break
  fi
done
[ -f "$prefix/.movaly-ready" ] || { echo "no working Wine prefix after 3 tries" >&2; exit 1; }
bash tests/e2e/session.sh start
. "$MOVALY_SESSION_DIR/env.sh"
wine cmd.exe /c ver </dev/null
bash tests/e2e/session.sh stop
