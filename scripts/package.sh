#!/usr/bin/env bash
# Builds the shipped program (32-bit, Release) and the release package:
#   scripts/package.sh [--out DIR]     (default: dist/)
# writes DIR/Movaly-<version>.zip, the version read from the program's
# version resource: one folder "Movaly" with Movaly.exe, the manuals
# Movaly.html (Japanese) and Movaly.en.html (English) with their pictures,
# the sample folders BigCursor and ImeCursor, and readme.txt. The same commit gives the same bytes. Installs what it
# needs first (Debian packages), like every script here.
set -euo pipefail
cd "$(dirname "$0")/.."

out=dist
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift 2 ;;
    *) echo "usage: scripts/package.sh [--out DIR]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target Movaly

zip=$(python3 tools/package.py build/win32/Movaly.exe "$out")
python3 - "$zip" <<'PY'
import sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path) as z:
    files = [i for i in z.infolist() if not i.is_dir()]
    print("%s: %d bytes, %d files (%d bytes unpacked)" % (path, __import__("os").path.getsize(path), len(files),
                                                        sum(i.file_size for i in files)))
PY
