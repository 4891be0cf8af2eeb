#!/usr/bin/env bash
# Fails when the source folders include each other in a circle. The
# dependencies run shell -> ui, hooks, overlays -> settings -> platform;
# a cycle between folders is where that order was broken.
set -euo pipefail
cd "$(dirname "$0")/../src"

edges=$(grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' --include='*.h' --include='*.cpp' . |
  sed -E 's|^\./([a-z_]+)/[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]+"([a-z_]+)/.*|\1 \2|' |
  awk '$1 != $2' | sort -u)

printf '%s\n' "$edges" | sed 's/ / -> /' | paste -sd ' ' | sed 's/^/folder includes: /'
if ! out=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null); then
  echo "FAIL: an include cycle between source folders:" >&2
  printf '%s\n' "$out" >&2
  for e in $(printf '%s\n' "$edges" | tr ' ' ':'); do
    a=${e%%:*} b=${e##*:}
    if printf '%s\n' "$edges" | grep -x "$b $a" >/dev/null; then
      echo "  $a <-> $b:" >&2
      grep -rlE "#[[:space:]]*include[[:space:]]+\"$b/" "$a" | sed 's/^/    /' >&2
    fi
  done
  exit 1
fi
echo "no include cycle between source folders"
