#!/usr/bin/env bash
# The program's language: Language=2 makes the tray menu, every page of the
# settings window and its buttons English on a Japanese system; a change of
# the language on the common page turns the open window English at once and
# the tray menu after it; Language=1 stays Japanese on an English system;
# without a choice (no settings file: the greeting) the program follows the
# user's interface language, which Wine takes from LANG, both ways.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/shell_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init language

WM_RBUTTONUP=0x205 WM_OPENSETTING=0x8002
JAPANESE='[\x{3000}-\x{30FF}\x{3400}-\x{9FFF}\x{F900}-\x{FAFF}\x{FF00}-\x{FFEF}]'
EN_MENU='&Reinitialize
&Big cursor
&Cleaning
&Settings
Restart as &administrator
E&xit'
JA_MENU='再初期化(&R)
巨大マウスカーソル(&B)
掃除(&C)
設定(&S)
管理者として再起動(&A)
終了(&X)'
# One caption of each page, in page order.
EN_PAGES=('Every change you make here takes effect at once' 'Start Movaly when Windows starts' 'Wheel-mode button'
  'Hide the cursor when typing' 'Show the big cursor from start-up' 'Chattering filter'
  'Mark the cursor while the IME is on')

# start_in VAR LANG: the installed copy with LANG as the Unix locale (and no
# LC_MESSAGES, which would win over it), with the menu trace.
start_in() {
  local out="$E2E_RUN/movaly-$1.out"
  e2e_spawn "$1" "$out" env -u LC_MESSAGES LANG="$2" WINEDEBUG=+menu wine "$E2E_APP/Movaly.exe"
  SHELL_TRACE=$out
}

stop() {
  e2e_stop_pid "$1" 5000 || e2e_fail "cannot stop Movaly"
  e2e_probe wait-window --class TMV_MainF --gone --timeout 20000 >/dev/null || e2e_fail "Movaly left its main window"
}

# check_menu WANT: the tray menu's items, then closes it with a click on
# the probe's window beside it.
check_menu() {
  xdotool mousemove 400 300
  shell_open_menu "$WM_RBUTTONUP"
  e2e_poll 3000 eval '[ "$(shell_menu_items | wc -l)" -ge 6 ]' || true
  [ "$(shell_menu_items)" = "$1" ] || e2e_fail "tray menu items:
$(shell_menu_items)
expected:
$1"
  xdotool mousemove 900 700 click 1
  shell_wait_no_menu
}

# The visible texts of the window's controls, one a line.
visible_texts() {
  settings_controls | awk -F'\t' '$4 == "visible=1" { print substr($7, 6) }'
}

# check_english_page INDEX: the page shows its English caption and no
# Japanese word anywhere.
check_english_page() {
  local want=${EN_PAGES[$1]}
  settings_page "$1"
  e2e_poll 5000 eval 'visible_texts | grep -qF -- "$want"' ||
    e2e_fail "page $1 does not show '$want' (listing: $E2E_RUN/settings-listing.txt)"
  ! visible_texts | grep -P "$JAPANESE" >"$E2E_RUN/japanese-$1.txt" ||
    e2e_fail "page $1 shows Japanese: $(cat "$E2E_RUN/japanese-$1.txt")"
  e2e_screenshot "en-page$1"
}

# A Wine window under the pointer, for the click that closes a menu.
e2e_start_probe_window plain

e2e_note "case: Language=2 on a Japanese system: the tray menu and all seven pages are English"
e2e_install_movaly $'[Common]\nLanguage=2\n'
start_in EN ja_JP.UTF-8
e2e_wait_movaly_up EN
check_menu "$EN_MENU"
e2e_probe post TMV_MainF "$WM_OPENSETTING" 0 0 >/dev/null || e2e_fail "cannot post to TMV_MainF"
SETTINGS_TITLE=Settings
settings_wait_open || e2e_fail "no window titled '$SETTINGS_TITLE'"
settings_activate
for page in 0 1 2 3 4 5 6; do check_english_page "$page"; done
for b in Help 'Mouse properties' Save Revert Close; do
  settings_rect Button "$b" >/dev/null && [ -n "$(settings_rect Button "$b")" ] || e2e_fail "no button '$b'"
