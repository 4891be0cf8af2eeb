#!/usr/bin/env bash
# The notice the mouse hook asks for when a wheel-button press lands on a
# window of higher rights (an elevated program): a balloon from the tray
# icon with the warning sign, its title and its text, on screen. Wine runs
# every program with the same rights, so the hook never asks here; the
# scenario posts the main window the hook's own message instead (the unit
# tests show the hook posts it, once a session).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/screen_lib.sh"
e2e_scenario_init unreachable_notice

TITLE='管理者として実行中のウィンドウです'
e2e_install_movaly $'[Wheel]\nButton=3\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
# The icon first: the shell shows a balloon only from an icon it has.
timeout 20 xdotool search --sync --onlyvisible --class explorer.exe >/dev/null || e2e_fail "no tray window on the display"
sleep 0.5
balloon() { e2e_probe windows | grep -P '\tclass=tooltips_class32\t' | grep -F 'Windowsの制限でホイール機能が届きません' | grep 'visible=1' || true; }
[ -z "$(balloon)" ] || e2e_fail "a balloon before the notice"

WM_APP=0x8000 APP_NOTICE=11 NOTICE_UNREACHABLE=1
e2e_probe post TMV_MainF "$WM_APP" "$APP_NOTICE" "$NOTICE_UNREACHABLE" >/dev/null || e2e_fail "cannot post to TMV_MainF"
e2e_poll 10000 eval '[ -n "$(balloon)" ]' || e2e_fail "no balloon after the notice: $(e2e_probe windows | grep tooltips)"
line=$(balloon | head -n 1)
grep -qF '「管理者として再起動」' <<<"$line" || e2e_fail "the balloon does not name the way out: $line"
IFS=, read -r BX BY BW BH <<<"$(e2e_field "$line" rect)"
e2e_note "balloon at $BX,$BY ${BW}x$BH"
sleep 0.5  # painted
screen_shot balloon
# What the user reads: rows of the balloon's face (its commonest colour
# across most of a row) that carry dark pixels are its sign, title and
# text; an empty balloon has none.
# Eight pixels in from each side: past the rounded corners, where the
# desktop shows through.
face=$(screen_crop_colours "$((BW - 16))x$BH+$((BX + 8))+$BY" | sort | uniq -c | sort -rn | awk 'NR == 1 {print $2}')
rows=$(convert "$SCREEN_SHOT" -crop "$((BW - 16))x$BH+$((BX + 8))+$BY" +repage -depth 8 txt:- |
  awk -v face="$face" -v w="$((BW - 16))" -F'[,:() ]+' '
    NR > 1 { y = $2
      if (index($0, face)) f[y]++
      if ($3 < 112 && $4 < 112 && $5 < 112) d[y]++ }
    END { for (y in f) if (f[y] > w / 2 && d[y] > 0) n++; print n + 0 }')
e2e_note "face $face, $rows rows of the face carry text"
# The sign with the title, then two lines: about 10 rows each here.
[ "$rows" -ge 20 ] || e2e_fail "the balloon shows less than a title and two lines ($rows rows with text, $SCREEN_SHOT)"
e2e_pass "balloon ${BW}x$BH, $rows rows of text"
