#!/usr/bin/env bash
# reproducible.sh PACKAGE.zip EXE: packs EXE again, in another folder, time
# zone and umask, and compares the result with PACKAGE.zip byte for byte:
# the same commit gives the same zip.
set -euo pipefail
zip=$(realpath "$1") exe=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

again=$( (umask 077 && cd "$work" && TZ=Pacific/Chatham python3 "$here/../../tools/package.py" "$exe" "$work/out") )
if cmp "$zip" "$again"; then
  echo "the same bytes again: $(basename "$zip"), $(stat -c %s "$zip") bytes"
else
  echo "FAIL: a second run in another folder, time zone and umask gave different bytes" >&2
  exit 1
fi
