#!/usr/bin/env bash
# check-exe.sh MIN_MAJOR MIN_MINOR VERSION EXE...
# Reads each built Movaly.exe as a file: what Windows checks before it runs
# the program, and what the program carries. The shipped 32-bit exe cannot
# run here, so this is where a difference between the builds shows.
set -uo pipefail
min_major=$1 min_minor=$2 version=$3
shift 3

failures=0
check() {  # check EXE WHAT COMMAND...
  local exe=$1 what=$2
  shift 2
  if "$@"; then
    printf '  ok    %s\n' "$what"
  else
    printf '  FAIL  %s\n' "$what"
    failures=$((failures + 1))
  fi
}

# The static build carries its runtime: nothing from the compiler beside it.
no_runtime_dll() { ! grep -iE 'DLL Name: *(libgcc|libstdc\+\+|libwinpthread)' <<<"$headers"; }

for exe in "$@"; do
  [ -f "$exe" ] || { echo "FAIL: no such file: $exe"; exit 1; }
  case $(od -An -tx1 -j"$(( $(od -An -tu4 -j60 -N4 "$exe") + 4 ))" -N2 "$exe" | tr -d ' ') in
    6486) arch=x86_64 format=pei-x86-64 magic='(PE32+)' ;;
    4c01) arch=i686 format=pei-i386 magic='(PE32)' ;;
    *) echo "FAIL: $exe: not an x86 or x64 PE file"; exit 1 ;;
  esac
  objdump=$arch-w64-mingw32-objdump
  headers=$($objdump -p "$exe")
  field() { awk -v f="$1" '$1 == f {print $2; exit}' <<<"$headers"; }
  manifest=$(wrestool -x --raw --type=24 --name=1 "$exe" 2>/dev/null | tr -d '\r')
  versioninfo=$(wrestool -x --raw --type=16 --name=1 "$exe" 2>/dev/null | tr -d '\000')
  resources=$(wrestool -l "$exe")

  echo "$exe ($arch)"
  check "$exe" "file format $format" grep -q "file format $format" <<<"$($objdump -f "$exe")"
  check "$exe" "optional header $magic" grep -qF "$magic" <<<"$(grep '^Magic' <<<"$headers")"
  check "$exe" "OS version $min_major.$min_minor" test "$(field MajorOSystemVersion).$(field MinorOSystemVersion)" = "$min_major.$min_minor"
  check "$exe" "subsystem version $min_major.$min_minor" test "$(field MajorSubsystemVersion).$(field MinorSubsystemVersion)" = "$min_major.$min_minor"
  check "$exe" "Windows GUI subsystem" grep -q '(Windows GUI)' <<<"$(grep '^Subsystem' <<<"$headers")"
  check "$exe" "no compiler runtime DLL imported" no_runtime_dll
  check "$exe" "manifest asks for asInvoker" grep -q 'level="asInvoker"' <<<"$manifest"
  check "$exe" "manifest declares per-monitor-v2 DPI awareness" grep -q 'PerMonitorV2' <<<"$manifest"
  check "$exe" "version resource says $version" grep -qF "$version" <<<"$versioninfo"
  check "$exe" "application icon" grep -q -- "--type=14 --name=1 " <<<"$resources"
  check "$exe" "cursor MARK" grep -q -- "--type=12 --name='MARK'" <<<"$resources"
  check "$exe" "cursor NONE" grep -q -- "--type=12 --name='NONE'" <<<"$resources"
  # The owner checks belong to the test builds (platform/thread_owner.h).
  check "$exe" "no owner checks" bash -c '! grep -qaE "owner check: |wheel machine: " "$1"' _ "$exe"
done

[ "$failures" -eq 0 ] || { echo "FAIL: $failures checks failed"; exit 1; }
echo "all checks passed"
