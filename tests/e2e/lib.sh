# Shared by the Wine session script, the end-to-end scenarios and
# scripts/run.sh. Sourced, never run on its own.

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${MOVALY_SOURCE_DIR:=$(cd "$E2E_LIB_DIR/../.." && pwd)}"
: "${MOVALY_WIN_BUILD_DIR:=$MOVALY_SOURCE_DIR/build/win64}"
: "${MOVALY_SESSION_DIR:=$MOVALY_SOURCE_DIR/build/native/wine-session}"

# Without the first two Wine would offer to download Mono and Gecko on a new
# prefix and wait for an answer nobody gives. Without the third every shell
# link saved in the Start Menu (the start-up shortcut) would become a menu
# entry of the Linux desktop, outside the prefix.
E2E_WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

e2e_now_ms() { date +%s%3N; }
e2e_note() { printf '[%s] %s\n' "$(date +%H:%M:%S.%3N)" "$*" >&2; }
e2e_fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

# A zombie still answers kill -0, and an orphan may never be reaped in a
# container whose init does not reap, so look at the state instead.
e2e_alive() {
  local pid=$1 stat
  [ -n "$pid" ] || return 1
  read -r stat 2>/dev/null <"/proc/$pid/stat" || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# TERM, then KILL if it is still there after the grace period.
e2e_stop_pid() {
  local pid=$1 grace_ms=${2:-3000} waited=0
  e2e_alive "$pid" || return 0
  kill -TERM "$pid" 2>/dev/null || true
  while e2e_alive "$pid" && [ $waited -lt "$grace_ms" ]; do
    sleep 0.05
    waited=$((waited + 50))
  done
  if e2e_alive "$pid"; then
    kill -KILL "$pid" 2>/dev/null || true
    waited=0
    while e2e_alive "$pid" && [ $waited -lt 3000 ]; do
      sleep 0.05
      waited=$((waited + 50))
    done
  fi
  ! e2e_alive "$pid"
}

# Processes that belong to a session by construction: Wine's binaries
# running in its prefix, and the X helpers started with its auth file. These
# exact paths never match anybody else's process; the check on the binary
# keeps out a shell that sourced env.sh (it has the same variables).
# e2e_session_processes PREFIX XAUTHORITY [WINDOWS_PROGRAM_NAME]
e2e_session_processes() {
  local prefix=$1 xauth=$2 only=${3:-} dir pid comm exe
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    read -r comm 2>/dev/null <"$dir/comm" || continue
    case "$comm" in
      Xvfb) tr '\0' '\n' 2>/dev/null <"$dir/cmdline" | grep -xF -- "$xauth" >/dev/null || continue ;;
      openbox | xev) tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -xF "XAUTHORITY=$xauth" >/dev/null || continue ;;
      # comm is cut at 15 characters: "movaly_wintest.exe" shows as "movaly_wintest."
      *.exe | *.ex | *.e | *. | wine* | ???????????????)
        exe=$(readlink "$dir/exe" 2>/dev/null) || continue
        [[ $exe == */lib/wine/* ]] || continue
        tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -xF "WINEPREFIX=$prefix" >/dev/null || continue
        ;;
      *) continue ;;
    esac
    [ -z "$only" ] || [ "$comm" = "$only" ] || continue
    e2e_alive "$pid" && echo "$pid"
  done
}

# A check that ends a pipeline reads all of it (grep PATTERN >/dev/null, not
# grep -q): under pipefail a writer cut off by an early exit fails the
# whole check, however well it matched.

# Polls until "$@" succeeds or timeout_ms passes.
# E2E_WAIT_SCALE (default 1) stretches every wait of e2e_poll and e2e_probe,
# for machines many times slower than this one (the emulated 32-bit guest);
# the waits still end as soon as their condition holds.
e2e_poll() {
  local timeout_ms=$(($1 * ${E2E_WAIT_SCALE:-1})) start
  shift
  start=$(e2e_now_ms)
  until "$@"; do
    [ $(($(e2e_now_ms) - start)) -lt "$timeout_ms" ] || return 1
    sleep 0.05
  done
}

# ---------------------------------------------------------------------------
# Display: a private Xvfb with a window manager, so Wine windows can take
# keyboard focus. Callers must run non-interactively (scripts), where a
# background `setsid` does not fork and $! is the server itself.

e2e_xvfb_ready() { [ -s "$1" ]; }
e2e_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; }

# $1: folder for the auth file and logs; $2: optional file to append
# "name pid" lines to as soon as each process exists (so a half-failed start
# can still be cleaned up). Sets E2E_DISPLAY, E2E_XAUTHORITY, E2E_XVFB_PID,
# E2E_WM_PID and exports DISPLAY and XAUTHORITY.
e2e_start_display() {
  local dir=$1 pidfile=${2:-} n cookie
  mkdir -p "$dir"
  # Absolute: the window manager reads XAUTHORITY from a folder of its own.
  dir=$(cd "$dir" && pwd)
  E2E_XAUTHORITY="$dir/Xauthority"
  cookie=$(mcookie)
  E2E_DISPLAY= E2E_XVFB_PID= E2E_WM_PID=
  for n in $(seq 97 120); do
    # A live or stale lock: leave that number alone.
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    rm -f "$dir/xvfb.ready"
    : >"$E2E_XAUTHORITY"
    xauth -q -f "$E2E_XAUTHORITY" add ":$n" . "$cookie"
    setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -auth "$E2E_XAUTHORITY" \
      -displayfd 3 3>"$dir/xvfb.ready" </dev/null >"$dir/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    [ -n "$pidfile" ] && echo "Xvfb $E2E_XVFB_PID" >>"$pidfile"
    # -displayfd: the number is written once the server accepts clients.
    if e2e_poll 15000 e2e_xvfb_ready "$dir/xvfb.ready" && e2e_alive "$E2E_XVFB_PID"; then
      E2E_DISPLAY=":$n"
      break
    fi
    e2e_stop_pid "$E2E_XVFB_PID" 1000
    E2E_XVFB_PID=
  done
  if [ -z "$E2E_DISPLAY" ]; then
    echo "no free X display in :97..:120 (last Xvfb log: $(tail -n 3 "$dir/xvfb.log" 2>/dev/null))" >&2
    return 1
  fi
  export DISPLAY=$E2E_DISPLAY XAUTHORITY=$E2E_XAUTHORITY
  setsid openbox --sm-disable </dev/null >"$dir/openbox.log" 2>&1 &
  E2E_WM_PID=$!
  [ -n "$pidfile" ] && echo "openbox $E2E_WM_PID" >>"$pidfile"
  if ! e2e_poll 15000 e2e_wm_ready; then
    echo "openbox did not come up on $DISPLAY: $(tail -n 3 "$dir/openbox.log")" >&2
    return 1
  fi
}

# ---------------------------------------------------------------------------
# Wine prefix.

# Exports the Wine variables for prefix $1.
e2e_wine_env() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES=$E2E_WINEDLLOVERRIDES
  unset WINEARCH WINESERVER WINELOADER
}

# Creates the prefix once; the marker is written last, so a prefix whose
# creation was cut short is made again rather than trusted.
e2e_wine_prefix_init() {
  local prefix=$1 log=$2
  e2e_wine_env "$prefix"
  [ -f "$prefix/.movaly-ready" ] && return 0
  rm -rf "$prefix"
  mkdir -p "$(dirname "$prefix")"
  if ! timeout "${E2E_WINEBOOT_TIMEOUT:-300}" wineboot -i </dev/null >"$log" 2>&1; then
    echo "wineboot -i failed: $(tail -n 5 "$log")" >&2
    return 1
  fi
  # wineboot returns before everything it started has finished writing.
  timeout 120 wineserver -w || true
  [ -f "$prefix/system.reg" ] || {
    echo "wineboot left no registry in $prefix" >&2
    return 1
  }
  touch "$prefix/.movaly-ready"
}

# Wine's UI fonts have no Japanese glyphs; link them to IPA Gothic so
# Japanese text reads as text on screenshots instead of boxes. The Japanese
# Windows faces the program asks for by name ("ＭＳ ゴシック", "メイリオ" and their kin) are
# replaced by IPA Gothic too. regedit reads the UTF-16 file whatever the locale.
e2e_wine_fonts() {
  local prefix=$1 log=$2 face reg
  [ -f "$prefix/.movaly-fonts3" ] && return 0
  for face in Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2' 'Microsoft Sans Serif' 'Segoe UI'; do
    timeout 60 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d 'ipag.ttf,IPAGothic' /f </dev/null >>"$log" 2>&1 || {
      echo "could not link fonts: $(tail -n 3 "$log")" >&2
      return 1
    }
  done
  reg="$prefix/movaly-fonts.reg"
  {
    printf '\xff\xfe'
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n' \
      '"ＭＳ ゴシック"="IPAGothic"' '"ＭＳ Ｐゴシック"="IPAPGothic"' '"MS Gothic"="IPAGothic"' \
      '"MS PGothic"="IPAPGothic"' '"MS UI Gothic"="IPAPGothic"' '"メイリオ"="IPAPGothic"' '"Meiryo"="IPAPGothic"' | iconv -f UTF-8 -t UTF-16LE
  } >"$reg"
  timeout 60 wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" </dev/null >>"$log" 2>&1 || {
    echo "could not replace fonts: $(tail -n 3 "$log")" >&2
    return 1
  }
  touch "$prefix/.movaly-fonts3"
}

# ---------------------------------------------------------------------------
# Scenarios. Each one calls e2e_scenario_init first; every process it starts
# through e2e_spawn is stopped when the script ends, however it ends.

E2E_PIDS=()

e2e_scenario_init() {
  E2E_NAME=$1
  local env="$MOVALY_SESSION_DIR/env.sh"
  [ -f "$env" ] || e2e_fail "no Wine session (missing $env): run 'bash tests/e2e/session.sh start' first"
  # shellcheck source=/dev/null
  . "$env"
  xdpyinfo >/dev/null 2>&1 || e2e_fail "the session's display $DISPLAY does not answer: restart the session"
  # The test build: the shipped program plus the main window's test messages.
  MOVALY_EXE=${MOVALY_EXE:-$MOVALY_WIN_BUILD_DIR/Movaly_seams.exe}
  PROBE_EXE=${MOVALY_PROBE_EXE:-$MOVALY_WIN_BUILD_DIR/probe.exe}
  [ -f "$MOVALY_EXE" ] || e2e_fail "missing $MOVALY_EXE: build the win64 preset first"
  [ -f "$PROBE_EXE" ] || e2e_fail "missing $PROBE_EXE: build the win64 preset first"
  E2E_RUN="$MOVALY_SESSION_DIR/runs/$E2E_NAME"
  E2E_SHOTS="$MOVALY_SESSION_DIR/shots"
  rm -rf "$E2E_RUN"
  mkdir -p "$E2E_RUN" "$E2E_SHOTS"
  # A private copy: a rebuild during the run cannot pull it from under us.
  cp "$PROBE_EXE" "$E2E_RUN/probe.exe"
  PROBE_EXE="$E2E_RUN/probe.exe"
  rm -f "$E2E_SHOTS/$E2E_NAME".* "$E2E_SHOTS/$E2E_NAME"-*
  cd "$E2E_RUN"
  # A scenario killed outright (a CTest timeout) cannot clean up; its Movaly
  # would hold the single-instance lock against every later start.
  local pid
  for pid in $(e2e_session_processes "$WINEPREFIX" "$XAUTHORITY" Movaly.exe); do
    e2e_note "stopping Movaly.exe ($pid) left over from an earlier run"
    e2e_stop_pid "$pid" 2000 || e2e_fail "cannot stop leftover Movaly.exe ($pid)"
  done
  trap e2e_on_exit EXIT
  trap 'exit 130' INT TERM HUP
}

e2e_on_exit() {
  local rc=$? pid cmd
  trap - EXIT
  # The test build ends at the first write off its thread (or a wheel-mode
  # handler run inside another) and says so on stderr: that fails the
  # scenario whatever else it saw.
  if [ -n "${E2E_RUN:-}" ] && grep -hsE '^(owner check|wheel machine): ' "$E2E_RUN"/movaly-*.out >&2; then
    echo "FAIL: the test build's checks stopped Movaly (above)" >&2
    [ $rc -ne 0 ] || rc=1
  fi
  if [ $rc -ne 0 ] && [ -n "${E2E_RUN:-}" ]; then
    e2e_screenshot || true
    timeout 20 wine "$PROBE_EXE" windows </dev/null >"$E2E_SHOTS/$E2E_NAME.windows.txt" 2>&1 || true
    echo "evidence: $E2E_SHOTS/$E2E_NAME.png, $E2E_SHOTS/$E2E_NAME.windows.txt, $E2E_RUN/" >&2
  fi
  for pid in "${E2E_PIDS[@]}"; do
    e2e_stop_pid "$pid" 2000 || echo "warning: process $pid would not stop" >&2
  done
  for cmd in "${E2E_CLEANUPS[@]}"; do
    eval "$cmd" || echo "warning: clean-up '$cmd' failed" >&2
  done
  exit $rc
}

# e2e_on_cleanup CMD: runs CMD (with eval) when the script ends, after its
# processes are stopped; for what a scenario changes in the shared prefix.
E2E_CLEANUPS=()
e2e_on_cleanup() { E2E_CLEANUPS+=("$1"); }

# For the scripts that measure or show rather than test: they use the
# running session, or start one of their own, which e2e_stop_own_session
# stops again (a no-op for a session that was already there). What they
# measure or show is the shipped program, not the test build.
e2e_use_or_start_session() {
  MOVALY_EXE=${MOVALY_EXE:-$MOVALY_WIN_BUILD_DIR/Movaly.exe}
  E2E_OWN_SESSION=0
  if [ ! -f "$MOVALY_SESSION_DIR/env.sh" ]; then
    bash "$E2E_LIB_DIR/session.sh" start || exit 1
    E2E_OWN_SESSION=1
  fi
}
e2e_stop_own_session() { [ "${E2E_OWN_SESSION:-0}" = 0 ] || bash "$E2E_LIB_DIR/session.sh" stop; }

e2e_pass() { echo "PASS: $E2E_NAME${1:+ ($1)}"; }

e2e_screenshot() {
  local label=${1:-}
  import -window root "$E2E_SHOTS/$E2E_NAME${label:+-$label}.png" 2>/dev/null
}

# e2e_spawn VAR OUTFILE CMD...: starts CMD in the background (stdin closed,
# output to OUTFILE), puts its pid into VAR and stops it at the end.
e2e_spawn() {
  local var=$1 out=$2
  shift 2
  "$@" </dev/null >"$out" 2>&1 &
  E2E_PIDS+=("$!")
  printf -v "$var" '%s' "$!"
}

# e2e_start_long_notepad: Wine's Notepad, a program nobody here wrote, with
# 400 lines (more than it shows), at 40,40 and 560x420; sets NOTEPAD (its
# pid) and npw (its X window). Wine's programs speak the session's interface
# language (Japanese), so it is started in English to be found by its title.
e2e_start_long_notepad() {
  local text="$E2E_RUN/long.txt" i
  for i in $(seq 1 400); do printf 'line %d\r\n' "$i"; done >"$text"
  e2e_spawn NOTEPAD "$E2E_RUN/notepad.out" env LC_MESSAGES=C.UTF-8 wine notepad "$(winepath -w "$text" 2>/dev/null)"
  npw=$(timeout 30 xdotool search --sync --onlyvisible --name 'long.*Notepad' | head -n 1) ||
    e2e_fail "Notepad did not show its window"
  xdotool windowmove --sync "$npw" 40 40 windowsize --sync "$npw" 560 420
  sleep 0.5
}

# e2e_wait_exit PID TIMEOUT_MS: waits for a process spawned by this script;
# sets E2E_EXIT_CODE and E2E_EXIT_MS (when the end was seen). Returns 1 if it
# is still running at the timeout.
e2e_wait_exit() {
  local pid=$1 timeout_ms=$2
  e2e_poll "$timeout_ms" eval '! e2e_alive '"$pid" || return 1
  E2E_EXIT_MS=$(e2e_now_ms)
  E2E_EXIT_CODE=0
  wait "$pid" || E2E_EXIT_CODE=$?
}

# e2e_probe_args ARG...: sets E2E_PROBE_ARGS to the probe's words, each
# --timeout's value scaled by E2E_WAIT_SCALE.
e2e_probe_args() {
  local scale=${E2E_WAIT_SCALE:-1} a next=""
  E2E_PROBE_ARGS=()
  for a in "$@"; do
    if [ -n "$next" ]; then a=$((a * scale)) next=""; fi
    [ "$a" = --timeout ] && next=1
    E2E_PROBE_ARGS+=("$a")
  done
}

# Runs the probe in the foreground; its exit code is the command's. Wine's
# services inherit stderr from the program that wakes them, so it never gets
# the caller's (a pipe CTest would wait on).
e2e_probe() {
  local rc=0
  e2e_probe_args "$@"
  timeout $((60 * ${E2E_WAIT_SCALE:-1})) wine "$PROBE_EXE" "${E2E_PROBE_ARGS[@]}" </dev/null 2>"$E2E_RUN/probe.err" || rc=$?
  cat "$E2E_RUN/probe.err" >&2
  # A probe that fails says why; one that ends silently is named with its
  # exit code (a failed post once left no other trace).
  if [ "$rc" != 0 ] && [ ! -s "$E2E_RUN/probe.err" ]; then
    echo "probe ${E2E_PROBE_ARGS[*]} ended with code $rc and wrote nothing to its standard error" >&2
  fi
  return $rc
}

# Every window that really reaches the screen is mapped on the X display:
# from now on XWATCH_LOG records it, hidden Windows-side windows or not.
e2e_start_xwatch() {
  XWATCH_LOG="$E2E_RUN/xev.log"
  e2e_spawn XWATCH_PID "$XWATCH_LOG" stdbuf -oL xev -root -event substructure -event property
  e2e_poll 5000 e2e_xwatch_ready || e2e_fail "xev did not start listening"
}

# A property change showing up in the log proves xev is listening.
e2e_xwatch_ready() {
  xprop -root -f _MOVALY_E2E 8s -set _MOVALY_E2E "$E2E_NAME"
  grep -q PropertyNotify "$XWATCH_LOG"
}

e2e_mapped_windows() {
  local line id
  grep -A1 '^MapNotify' "$XWATCH_LOG" | grep -o 'window 0x[0-9a-f]*, override [A-Z]*' | while read -r line; do
    id=$(printf '%s' "$line" | grep -o '0x[0-9a-f]*')
    e2e_is_wine_tray "$id" || printf '%s\n' "$line"
  done || true
}

# Wine's own tray window (explorer.exe), where our tray icon shows when no
# desktop panel takes it: the shell's window, not one of ours. The mapped id
# may be the window manager's frame around it.
e2e_is_wine_tray() {
  local id=$1 child
  for child in "$id" $(xwininfo -children -id "$id" 2>/dev/null | grep -o '^ *0x[0-9a-f]*'); do
    xprop -id "$child" WM_CLASS 2>/dev/null | grep '"explorer.exe"' >/dev/null && return 0
  done
  return 1
}

# e2e_field LINE KEY: the value of KEY=... in a tab-separated probe line.
e2e_field() {
  local line=$1 key=$2 f
  local IFS=$'\t'
  for f in $line; do
    if [ "${f%%=*}" = "$key" ]; then
      printf '%s' "${f#*=}"
      return 0
    fi
  done
  return 1
}

# Copies Movaly.exe into a fresh folder; with an argument, writes it as
# Movaly.ini beside the exe (lines end in CRLF, as Windows writes them).
e2e_install_movaly() {
  E2E_APP="$E2E_RUN/app"
  rm -rf "$E2E_APP"
  mkdir -p "$E2E_APP"
  cp "$MOVALY_EXE" "$E2E_APP/Movaly.exe"
  if [ $# -gt 0 ]; then
    printf '%s' "$1" | sed 's/\r*$/\r/' >"$E2E_APP/Movaly.ini"
  fi
}

# e2e_start_movaly VAR: starts the installed copy from another working
# folder, so a settings file looked up in the working folder is not found.
e2e_start_movaly() {
  local n=$((${E2E_MOVALY_STARTS:-0} + 1))
  E2E_MOVALY_STARTS=$n
  e2e_spawn "$1" "$E2E_RUN/movaly-$n.out" wine "$E2E_APP/Movaly.exe"
}

# e2e_start_probe_window [KIND...] [--hook-keys]: opens the probe's logging
# windows and waits until they are up. Sets PROBE_PID and PROBE_LOG.
e2e_start_probe_window() {
  PROBE_LOG="$E2E_RUN/probe.log"
  : >"$PROBE_LOG"
  e2e_spawn PROBE_PID "$E2E_RUN/probe-window.out" wine "$PROBE_EXE" window "$PROBE_LOG" "$@"
  e2e_poll 30000 grep -q '^t=[0-9]* ready ' "$PROBE_LOG" ||
    e2e_fail "probe window did not come up: $(cat "$E2E_RUN/probe-window.out")"
}

e2e_count() { grep -c -- "$1" "$2" || true; }

# Wine windows get keyboard input only while one of them has the focus:
# click the probe window and wait until the click and the focus show in
# its log.
e2e_focus_probe() {
  local kind=${1:-plain} wid X Y WIDTH HEIGHT SCREEN WINDOW clicks
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^MovalyProbe $kind\$" | head -n 1) ||
    e2e_fail "probe window '$kind' is not on the X display"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  clicks=$(e2e_count 'msg=WM_LBUTTONUP' "$PROBE_LOG")
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  e2e_poll 5000 eval '[ "$(e2e_count msg=WM_LBUTTONUP "$PROBE_LOG")" -gt '"$clicks"' ]' ||
    e2e_fail "click on the probe window did not arrive"
  e2e_poll 5000 eval 'grep -E "msg=WM_(SET|KILL)FOCUS" "$PROBE_LOG" | tail -n 1 | grep WM_SETFOCUS >/dev/null' ||
    e2e_fail "probe window did not get the keyboard focus"
}

# e2e_wait_movaly_up VAR: waits for the main window of the Movaly started
# into VAR; a failure says whether that process still runs or how it ended.
e2e_wait_movaly_up() {
  local pid=${!1}
  e2e_probe wait-window --class TMV_MainF --timeout 30000 >/dev/null && return 0
  if e2e_alive "$pid"; then
    e2e_fail "Movaly did not start: no main window after 30 s, the process still runs"
  fi
  E2E_EXIT_CODE=0
  wait "$pid" || E2E_EXIT_CODE=$?
  e2e_fail "Movaly did not start: it ended with code $E2E_EXIT_CODE and no main window ($(e2e_probe windows 2>&1 | grep -c 'class=TMV_MainF') main windows now)"
}

# One counter the test build answers (WM_TESTQUERY, WM_APP + 40): regrefreshes
# (Control Panel refreshes run), ringdeferred, ringdropped, ringlostpresses,
# wheelbutton (0 while the hotkey suspends the hooks). Prints the number.
e2e_movaly_counter() {
  local n out
  case $1 in
    regrefreshes) n=1 ;; ringdeferred) n=2 ;; ringdropped) n=3 ;; ringlostpresses) n=4 ;; wheelbutton) n=5 ;;
    *) e2e_fail "no such counter: $1" ;;
  esac
  out=$(e2e_probe send TMV_MainF 0x8028 "$n" 0) || e2e_fail "cannot ask Movaly for $1"
  out=$(sed -n 's/^sent .* result=\([0-9]*\)$/\1/p' <<<"$out")
  [ -n "$out" ] || e2e_fail "Movaly did not answer for $1"
  echo "$out"
}

# ---------------------------------------------------------------------------
# Benches over a stream of pointer moves (scripts/hook-time.sh, move-cost.sh).

# e2e_figure_eight MOVES: xdotool words, one a line, for MOVES plain pointer
# moves about 4 ms apart on a figure of eight over the middle of the display.
e2e_figure_eight() {
  awk -v moves="$1" 'BEGIN {
    pi = atan2(0, -1)
    for (i = 0; i < moves; i++) {
      t = 2 * pi * i / 500
      printf "mousemove\n%d\n%d\nsleep\n0.004\n", 640 + 400 * sin(t), 512 + 280 * sin(2 * t)
    }
  }'
}

# e2e_cpu_ticks PID: CPU ticks (user + system) of a process; 0 when it is
# gone or PID is empty.
e2e_cpu_ticks() {
  local stat
  [ -n "$1" ] && read -r stat 2>/dev/null <"/proc/$1/stat" || {
    echo 0
    return
  }
  stat=${stat##*) }
  set -- $stat
  echo $((${12} + ${13}))
}

# The wineserver of the session's prefix.
e2e_wineserver_pid() {
  local p
  for p in $(e2e_session_processes "$WINEPREFIX" "$XAUTHORITY"); do
    [[ $(cat "/proc/$p/comm" 2>/dev/null) == wineserver* ]] && echo "$p" && return
  done
}
