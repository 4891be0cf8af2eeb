#!/usr/bin/env bash
# run-tests.sh WIN32_BUILD_DIR OUT_DIR: makes (or reuses) the 32-bit guest,
# then boots it once and runs there, against the i686 build: the
# Windows-layer tests and the smoke scenario, in one Wine session. Each
# one's output and exit code land in OUT_DIR/share/results, where the CTest
# tests guest32.* read them (result.sh). Exits non-zero only when the guest
# itself could not be made or did not finish.
set -uo pipefail
SRC=$(cd "$(dirname "$0")/../.." && pwd)
W32=$1 OUT=$2

t0=$(date +%s)
image=$(bash "$SRC/scripts/guest32-image.sh") || { echo "guest32: could not make the guest image" >&2; exit 1; }
echo "guest32: image ready in $(($(date +%s) - t0)) s: $image"

rm -rf "$OUT"
mkdir -p "$OUT/share/win32"
for f in Movaly.exe movaly_wintest.exe probe.exe; do
  cp "$W32/$f" "$OUT/share/win32/" || { echo "guest32: missing $W32/$f: build the win32 preset" >&2; exit 1; }
done

bash "$SRC/scripts/guest32-run.sh" --image "$image" --share "$OUT/share" --timeout 2400 \
  --cmd session_start 'bash tests/e2e/session.sh start' \
  --cmd win_layer 'bash tests/e2e/wine-exec.sh "$MOVALY_WIN_BUILD_DIR/movaly_wintest.exe"' \
  --cmd smoke 'bash tests/guest32/smoke.sh' \
  --cmd session_stop 'bash tests/e2e/session.sh stop'
rc=$?
for t in "$OUT"/share/results/*.time; do
  [ -f "$t" ] && read -r a b <"$t" && echo "guest32: $(basename "$t" .time) took $(awk -v a="$a" -v b="$b" 'BEGIN{printf "%.1f", b-a}') s"
done
[ $rc -le 1 ]
