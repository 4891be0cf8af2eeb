# The keyboard lamps as a focused probe window sees them, and switching them.
# Sourced after lib.sh; the probe runs with --hook-keys and has the focus.
#
# The lamps are the X server's, shared with every later scenario: whatever a
# scenario switched on is switched off again when it ends (X keeps the state
# without Wine).

LAMP_KEYS=(Scroll_Lock Num_Lock Caps_Lock)
LAMPS_ON=()

# lamps: "SNC" (ScrollLock, NumLock, CapsLock as 0 or 1) as the probe's key
# hook reads them at the release of a Shift key.
lamps() {
  local n line
  n=$(grep -c 'hook=keys msg=WM_KEYUP vk=0xa0 ' "$PROBE_LOG" || true)
  xdotool key shift
  e2e_poll 5000 eval '[ "$(grep -c "hook=keys msg=WM_KEYUP vk=0xa0 " "$PROBE_LOG")" -gt '"$n"' ]' ||
    e2e_fail "the probe never saw Shift: keys do not reach Wine"
  line=$(grep 'hook=keys msg=WM_KEYUP vk=0xa0 ' "$PROBE_LOG" | tail -n 1)
  [[ $line =~ lamps=([01]{3}) ]] || e2e_fail "no lamps in: $line"
  echo "${BASH_REMATCH[1]}"
}

# set_lamp INDEX 0|1: presses the lock key until lamp INDEX (1 NumLock,
# 2 CapsLock) is so.
set_lamp() {
  local index=$1 want=$2 now
  now=$(lamps)
  if [ "${now:$index:1}" != "$want" ]; then
    xdotool key "${LAMP_KEYS[$index]}"
    now=$(lamps)
  fi
  LAMPS_ON[$index]=${now:$index:1}
  [ "${now:$index:1}" = "$want" ] || e2e_fail "lamps $now after ${LAMP_KEYS[$index]}, wanted lamp $index at $want"
}

lamps_off() {
  local i
  for i in "${!LAMPS_ON[@]}"; do [ "${LAMPS_ON[$i]}" = 0 ] || xdotool key "${LAMP_KEYS[$i]}"; done
}
e2e_on_cleanup lamps_off