done
settings_click Button Close
settings_wait_closed || e2e_fail "'Close' did not close the window"
stop "$EN"

e2e_note "case: choosing English on the common page turns the open window English at once"
e2e_install_movaly $'[Common]\nCursorInterval=10\n'
start_in LIVE ja_JP.UTF-8
e2e_wait_movaly_up LIVE
e2e_probe post TMV_MainF "$WM_OPENSETTING" 0 0 >/dev/null || e2e_fail "cannot post to TMV_MainF"
SETTINGS_TITLE='設定画面'
settings_wait_open || e2e_fail "no window titled '$SETTINGS_TITLE'"
settings_activate
settings_page 1
visible_texts | grep -qxF 'Windows起動時に自動的に起動する' || e2e_fail "the common page is not Japanese first"
settings_click ComboBox 'Windows に合わせる'
settings_pick_item 2 3
e2e_probe wait-window --class TMV_SettingF --title Settings --visible --timeout 5000 >/dev/null ||
  e2e_fail "the window's title did not turn English"
SETTINGS_TITLE=Settings
e2e_poll 5000 eval 'visible_texts | grep -qxF "Start Movaly when Windows starts"' || e2e_fail "the common page did not turn English"
! visible_texts | grep -P "$JAPANESE" >"$E2E_RUN/japanese-live.txt" ||
  e2e_fail "the common page still shows Japanese: $(cat "$E2E_RUN/japanese-live.txt")"
e2e_screenshot live-common
check_english_page 2
settings_click Button Close
settings_wait_closed || e2e_fail "'Close' did not close the window"
check_menu "$EN_MENU"
stop "$LIVE"

e2e_note "case: Language=1 on an English system stays Japanese"
e2e_install_movaly $'[Common]\nLanguage=1\n'
start_in JA en_US.UTF-8
e2e_wait_movaly_up JA
check_menu "$JA_MENU"
e2e_probe post TMV_MainF "$WM_OPENSETTING" 0 0 >/dev/null || e2e_fail "cannot post to TMV_MainF"
SETTINGS_TITLE='設定画面'
settings_wait_open || e2e_fail "no window titled '$SETTINGS_TITLE' on an English system"
settings_activate
settings_page 1
visible_texts | grep -qxF 'Windows起動時に自動的に起動する' || e2e_fail "the common page is not Japanese"
stop "$JA"

e2e_note "case: without a choice the greeting follows LANG: English for en_US, Japanese for ja_JP"
e2e_install_movaly
start_in GREET_EN en_US.UTF-8
box=$(e2e_probe wait-window --class '#32770' --title Welcome --visible --timeout 30000) ||
  e2e_fail "no 'Welcome' box on an English system"
grep '^control' <<<"$box" | grep -qF 'Thank you for using Movaly.' || e2e_fail "the greeting is not English: $box"
! grep -P "$JAPANESE" <<<"$box" >/dev/null || e2e_fail "the greeting shows Japanese: $box"
e2e_screenshot greeting-en
greeting=$(timeout 20 xdotool search --sync --onlyvisible --name '^Welcome$' | head -n 1)
xdotool windowactivate --sync "$greeting" key Return
SETTINGS_TITLE=Settings
settings_wait_open || e2e_fail "the greeting did not open an English settings window"
stop "$GREET_EN"
start_in GREET_JA ja_JP.UTF-8
e2e_probe wait-window --class '#32770' --title 'はじめまして' --visible --timeout 30000 >/dev/null ||
  e2e_fail "no 'はじめまして' box on a Japanese system"
stop "$GREET_JA"
e2e_pass
