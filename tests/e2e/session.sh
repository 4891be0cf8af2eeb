#!/usr/bin/env bash
# The Wine session the Windows tests run in: a private Xvfb display with
# openbox, and a Wine prefix whose wineserver stays up between tests.
#   session.sh start   start it (stopping leftovers of an earlier one first)
#   session.sh stop    stop everything start started; fine to call anytime
# Other scripts source $MOVALY_SESSION_DIR/env.sh.
set -uo pipefail

. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

SESSION=$MOVALY_SESSION_DIR
PIDS="$SESSION/session.pids"
ENVFILE="$SESSION/env.sh"
PREFIX="$SESSION/prefix"
LOGS="$SESSION/logs"

# Refuses to signal a pid that has since been reused by something else.
stop_recorded() {
  local name=$1 pid=$2 comm
  e2e_alive "$pid" || return 0
  comm=$(cat "/proc/$pid/comm" 2>/dev/null) || return 0
  case "$comm" in
    "$name"* | wineserver*) ;;
    *) return 0 ;;
  esac
  e2e_stop_pid "$pid" 5000 || {
    echo "could not stop $name ($pid)" >&2
    return 1
  }
}

stop() {
  local ok=0 name pid
  if [ -f "$PIDS" ]; then
    # The wineserver first: -k takes every Windows process of the prefix with
    # it, while the display they draw on is still there.
    if grep -q '^wineserver ' "$PIDS" && [ -d "$PREFIX" ]; then
      WINEPREFIX=$PREFIX timeout 20 wineserver -k 2>/dev/null || true
    fi
    while read -r name pid; do
      [ "$name" = wineserver ] && { stop_recorded "$name" "$pid" || ok=1; }
    done <"$PIDS"
    while read -r name pid; do
      [ "$name" = wineserver ] || { stop_recorded "$name" "$pid" || ok=1; }
    done < <(tac "$PIDS")
  fi
  # Strays: clients of a server that died before -k reached it, or a whole
  # session whose pid file went missing.
  for pid in $(e2e_session_processes "$PREFIX" "$SESSION/Xauthority"); do
    echo "stopping stray $(cat "/proc/$pid/comm" 2>/dev/null) ($pid)" >&2
    e2e_stop_pid "$pid" 2000 || {
      echo "could not stop $pid" >&2
      ok=1
    }
  done
  rm -f "$PIDS" "$ENVFILE"
  return $ok
}

# Under Wine the user's interface language follows the Unix LC_MESSAGES (or
# LANG): the session's programs get a Japanese one, as the program's words
# are checked in Japanese, and a scenario can ask for English. Locales the
# system lacks are compiled into the session (needs Debian's "locales"
# sources), or taken ready-made from $MOVALY_LOCALES (the 32-bit guest).
ui_locales() {
  local dir=$SESSION/locale loc have
  UI_LOCPATH=
  have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z')
  for loc in ja_JP en_US; do
    grep -qx "$(echo "$loc" | tr 'A-Z' 'a-z')\.utf-\?8" <<<"$have" && continue
    if [ -n "${MOVALY_LOCALES:-}" ] && [ -d "$MOVALY_LOCALES/$loc.UTF-8" ]; then
      UI_LOCPATH=$MOVALY_LOCALES
      continue
    fi
    mkdir -p "$dir"
    [ -d "$dir/$loc.UTF-8" ] || localedef -i "$loc" -f UTF-8 "$dir/$loc.UTF-8" >>"$LOGS/locale.log" 2>&1 || {
      echo "cannot make the locale $loc.UTF-8 (is Debian's 'locales' installed?): $(tail -n 2 "$LOGS/locale.log")" >&2
      return 1
    }
    UI_LOCPATH=$dir
  done
}

start() {
  local t0 cold=warm
  t0=$(e2e_now_ms)
  stop || true
  mkdir -p "$SESSION" "$LOGS"
  : >"$PIDS"

  ui_locales || return 1
  e2e_start_display "$SESSION" "$PIDS" || return 1
  e2e_note "display $DISPLAY up (Xvfb $E2E_XVFB_PID, openbox $E2E_WM_PID)"

  [ -f "$PREFIX/.movaly-ready" ] || cold=cold
  e2e_wine_prefix_init "$PREFIX" "$LOGS/wineboot.log" || return 1

  # A persistent server keeps the prefix's services warm between tests; in
  # the foreground so its pid is known and stop can be sure it is gone.
  setsid wineserver -f -p </dev/null >"$LOGS/wineserver.log" 2>&1 &
  echo "wineserver $!" >>"$PIDS"
  sleep 0.2
  e2e_alive "$!" || {
    echo "wineserver did not stay up: $(cat "$LOGS/wineserver.log")" >&2
    return 1
  }
  # The first program in a prefix pays for starting its services.
  timeout 120 wine cmd.exe /c exit 0 </dev/null >"$LOGS/warmup.log" 2>&1 || {
    echo "wine cannot run a program: $(tail -n 5 "$LOGS/warmup.log")" >&2
    return 1
  }
  e2e_wine_fonts "$PREFIX" "$LOGS/fonts.log" || return 1

  cat >"$ENVFILE" <<EOF
# Written by tests/e2e/session.sh start; removed by stop.
export DISPLAY='$DISPLAY'
export XAUTHORITY='$XAUTHORITY'
export WINEPREFIX='$PREFIX'
export WINEDEBUG=-all
export WINEDLLOVERRIDES='$E2E_WINEDLLOVERRIDES'
export MOVALY_SESSION_DIR='$SESSION'
${UI_LOCPATH:+export LOCPATH='$UI_LOCPATH'}
export LC_MESSAGES=ja_JP.UTF-8 2>/dev/null  # bash itself may not find it
unset WINEARCH WINESERVER WINELOADER WAYLAND_DISPLAY LC_ALL
EOF
  e2e_note "session ready ($cold prefix) in $(($(e2e_now_ms) - t0)) ms: . $ENVFILE"
}

case "${1:-}" in
  start)
    if ! start; then
      echo "session start failed; stopping what it started" >&2
      stop
      exit 1
    fi
    ;;
  stop) stop ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 64
    ;;
esac
