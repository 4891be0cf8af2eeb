#!/usr/bin/env bash
# The emergency-exit hotkey ends Movaly normally (exit code 0) after a pause
# of at least max(200, CursorInterval) ms, and only the exact combination
# does it.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_scenario_init emergency_exit

# CursorInterval, then the least pause it calls for (ms).
cases=("500 500" "10 200")
results=()

for c in "${cases[@]}"; do
  read -r interval min_pause <<<"$c"
  e2e_note "CursorInterval=$interval: expecting a pause of at least $min_pause ms"
  e2e_install_movaly $'[Common]\nHotKeyModifiers=3\nHotKeyCode=75\nCursorInterval='"$interval"$'\n'
  e2e_start_movaly MOVALY
  main=$(e2e_probe wait-window --class TMV_MainF --timeout 20000) ||
    e2e_fail "no TMV_MainF window 20 s after the start"
  winpid=$(e2e_field "$main" pid)

  # The key hook stamps each key as it enters Wine, before any hotkey
  # handling; the probe's GetTickCount and the waiter's share one clock.
  e2e_start_probe_window --hook-keys
  e2e_focus_probe

  if [ "$interval" = 500 ]; then
    # Near misses first: K alone, with one modifier, with an extra Shift.
    for keys in k ctrl+k alt+k ctrl+alt+shift+k; do
      seen=$(e2e_count 'hook=keys msg=WM_[A-Z]*KEYDOWN vk=0x4b ' "$PROBE_LOG")
      xdotool key "$keys"
      e2e_poll 5000 eval '[ "$(e2e_count "hook=keys msg=WM_[A-Z]*KEYDOWN vk=0x4b " "$PROBE_LOG")" -gt '"$seen"' ]' ||
        e2e_fail "the probe never saw '$keys': keys do not reach Wine"
    done
    sleep 1
    e2e_alive "$MOVALY" || e2e_fail "Movaly ended on a key combination other than Ctrl+Alt+K"
  fi

  e2e_spawn WAITER "$E2E_RUN/wait-exit.out" wine "$PROBE_EXE" wait-exit "$winpid" --timeout 20000
  e2e_poll 20000 grep -q '^waiting ' "$E2E_RUN/wait-exit.out" ||
    e2e_fail "exit waiter did not start: $(cat "$E2E_RUN/wait-exit.out")"

  k_downs=$(e2e_count 'hook=keys msg=WM_[A-Z]*KEYDOWN vk=0x4b ' "$PROBE_LOG")
  pressed=$(e2e_now_ms)
  xdotool key ctrl+alt+k
  e2e_wait_exit "$MOVALY" 10000 || e2e_fail "Movaly still running 10 s after Ctrl+Alt+K"
  [ "$E2E_EXIT_CODE" -eq 0 ] || e2e_fail "Movaly exited with code $E2E_EXIT_CODE after the hotkey, not 0"
  host_ms=$((E2E_EXIT_MS - pressed))

  e2e_wait_exit "$WAITER" 5000 || e2e_fail "exit waiter did not notice the end"
  exited=$(grep '^exited ' "$E2E_RUN/wait-exit.out") ||
    e2e_fail "exit waiter: $(cat "$E2E_RUN/wait-exit.out")"
  [[ $exited =~ code=([0-9]+)\ tick=([0-9]+) ]] || e2e_fail "unreadable waiter output: $exited"
  [ "${BASH_REMATCH[1]}" = 0 ] || e2e_fail "Windows exit code ${BASH_REMATCH[1]}, not 0"
  exit_tick=${BASH_REMATCH[2]}
  down=$(grep 'hook=keys msg=WM_[A-Z]*KEYDOWN vk=0x4b ' "$PROBE_LOG" | tail -n +$((k_downs + 1)) | head -n 1)
  [[ $down =~ ^t=([0-9]+) ]] || e2e_fail "the key hook never saw the hotkey's K"
  pause=$((exit_tick - BASH_REMATCH[1]))

  [ "$pause" -ge "$min_pause" ] ||
    e2e_fail "CursorInterval=$interval: Movaly ended ${pause} ms after the hotkey, expected at least ${min_pause} ms"
  results+=("CursorInterval=$interval: ended ${pause} ms after the key (host saw ${host_ms} ms)")
  e2e_stop_pid "$PROBE_PID"
done

printf '%s\n' "${results[@]}"
e2e_pass
