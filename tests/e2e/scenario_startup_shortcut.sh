#!/usr/bin/env bash
# "Windows起動時に自動的に起動する" ticked and saved puts a shortcut to the
# program in the user's Startup folder; a second Save with the box unchanged
# leaves it alone; unticked and saved, the folder is as it was before, the
# user's own shortcuts there untouched. "管理者権限で起動する" beside it,
# greyed until start-up is ticked, replaces the shortcut with the program's
# log-on task in Wine's scheduler (which keeps it as a file under its name
# in system32\tasks, though not its trigger or command), and back.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/screen_lib.sh"
e2e_scenario_init startup_shortcut

STARTUP="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/StartUp"
[ -d "$STARTUP" ] || e2e_fail "no Startup folder in the prefix at $STARTUP"
LINK="$STARTUP/Movaly.lnk"
# Wine starts whatever the Startup folder holds when a session starts: a
# shortcut left behind would start Movaly in every later session.
TASK="$WINEPREFIX/drive_c/windows/system32/tasks/Movaly (管理者)"
e2e_on_cleanup "rm -f '$LINK' '$STARTUP/user-notes.lnk' '$TASK'"
rm -f "$LINK"
printf 'not a link\r\n' >"$STARTUP/user-notes.lnk"
before=$(ls -l --time-style=+%s.%N "$STARTUP")

e2e_install_movaly $'[Common]\nTrayLeftClick=2\n'
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
settings_open_by_tray
settings_page 1


settings_click Button 'Windows起動時に自動的に起動する'
sleep 0.3
settings_click Button '保存する'
e2e_poll 10000 test -f "$LINK" || e2e_fail "no Movaly.lnk in the Startup folder after ticking the box and saving"
e2e_poll 10000 settings_ini_has 'WindowsStartup=1' || e2e_fail "the settings file does not say WindowsStartup=1"
# The shell link names the program it starts; its path is stored as UTF-16.
grep -qa 'Movaly.exe' "$LINK" || iconv -f UTF-16LE -t UTF-8 "$LINK" 2>/dev/null | grep -a 'Movaly.exe' >/dev/null ||
  e2e_fail "Movaly.lnk does not point at Movaly.exe"
made=$(stat -c %Y.%y "$LINK")

# Another change and Save, the box as it was: the shortcut is not written again.
settings_page 2
settings_click ComboBox 'ホイール機能は使用しない'
settings_pick_item 3 6
settings_page 1
settings_click Button '保存する'
e2e_poll 10000 settings_ini_has 'Button=3' || e2e_fail "the second Save wrote no Button=3"
[ "$(stat -c %Y.%y "$LINK")" = "$made" ] || e2e_fail "a Save with the start-up box unchanged wrote the shortcut again"

settings_click Button 'Windows起動時に自動的に起動する'
sleep 0.3
settings_click Button '保存する'
e2e_poll 10000 eval '! test -e "$LINK"' || e2e_fail "Movaly.lnk is still there after unticking the box and saving"
e2e_poll 10000 settings_ini_has 'WindowsStartup=0' || e2e_fail "the settings file does not say WindowsStartup=0"
[ "$(ls -l --time-style=+%s.%N "$STARTUP")" = "$before" ] ||
  e2e_fail "the Startup folder is not as it was: $(ls -l "$STARTUP")"

# The administrator box, as the user sees it: greyed beside the unticked
# start-up box (its text drawn lighter), ticked once start-up is.
admin_box() { settings_rect Button '管理者権限で起動する'; }
read -r ax ay aw ah < <(admin_box) || true
[ -n "${ah:-}" ] || e2e_fail "no visible '管理者権限で起動する' in the settings window"
read -r sx sy _ _ < <(settings_rect Button 'Windows起動時に自動的に起動する')
[ "$ay" = "$sy" ] && [ "$ax" -gt "$sx" ] || e2e_fail "the box is not beside the start-up box: $ax,$ay against $sx,$sy"
darkest() { screen_crop_colours "${aw}x${ah}+$ax+$ay" | sort | awk 'NR == 1'; }
screen_shot admin-greyed
greyed=$(darkest)
settings_click Button 'Windows起動時に自動的に起動する'
sleep 0.3
screen_shot admin-enabled
enabled=$(darkest)
[ "$enabled" = '#000000' ] && [ "$greyed" != "$enabled" ] ||
  e2e_fail "the box's text: darkest $greyed with start-up off, $enabled with it on ($SCREEN_SHOT)"
settings_click Button '管理者権限で起動する'
sleep 0.3
settings_click Button '保存する'
e2e_poll 10000 test -f "$TASK" || e2e_fail "no task 'Movaly (管理者)' in Wine's scheduler after saving"
e2e_poll 10000 settings_ini_has 'WindowsStartupAdmin=1' || e2e_fail "the settings file does not say WindowsStartupAdmin=1"
[ ! -e "$LINK" ] || e2e_fail "the shortcut is there beside the task"
# The box shows its tick: more dark pixels (grey below half) than unticked.
screen_shot admin-ticked
dark() { screen_crop_colours "${ah}x${ah}+$ax+$ay" | grep -c '^#[0-7]' || true; }
ticked=$(dark)
settings_click Button '管理者権限で起動する'
sleep 0.3
settings_click Button '保存する'
e2e_poll 10000 eval '! test -e "$TASK"' || e2e_fail "the task is still there after unticking the box and saving"
e2e_poll 10000 test -f "$LINK" || e2e_fail "no Movaly.lnk after going back from the task"
screen_shot admin-unticked
[ "$ticked" -gt "$(dark)" ] || e2e_fail "no tick drawn in the box: $ticked dark pixels ticked, $(dark) unticked"
settings_click Button 'Windows起動時に自動的に起動する'
sleep 0.3
settings_click Button '保存する'
e2e_poll 10000 eval '! test -e "$LINK"' || e2e_fail "Movaly.lnk is still there after unticking start-up"
e2e_pass
