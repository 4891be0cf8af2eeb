#!/bin/bash
# Run once inside the 32-bit guest when its image is made (the disk kept):
# what the skipped package configuration would have done that the tests
# need, and a ready Wine session prefix, so that every later boot starts
# warm (a new prefix costs more than a minute under emulation).
set -euo pipefail
ldconfig
fc-cache -s

# Wine's loader gives up waiting for a new prefix's wineboot after five
# minutes, and the first program then fails ("could not load kernel32.dll");
# emulated on a busy host, five minutes may not be enough. So the prefix is
# made by running wineboot as an ordinary program, with the automatic update
# that the loader would wait for switched off ("disable": the image's Wine
# never changes).
. tests/e2e/lib.sh
prefix=$MOVALY_SESSION_DIR/prefix
e2e_wine_env "$prefix"
rm -rf "$prefix"
mkdir -p "$prefix"
echo disable >"$prefix/.update-timestamp"
timeout 3000 wine wineboot.exe --init </dev/null
timeout 600 wineserver -w || true
[ -f "$prefix/system.reg" ] || { echo "wineboot made no registry in $prefix" >&2; exit 1; }
timeout 600 wine cmd.exe /c exit 0 </dev/null
touch "$prefix/.movaly-ready"   # the mark lib.sh trusts

bash tests/e2e/session.sh start
. "$MOVALY_SESSION_DIR/env.sh"
wine cmd.exe /c ver </dev/null
bash tests/e2e/session.sh stop
