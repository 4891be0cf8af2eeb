# Helpers of the wheel-mode scenarios. Sourced after lib.sh.
#
# Every case ends with a sentinel: a left click on the target whose release
# must show in the probe log. Movaly injects button events in order behind
# anything it still has to inject, and posts its scroll messages before that,
# so once the sentinel's release is in the log everything the case caused is
# too, and a case can assert that something did NOT arrive.
#
# Under Wine a mouse move that a low-level hook swallows reaches the hooks a
# second time (same time stamp). Movaly cannot tell the copy from a real move,
# so a move of 50 pixels in wheel mode scrolls twice as far as on Windows. The
# cases therefore move only to points a whole number of steps from the anchor
# and derive the expected notches from the moves the probe's own mouse hook
# saw (it runs before Movaly's and sees the same events).

# wheel_start_probe KIND...: probe windows plus the mouse hook.
wheel_start_probe() {
  e2e_start_probe_window "$@" --hook-mouse
}

# wheel_center NAME: "X Y" of the middle of a probe window's client area or
# of one of its child windows, from the probe's log.
wheel_center() {
  local name=$1 line geo
  line=$(grep -m1 -E "(win=$name opened|child=$name) " "$PROBE_LOG") ||
    e2e_fail "no window '$name' in the probe log"
  [[ $line =~ (client|rect)=(-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+) ]] ||
    e2e_fail "no geometry for '$name': $line"
  geo=("${BASH_REMATCH[@]}")
  echo "$((geo[2] + geo[4] / 2)) $((geo[3] + geo[5] / 2))"
}

# wheel_hwnd NAME: the handle the probe logged for a window.
wheel_hwnd() {
  local line
  line=$(grep -m1 -E "(win=$1 opened|child=$1) " "$PROBE_LOG") || e2e_fail "no window '$1' in the probe log"
  [[ $line =~ hwnd=(0x[0-9a-f]+) ]] || e2e_fail "no handle for '$1': $line"
  echo "${BASH_REMATCH[1]}"
}

wheel_lines() { wc -l <"$PROBE_LOG"; }

# wheel_case NAME: starts a case; the log lines it causes come after WHEEL_MARK.
wheel_case() {
  WHEEL_CASE=$1
  WHEEL_MARK=$(wheel_lines)
  e2e_note "case: $WHEEL_CASE"
}

# The case's window messages (not the hook lines), up to the sentinel.
wheel_segment() { tail -n +$((WHEEL_MARK + 1)) "$PROBE_LOG" | grep -v ' hook=' || true; }
# The case's hook lines.
wheel_hook_segment() { tail -n +$((WHEEL_MARK + 1)) "$PROBE_LOG" | grep ' hook=mouse ' || true; }

wheel_case_fail() {
  {
    echo "case '$WHEEL_CASE': $*"
    echo "--- probe log of the case:"
    tail -n +$((WHEEL_MARK + 1)) "$PROBE_LOG" | cut -c1-160
  } >&2
  e2e_fail "$WHEEL_CASE"
}

# wheel_wait_msg PATTERN [COUNT] [TIMEOUT_MS]: waits until the case's window
# messages hold COUNT lines matching PATTERN.
wheel_wait_msg() {
  local pattern=$1 count=${2:-1} timeout=${3:-10000}
  e2e_poll "$timeout" eval '[ "$(wheel_segment | grep -cE -- "$pattern")" -ge '"$count"' ]' ||
    wheel_case_fail "waited for $count × /$pattern/, got $(wheel_segment | grep -cE -- "$pattern")"
}

# wheel_sentinel X Y: clicks the left button 30 pixels below X Y (away from
# any click at X Y, so it is never a double click) and waits for its release.
wheel_sentinel() {
  local ups
  ups=$(wheel_segment | grep -c 'msg=WM_LBUTTONUP' || true)
  xdotool mousemove "$1" $(($2 + 30)) click 1
  wheel_wait_msg 'msg=WM_LBUTTONUP' $((ups + 1))
}

# wheel_msgs PATTERN: the case's window messages matching PATTERN, in order,
# reduced to "window message" (and the delta or code where there is one).
wheel_msgs() {
  wheel_segment | grep -E -- "$1" |
    sed -E 's/^t=[0-9]+ win=([^ ]+) msg=([A-Z_]+).*( delta=-?[0-9]+| code=[0-9]+).*/\1 \2\3/; s/^t=[0-9]+ win=([^ ]+) msg=([A-Z_]+).*/\1 \2/'
}

# wheel_expect_msgs PATTERN EXPECTED: the messages matching PATTERN are
# exactly EXPECTED (lines, in order).
wheel_expect_msgs() {
  local got
  got=$(wheel_msgs "$1")
  [ "$got" = "$2" ] || wheel_case_fail "expected
$2
got
$got"
}

# wheel_arm X Y HOLD: presses the wheel button (middle) at X Y, holds it
# still for HOLD seconds (past the start delay, short of the time-out) and
# releases it: from here on wheel mode is on.
wheel_arm() {
  xdotool mousemove "$1" "$2"
  xdotool mousedown 2
  sleep "$3"
  xdotool mouseup 2
}

# wheel_moves_at X Y: how many moves to exactly X Y the probe's hook saw in
# this case.
wheel_moves_at() {
  wheel_hook_segment | grep -c "msg=0x200 x=$1 y=$2 " || true
}

# wheel_move_away AX AY DX DY: moves from the anchor by DX DY, waits until
# Movaly has had the move (the hook saw it and a sentinel-free settle of the
# ring), then back onto the anchor, which scrolls nothing.
wheel_move_away() {
  local ax=$1 ay=$2 dx=$3 dy=$4 seen
  seen=$(wheel_moves_at $((ax + dx)) $((ay + dy)))
  xdotool mousemove $((ax + dx)) $((ay + dy))
  e2e_poll 5000 eval '[ "$(wheel_moves_at '$((ax + dx))' '$((ay + dy))')" -gt '"$seen"' ]' ||
    wheel_case_fail "the move to $((ax + dx)),$((ay + dy)) never reached the hooks"
  xdotool mousemove "$ax" "$ay"
}

# wheel_repeat N LINE: LINE repeated N times, one per line.
wheel_repeat() {
  local i
  for ((i = 0; i < $1; i++)); do echo "$2"; done
}

# The hook-suspend hotkey (Ctrl+Alt+W in the scenarios' settings), pressed
# over the focused probe; returns once Movaly has switched its hooks.
wheel_press_suspend_hotkey() {
  local seen was
  was=$(e2e_movaly_counter wheelbutton)
  e2e_focus_probe plain
  seen=$(e2e_count 'hook=keys msg=WM_[A-Z]*KEYUP vk=0x57 ' "$PROBE_LOG")
  xdotool key ctrl+alt+w
  e2e_poll 5000 eval '[ "$(e2e_count "hook=keys msg=WM_[A-Z]*KEYUP vk=0x57 " "$PROBE_LOG")" -gt '"$seen"' ]' ||
    wheel_case_fail "the probe never saw Ctrl+Alt+W"
  # Done when Movaly's wheel button went to 0 or came back from it.
  wheel_button_flipped() {
    local now
    now=$(e2e_movaly_counter wheelbutton)
    if [ "$was" = 0 ]; then [ "$now" != 0 ]; else [ "$now" = 0 ]; fi
  }
  e2e_poll 10000 wheel_button_flipped || wheel_case_fail "the hotkey did not switch the hooks (wheel button $was)"
}
