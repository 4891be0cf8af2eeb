#!/usr/bin/env bash
# result.sh OUT_DIR NAME [NEEDED...]: the outcome of one command of the
# guest run (run-tests.sh): prints its output and exits with its exit code;
# fails too when a command it needs (the session's start) failed.
set -uo pipefail
OUT=$1 NAME=$2
shift 2
R=$OUT/share/results
for need in "$@"; do
  [ "$(cat "$R/$need.rc" 2>/dev/null)" = 0 ] || {
    echo "guest32: '$need' failed, so '$NAME' could not run; its output:" >&2
    cat "$R/$need.out" >&2 2>/dev/null
    exit 1
  }
done
[ -f "$R/$NAME.rc" ] || { echo "guest32: '$NAME' did not run (see guest32.run)" >&2; exit 1; }
cat "$R/$NAME.out"
exit "$(cat "$R/$NAME.rc")"
