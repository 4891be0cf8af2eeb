#!/usr/bin/env bash
# Builds everything (native, Windows x64 and x86, the fuzz target) and runs
# every test tier through CTest: native unit tests, the Windows layer under
# wine64, the end-to-end scenarios on a virtual X display, and a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

for preset in win64 win32 fuzz native; do
  echo "== build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

ctest --preset all
