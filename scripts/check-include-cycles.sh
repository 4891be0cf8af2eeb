#!/usr/bin/env bash
# Fails when source files include each other in a circle, or the source
# folders do. A header and its .cpp count as one unit (a .cpp that includes
# a header whose .cpp includes the first one's header is a circle: the two
# units call each other). The folders run shell -> ui, hooks, overlays ->
# settings -> platform; a circle anywhere is where an order was broken.
#   scripts/check-include-cycles.sh [SRC_DIR]   (default: the repository's src)
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
cd "$src"

# One line "from-file included-file" per quoted include that names a file
# of the tree, by path from src or, failing that, beside the including file.
edges=$(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' --include='*.h' --include='*.cpp' . |
  sed -E 's|^\./([^:]*):[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*|\1 \2|' |
  while read -r from inc; do
    if [ -f "$inc" ]; then
      echo "$from $inc"
    elif [ -f "$(dirname "$from")/$inc" ]; then
      echo "$from $(dirname "$from")/$inc"
    fi
  done)

folders=$(printf '%s\n' "$edges" | awk '{ split($1, a, "/"); split($2, b, "/"); if (a[1] != b[1]) print a[1], b[1] }' | sort -u)
printf '%s\n' "$folders" | sed 's/ / -> /' | paste -sd ' ' | sed 's/^/folder includes: /'

# Strongly connected components of the unit graph (Tarjan's algorithm, in
# awk); every component of more than one unit is a circle, printed with the
# include lines that hold it together.
circles=$(printf '%s\n' "$edges" | awk '
  function unit(f) { sub(/\.(h|cpp)$/, "", f); return f }
  function visit(v,   i, w) {
    index_[v] = low[v] = ++counter; stack[++top] = v; onstack[v] = 1
    for (i = 1; i <= outdeg[v]; i++) {
      w = out[v, i]
      if (!(w in index_)) { visit(w); if (low[w] < low[v]) low[v] = low[w] }
      else if (onstack[w] && index_[w] < low[v]) low[v] = index_[w]
    }
    if (low[v] == index_[v]) {
      n = 0
      do { w = stack[top--]; onstack[w] = 0; member[++n] = w; comp[w] = v } while (w != v)
      if (n > 1) {
        line = "circle:"
        for (i = n; i >= 1; i--) line = line " " member[i]
        print line
        for (i = 1; i <= nlines; i++)
          if (comp[lu[i]] == v && comp[lv[i]] == v && lu[i] != lv[i]) print "    " lf[i] " -> " lt[i]
      }
    }
  }
  NF == 2 {
    a = unit($1); b = unit($2); nodes[a]; nodes[b]
    if (a != b && !((a, b) in seen)) { seen[a, b]; out[a, ++outdeg[a]] = b }
    lu[++nlines] = a; lv[nlines] = b; lf[nlines] = $1; lt[nlines] = $2
  }
  END { for (v in nodes) if (!(v in index_)) visit(v) }')

status=0
if [ -n "$circles" ]; then
  echo "FAIL: an include circle between source files (a .h and its .cpp are one unit):" >&2
  printf '%s\n' "$circles" >&2
  status=1
fi
if ! out=$(printf '%s\n' "$folders" | tsort 2>&1 >/dev/null); then
  echo "FAIL: an include circle between source folders:" >&2
  printf '%s\n' "$out" >&2
  status=1
fi
[ "$status" = 0 ] && echo "no include circle between source files or folders ($(printf '%s\n' "$edges" | wc -l) includes)"
exit "$status"
