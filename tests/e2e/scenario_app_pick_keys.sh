#!/usr/bin/env bash
# A key typed while the entry dialog counts down to read a window ends the
# countdown, and the program goes on answering: the user double-clicks an
# entry, clicks "…" (the focus goes to that button, inside the panel the
# countdown disables) and types a character. The main window must answer
# within two seconds (its thread also runs every application's mouse
# hook); if it does not, the program is hung and the scenario ends it. The
# countdown's panel is gone at once and the entry keeps its own class name.
# Run for "." and "a", then Escape still closes the dialog.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init app_pick_keys

e2e_install_movaly $'[Common]\nTrayLeftClick=2\n[Wheel]\nButton=3\n[AppList]\n1=Alpha\t1\talpha\t1\t1\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
settings_open_by_tray
settings_page 2
read -r gx gy gw gh < <(settings_rect TMovalyStringGrid '') || e2e_fail "no application grid on the wheel page"

# The dialog's controls as "visible<TAB>x y w h<TAB>class<TAB>text".
dialog_controls() {
  e2e_probe windows --children | tee "$E2E_RUN/dialog-listing.txt" | awk -F'\t' '
    /^window/ { d = ($0 ~ /\tclass=TMV_SettingSubF\t/); next }
    d && /^control/ { split(substr($5, 6), r, ","); print substr($4, 9) "\t" r[1] " " r[2] " " r[3] " " r[4] "\t" substr($6, 7) "\t" substr($7, 6) }'
}
# The text of the dialog's second edit: the class or caption name.
dialog_name() { dialog_controls | awk -F'\t' '$3 == "Edit" { n++; if (n == 2) { print $4; exit } }'; }
countdown_shown() { dialog_controls | grep -P '^1\t.*\tStatic\t.*秒後に情報を取得します' >/dev/null; }
# The main window answers a sent message within two seconds, or the hooks'
# thread is stuck: then the program is ended here, not left to freeze the
# suite's pointer.
answers() {
  local out
  out=$(e2e_probe send TMV_MainF 0 0 0 --timeout 2000) || true
  case $out in
    sent*) return 0 ;;
  esac
  e2e_note "the main window gave no answer: $out"
  e2e_stop_pid "$MOVALY" 2000 || true
  return 1
}

# Rows are 16 pixels below a header row of the same height: the first entry.
xdotool mousemove $((gx + 60)) $((gy + 2 + 16 + 8)) click --repeat 2 --delay 80 1
e2e_probe wait-window --class TMV_SettingSubF --visible --timeout 10000 >/dev/null ||
  e2e_fail "a double click on 'Alpha' did not open the entry dialog"
dlg=$(x_window_named '^アプリケーション情報登録画面$') || e2e_fail "the dialog is not on the X display"
xdotool windowactivate --sync "$dlg"
sleep 0.3
read -r bx by bw bh < <(dialog_controls | awk -F'\t' '$1 == 1 && $3 == "Button" && $4 == "…" { print $2 }') ||
  e2e_fail "no '…' button in the dialog (the listing read: $E2E_RUN/dialog-listing.txt)"

for key in period a; do
  xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
  e2e_poll 3000 countdown_shown || e2e_fail "'…' started no countdown"
  [ "$key" = period ] && e2e_screenshot countdown
  xdotool key "$key"
  answers || e2e_fail "after '$key' during the countdown the program hung (ended by the scenario)"
  e2e_poll 2000 eval '! countdown_shown' || e2e_fail "'$key' did not end the countdown"
  answers || e2e_fail "the program hung after the countdown ended by '$key'"
  name=$(dialog_name)
  [ "$name" = alpha ] || e2e_fail "'$key' during the countdown left the name '$name', not the entry's own"
done
# Past the five seconds: nothing was read late either.
sleep 5.5
name=$(dialog_name)
[ "$name" = alpha ] || e2e_fail "a countdown ended by a key still read '$name' later"
e2e_screenshot after
xdotool windowactivate --sync "$dlg" key Escape
e2e_probe wait-window --class TMV_SettingSubF --gone --timeout 10000 >/dev/null ||
  e2e_fail "Escape did not close the dialog after the countdowns"
answers || e2e_fail "the program hung after the dialog closed"
e2e_alive "$MOVALY" || e2e_fail "Movaly ended"
e2e_pass "screenshots in $E2E_SHOTS/app_pick_keys-*.png"
