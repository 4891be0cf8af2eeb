#!/usr/bin/env bash
# run-tests.sh WIN32_BUILD_DIR OUT_DIR [core|rest] [PACKAGE.zip]: makes (or
# reuses) the 32-bit guest, then boots it once and runs there, against the
# i686 build, in one Wine session:
#   core (the test command's part): the Windows-layer suites of CORE below,
#     the smoke scenario and the check that the program answers none of the
#     test build's messages (tests/e2e/scenario_no_test_seams.sh);
#   rest (the guest32 test preset adds it): the other Windows-layer suites.
# With PACKAGE.zip the Movaly.exe they run is the release package's, else
# the build folder's.
# Each one's output and exit code land in OUT_DIR/share/results, where the
# CTest tests guest32.* read them (result.sh); the scenarios' logs and
# screenshots in results/evidence. Exits non-zero only when the guest
# itself could not be made or did not finish.
set -uo pipefail
SRC=$(cd "$(dirname "$0")/../.." && pwd)
W32=$1 OUT=$2 SET=${3:-core} PACKAGE=${4:-}

t0=$(date +%s)
image=$(bash "$SRC/scripts/guest32-image.sh" | tail -n 1) || { echo "guest32: could not make the guest image" >&2; exit 1; }
echo "guest32: image ready in $(($(date +%s) - t0)) s: $image"

rm -rf "$OUT"
mkdir -p "$OUT/share/win32"
for f in Movaly.exe movaly_wintest.exe probe.exe; do
  cp "$W32/$f" "$OUT/share/win32/" || { echo "guest32: missing $W32/$f: build the win32 preset" >&2; exit 1; }
done
# The guest has no locale sources: its session takes the Japanese and
# English locales made here (the same glibc, little-endian both).
mkdir -p "$OUT/share/locale"
for loc in ja_JP en_US; do
  localedef -i "$loc" -f UTF-8 "$OUT/share/locale/$loc.UTF-8" 2>/dev/null || [ -d "$OUT/share/locale/$loc.UTF-8" ] ||
    { echo "guest32: cannot make the locale $loc.UTF-8 (is Debian's 'locales' installed?)" >&2; exit 1; }
done
if [ -n "$PACKAGE" ]; then
  python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("Movaly/Movaly.exe"))' \
    "$PACKAGE" >"$OUT/share/win32/Movaly.exe" || { echo "guest32: no Movaly/Movaly.exe in $PACKAGE" >&2; exit 1; }
  echo "guest32: Movaly.exe from $PACKAGE"
fi

# Left out of the Windows-layer tests here: the settings window's pages,
# dialogs and grids (SettingWindowWin, AppListWindow, AppEntryDialog,
# ImeMarkEditorWin, StringGrid). Under the emulation they take 10 to 40 s a
# case, about half of the whole run, and what they check is the controls'
# contents, the same code on both widths; the smoke opens the real settings
# window and every page of it in the 32-bit build. Everything else runs:
# window procedures, hooks, timers, threads, callbacks, GDI, the files.
# Also left out: ShellWin.ABurstOfControlPanelChangesGivesOneRefresh, which
# times a 300 ms settle of registry changes against 50 ms pumps and 700 ms
# waits that the emulated guest overruns (the refresh of the key's creation
# came after its 700 ms), and HookWatchWin, which wants more than 20 of the
# moves it injects at 100 a second to reach the hook within its silence
# window (13 did in the guest). And, not understood yet:
# KeyboardForm.APointerClickOnAKeyCyclesItUnderAHand, whose injected click
# reached the keyboard window there (press, release, capture released) but
# did not cycle the key in one of five runs of its suite; it passes under
# wine64, and in the guest after only the test before it six times of six.
LEFT_OUT="SettingWindowWin AppListWindow AppEntryDialog ImeMarkEditorWin StringGrid \
  ShellWin.ABurstOfControlPanelChangesGivesOneRefresh HookWatchWin \
  KeyboardForm.APointerClickOnAKeyCyclesItUnderAHand"
# The suites where a fault of the 32-bit build alone would show first:
# window procedures and their longs, the hooks and the input we inject (its
# layout differs by width), timers, threads, callbacks
# that throw and the crash filter (32-bit unwinding runs through them), and
# the two windows that subclass or store pointers in window longs. The
# rest is the same code on both widths at a different place (drawing, the
# files, the shell, the settings pages) and costs minutes more a run.
CORE="MainFormWin CallbackGuardWin CrashRestoreWin TimerWin TimerContractWin ThreadWin FormWin \
  CursorFormWin KeyboardForm InjectWin"
win_layer="bash tests/guest32/win-layer.sh \"\$MOVALY_WIN_BUILD_DIR/movaly_wintest.exe\""
case "$SET" in
  # The suites first: a smoke that fails leaves its Movaly killed, and
  # after that no top-level window could be made in the session.
  core) cmds=(--cmd win_core "$win_layer $(printf '+%s ' $CORE) $LEFT_OUT"
    --cmd smoke 'bash tests/guest32/smoke.sh'
    --cmd no_test_seams 'bash tests/e2e/scenario_no_test_seams.sh') ;;
  rest) cmds=(--cmd win_rest "$win_layer $CORE $LEFT_OUT") ;;
  *) echo "guest32: unknown set '$SET' (core or rest)" >&2; exit 64 ;;
esac
bash "$SRC/scripts/guest32-run.sh" --image "$image" --share "$OUT/share" --timeout 2400 \
  --cmd session_start 'MOVALY_LOCALES=/mnt/share/locale bash tests/e2e/session.sh start' \
  "${cmds[@]}" \
  --cmd evidence 'mkdir -p results/evidence && cp -r "$MOVALY_SESSION_DIR/runs" "$MOVALY_SESSION_DIR/shots" "$MOVALY_SESSION_DIR/logs" results/evidence/; { ps -eo pid,stat,etime,rss,args; free -m; dmesg | tail -n 40; } >results/evidence/system.txt 2>&1' \
  --cmd session_stop 'bash tests/e2e/session.sh stop'
rc=$?
for t in "$OUT"/share/results/*.time; do
  [ -f "$t" ] && read -r a b <"$t" && echo "guest32: $(basename "$t" .time) took $(awk -v a="$a" -v b="$b" 'BEGIN{printf "%.1f", b-a}') s"
done
[ $rc -le 1 ]
