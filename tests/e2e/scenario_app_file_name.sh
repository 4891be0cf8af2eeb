#!/usr/bin/env bash
# Entries by program file name on a program nobody here wrote (Wine's
# Notepad): "NOTEPAD.EXE" exactly (kind 5) makes wheel mode scroll it with
# scroll-bar messages, where the default would inject wheel notches; the
# name without ".exe" matches nothing exactly, so the default comes back.
# Wine's relay trace of Movaly's own SendInput and PostMessageW calls shows
# which way each gesture went. Then the entry dialog's countdown over
# Notepad fills in "notepad.exe" for the kind "ファイル名-完全".
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init app_file_name

reg() { timeout 60 wine reg "$@" </dev/null >/dev/null 2>&1; }
reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d 'user32.SendInput;user32.PostMessageW' /f ||
  e2e_fail "cannot choose the traced calls"
e2e_on_cleanup "reg delete 'HKCU\\Software\\Wine\\Debug' /v RelayInclude /f"

# Notepad with more lines than it shows, at a known place.
e2e_start_long_notepad
AX=300 AY=300

settings_for() {
  printf '[Wheel]\nButton=3\nStartTime=2\nCancelTime=20\nVertical=25\nHorizontal=25\nMethodV=0\nMethodH=0\n[AppList]\n1=Pad\t5\t%s\t1\t1\n' "$1"
}

# One wheel-mode gesture over Notepad under a traced Movaly whose only
# entry names FILE; prints the trace's calls made during the moves.
gesture_calls() {
  e2e_install_movaly "$(settings_for "$1")"
  local trace="$E2E_RUN/relay-$2.out" pid mark
  e2e_spawn pid "$trace" env WINEDEBUG=+relay wine "$E2E_APP/Movaly.exe"
  e2e_wait_movaly_up pid
  xdotool mousemove "$AX" "$AY" click 1
  sleep 0.5
  xdotool mousemove "$AX" "$AY" mousedown 2
  sleep 0.8
  xdotool mouseup 2
  sleep 0.3
  mark=$(wc -l <"$trace")
  for i in 1 2 3 4; do
    xdotool mousemove "$AX" $((AY + 30 * i))
    sleep 0.15
  done
  sleep 0.6
  tail -n +"$((mark + 1))" "$trace" | grep -E 'Call user32\.(SendInput|PostMessageW)\(' || true
  xdotool mousemove "$AX" "$AY" click 1
  sleep 0.5
  e2e_probe post TMV_MainF 0x0010 0 0 >/dev/null || true
  e2e_wait_exit "$pid" 20000 || e2e_fail "Movaly ($2) did not end on WM_CLOSE"
}

# WM_VSCROLL is 0x115; SB_LINEDOWN is 1.
calls=$(gesture_calls NOTEPAD.EXE exact)
vscroll=$(grep -c 'PostMessageW([0-9a-f]*,00000115,00000001,' <<<"$calls" || true)
inputs=$(grep -c 'SendInput(' <<<"$calls" || true)
e2e_note "NOTEPAD.EXE: $vscroll WM_VSCROLL posts, $inputs SendInput calls"
[ "$vscroll" -gt 0 ] && [ "$inputs" = 0 ] ||
  e2e_fail "the file-name entry did not choose scroll-bar messages: $calls"

calls=$(gesture_calls NOTEPAD nomatch)
vscroll=$(grep -c 'PostMessageW([0-9a-f]*,00000115,' <<<"$calls" || true)
inputs=$(grep -c 'SendInput(' <<<"$calls" || true)
e2e_note "NOTEPAD: $vscroll WM_VSCROLL posts, $inputs SendInput calls"
[ "$vscroll" = 0 ] && [ "$inputs" -gt 0 ] ||
  e2e_fail "a name that is not the whole file name still matched: $calls"

# The picker: "ファイル名-完全" (the fifth item), "…", the pointer over Notepad.
e2e_install_movaly
e2e_start_movaly MOVALY
settings_open_first_run
xdotool key ctrl+Tab
settings_wait_page 1 || e2e_fail "Ctrl+Tab did not select the common page"
xdotool key ctrl+Tab
settings_wait_page 2 || e2e_fail "Ctrl+Tab did not select the wheel page"
sleep 0.3
xdotool key Tab Down
sleep 0.5
read -r gx gy gw gh < <(settings_rect TMovalyStringGrid '') || e2e_fail "no application list on the wheel page"
xdotool mousemove $((gx + 60)) $((gy + gh / 2 > gy + 40 ? gy + 40 : gy + gh / 2)) click 3
e2e_probe wait-window --class '#32768' --visible --timeout 10000 >/dev/null || e2e_fail "no pop-up menu on the grid"
xdotool key Down Return
e2e_probe wait-window --class TMV_SettingSubF --visible --timeout 10000 >/dev/null ||
  e2e_fail "'追加' did not open the entry dialog"
dlg=$(x_window_named '^アプリケーション情報登録画面$') || e2e_fail "the dialog is not on the X display"
xdotool windowactivate --sync "$dlg"
xdotool type "Pad"
xdotool key Tab Down Down Down Down Down
sleep 0.3
xdotool key Tab Tab space
# Onto Notepad's text, clear of the settings window and the dialog.
xdotool windowraise "$npw"
xdotool mousemove 120 200
sleep 0.3
under=$(e2e_probe under | sed -n 's/^under .* class=//p')
e2e_note "under the pointer during the countdown: $under"
picked() { e2e_probe windows --children | grep -P '^control\t.*\ttext=notepad\.exe$' >/dev/null; }
e2e_poll 20000 picked || {
  e2e_screenshot not-picked
  e2e_fail "the countdown never put notepad.exe into the dialog: $(e2e_probe windows --children | grep -a TMV_SettingSubF -A12 | head -20)"
}
e2e_screenshot picked
e2e_pass "file name chose scroll-bar messages, the picker read notepad.exe"
