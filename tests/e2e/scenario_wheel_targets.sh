#!/usr/bin/env bash
# Where wheel mode scrolls, and how: per-application entries choose
# scroll-bar messages or nothing (matched on the window or a parent, by
# class or caption), shell views get them on their own scroll bars, the
# target stays the window under the anchor wherever the pointer goes, and a
# window whose class contains "Scroll" gives the click back.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/wheel_lib.sh"
e2e_scenario_init wheel_targets

HOLD=0.8
# Entries, tab-separated: name, match mode, text, vertical, horizontal.
#   1 caption contains, ignoring case (the right pane only): neither axis
#   2 exact class of the chain's parent: scroll-bar messages on both axes
#   3 class contains, ignoring case: scroll-bar messages up and down only
#   4 exact class of shell views: scroll-bar messages on both axes
apps=$'[AppList]\n'
apps+=$'1=right pane\t3\tchain RIGHT\t2\t2\n'
apps+=$'2=chain\t0\tMovalyChainOuter\t1\t1\n'
apps+=$'3=bars\t1\tprobebars\t1\t2\n'
apps+=$'4=shell\t0\tDirectUIHWND\t1\t1\n'
e2e_install_movaly $'[Wheel]\nButton=3\nStartTime=2\nCancelTime=20\nVertical=25\nHorizontal=25\n'"$apps"
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
wheel_start_probe bars directui chain scrollpane
e2e_focus_probe bars

# Scroll-bar messages per step: the system's lines and characters per notch.
system_value() {
  local v
  v=$(timeout 30 wine reg query 'HKCU\Control Panel\Desktop' /v "$1" </dev/null 2>/dev/null |
    tr -d '\r' | awk -v k="$1" '$1 == k { print $3 }')
  echo "${v:-3}"
}
LINES=$(system_value WheelScrollLines)
CHARS=$(system_value WheelScrollChars)
e2e_note "WheelScrollLines=$LINES WheelScrollChars=$CHARS"

# wheel_scroll_case NAME: the wheel gesture over NAME, then up and left by
# two steps each, and a click to end it.
wheel_scroll_case() {
  read -r AX AY < <(wheel_center "$1")
  wheel_arm "$AX" "$AY" "$HOLD"
  wheel_move_away "$AX" "$AY" 0 -50
  wheel_move_away "$AX" "$AY" -50 0
  xdotool click 1
  wheel_sentinel "$AX" "$AY"
  UP=$(wheel_moves_at "$AX" $((AY - 50)))
  LEFT=$(wheel_moves_at $((AX - 50)) "$AY")
}

SCROLLS='msg=WM_(MOUSE|MOUSEH)WHEEL|msg=WM_[VH]SCROLL|msg=WM_MBUTTON'

wheel_case "class contains, entry with vertical scroll-bar messages and no horizontal"
wheel_scroll_case bars
wheel_expect_msgs "$SCROLLS" "$(wheel_repeat $((2 * UP * LINES)) 'bars WM_VSCROLL code=0')"
vbar=$(wheel_hwnd bars.vbar)
[ "$(wheel_segment | grep 'msg=WM_VSCROLL' | grep -vc " bar=$vbar ")" = 0 ] ||
  wheel_case_fail "WM_VSCROLL without the window's scroll bar $vbar in lParam"

wheel_case "entry matching the parent applies to the child under the pointer"
wheel_scroll_case chain.left
wheel_expect_msgs "$SCROLLS" "$(wheel_repeat $((2 * UP * LINES)) 'chain.left WM_VSCROLL code=0'
wheel_repeat $((2 * LEFT * CHARS)) 'chain.left WM_HSCROLL code=0')"
[ "$(wheel_segment | grep -E 'msg=WM_[VH]SCROLL' | grep -vc ' bar=0x0 ')" = 0 ] ||
  wheel_case_fail "a scroll bar in lParam, but the pane has none"

wheel_case "the target stays the pane under the anchor while the pointer moves onto the other"
read -r AX AY < <(wheel_center chain.left)
read -r BX BY < <(wheel_center chain.right)
DX=$((BX - AX))
[ "$BY" = "$AY" ] && [ "$DX" -ge 50 ] || e2e_fail "the chain's panes are not side by side ($AX,$AY and $BX,$BY)"
wheel_arm "$AX" "$AY" "$HOLD"
wheel_move_away "$AX" "$AY" "$DX" 0
xdotool click 1
wheel_sentinel "$AX" "$AY"
ONTO=$(wheel_moves_at "$BX" "$AY")
# The right pane's own entry scrolls nothing: a single message there, or a
# missing one here, means the target followed the pointer.
wheel_expect_msgs "$SCROLLS" "$(wheel_repeat $((ONTO * (DX / 25) * CHARS)) 'chain.left WM_HSCROLL code=1')"

wheel_case "entry with neither axis: the press passes at once, no wheel mode"
read -r AX AY < <(wheel_center chain.right)
xdotool mousemove "$AX" "$AY" mousedown 2
wheel_wait_msg 'win=chain.right msg=WM_MBUTTONDOWN' 1 5000
sleep "$HOLD"
xdotool mouseup 2
wheel_move_away "$AX" "$AY" 0 -50
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs "$SCROLLS" $'chain.right WM_MBUTTONDOWN\nchain.right WM_MBUTTONUP'

wheel_case "shell view: the first scroll bar is horizontal, the second vertical"
wheel_scroll_case directui
wheel_expect_msgs "$SCROLLS" "$(wheel_repeat $((2 * UP * LINES)) 'directui.bar2 WM_VSCROLL code=0'
wheel_repeat $((2 * LEFT * CHARS)) 'directui.bar1 WM_HSCROLL code=0')"
bar1=$(wheel_hwnd directui.bar1)
bar2=$(wheel_hwnd directui.bar2)
[ "$(wheel_segment | grep 'msg=WM_VSCROLL' | grep -vc " bar=$bar2 ")" = 0 ] &&
  [ "$(wheel_segment | grep 'msg=WM_HSCROLL' | grep -vc " bar=$bar1 ")" = 0 ] ||
  wheel_case_fail "scroll-bar messages name the wrong bar (horizontal $bar1, vertical $bar2)"

wheel_case "class containing Scroll: the click comes back, no wheel mode"
read -r AX AY < <(wheel_center scrollpane)
wheel_arm "$AX" "$AY" "$HOLD"
wheel_wait_msg 'win=scrollpane msg=WM_MBUTTONUP' 1 5000
wheel_move_away "$AX" "$AY" 0 -50
wheel_sentinel "$AX" "$AY"
wheel_expect_msgs "$SCROLLS" $'scrollpane WM_MBUTTONDOWN\nscrollpane WM_MBUTTONUP'

e2e_pass
