#!/usr/bin/env bash
# win-layer.sh EXE [+SUITE...] [SUITE|SUITE.TEST...]: the Windows-layer
# tests in the 32-bit guest, one Wine process per GoogleTest suite as the
# host's CTest runs them (win.<Suite>): the suites share process-wide state
# (the application object, window classes, hotkeys, the caret blink time)
# and are written to start from a fresh process. With +SUITE names only
# those suites run; the suites and tests named without + are left out.
# Prints each suite's output and time, then the suites that failed; exits 1
# if any did, or if a +SUITE is not in the program.
set -uo pipefail
E2E=$(cd "$(dirname "${BASH_SOURCE[0]}")/../e2e" && pwd)
EXE=$1
shift
ONLY=" " LEFT_OUT=" "
for a in "$@"; do
  case "$a" in +*) ONLY="$ONLY${a#+} " ;; *) LEFT_OUT="$LEFT_OUT$a " ;; esac
done

suites=$(bash "$E2E/wine-exec.sh" "$EXE" --gtest_list_tests | tr -d '\r' | sed -n 's/^\([A-Za-z0-9_]*\)\.$/\1/p')
[ -n "$suites" ] || {
  echo "guest32: $EXE listed no test suites"
  exit 1
}
failed=() ran=0
for want in $ONLY; do
  case " $(echo $suites) " in *" $want "*) ;; *) failed+=("$want(missing)") ;; esac
done
for suite in $suites; do
  [ "$ONLY" = " " ] || case "$ONLY" in *" $suite "*) ;; *) continue ;; esac
  case "$LEFT_OUT" in *" $suite "*)
    echo "== $suite: left out"
    continue
    ;;
  esac
  skip=""
  for t in $LEFT_OUT; do
    case "$t" in "$suite".*) skip="$skip:$t" ;; esac
  done
  t0=$(date +%s)
  timeout 900 bash "$E2E/wine-exec.sh" "$EXE" --gtest_filter="$suite.*${skip:+-${skip#:}}" || failed+=("$suite")
  ran=$((ran + 1))
  echo "== $suite: $(($(date +%s) - t0)) s"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "guest32: ${#failed[@]} of $ran suites failed: ${failed[*]}"
  exit 1
fi
echo "guest32: all $ran suites passed"
