#!/usr/bin/env bash
# wine-exec.sh EXE [ARGS...]: runs a Windows program in the running Wine
# session and exits with its exit code.
set -uo pipefail

. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if [ $# -lt 1 ]; then
  echo "usage: $0 EXE [ARGS...]" >&2
  exit 64
fi
env="$MOVALY_SESSION_DIR/env.sh"
if [ ! -f "$env" ]; then
  echo "no Wine session (missing $env): run 'bash tests/e2e/session.sh start' first" >&2
  exit 1
fi
. "$env"
if [ ! -f "$1" ]; then
  echo "no such program: $1" >&2
  exit 1
fi

# Services Wine starts on the program's behalf inherit its output and outlive
# it; on the caller's pipe they would keep CTest waiting. So the program
# writes to a file that is followed until the program is gone.
out=$(mktemp "${TMPDIR:-/tmp}/wine-exec.XXXXXX")
trap 'rm -f "$out"' EXIT
wine "$@" </dev/null >"$out" 2>&1 &
pid=$!
trap 'kill -TERM $pid 2>/dev/null; rm -f "$out"' EXIT
trap 'exit 130' INT TERM HUP
started=$(date +%s%N)
tail -n +1 -s 0.2 --pid=$pid -f "$out"
rc=0
wait $pid || rc=$?
# A program that dies before it writes a line leaves nothing else to go on.
if [ "$rc" != 0 ]; then
  echo "wine-exec: $(basename "$1") ended with exit code $rc after $((($(date +%s%N) - started) / 1000000)) ms;" \
    "having written $(wc -c <"$out") bytes" >&2
fi
exit $rc
