#!/usr/bin/env bash
# "保存する" while another program holds the settings file open (reading,
# sharing only reading, as an editor or a backup tool does): the file stays
# byte for byte as it was, an "Error" box says the settings were not saved,
# and nothing is left beside it. "保存する" stays enabled: once the file is
# free the same button saves, keeping the user's own lines.
#
# A file held from the start refuses every write, so the old saving, key by
# key, also left it whole and said so: this passes on that code too. Its
# fault, a save refused part way that leaves old and new keys mixed, needs
# the file to become unwritable between two writes, which another program
# cannot time. The Windows layer's SettingsIoWin tests the one-step
# replacement itself (nothing left beside the file, foreign lines kept, the
# file rewritten in place where no new file can be made).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settings_lib.sh"
e2e_scenario_init save_locked

e2e_install_movaly $'; written by hand\n[Common]\nTrayLeftClick=2\n[Notes]\nmemo=keep me\n'
INI="$E2E_APP/Movaly.ini"
e2e_start_movaly MOVALY
e2e_wait_movaly_up MOVALY
settings_open_by_tray
settings_page 1
settings_click Button '独自マウスカーソルも消す'
sleep 0.3

e2e_spawn HOLDER "$E2E_RUN/hold.out" wine "$PROBE_EXE" hold-file "$INI" 120
e2e_poll 20000 grep -q held "$E2E_RUN/hold.out" || e2e_fail "the probe could not hold the settings file: $(cat "$E2E_RUN/hold.out")"
before=$(sha256sum <"$INI")

settings_activate
settings_click Button '保存する'
settings_error_box "a save onto the held file" 15000
e2e_screenshot save-refused
settings_error_texts | grep -F '設定ファイルを保存できませんでした。' >/dev/null ||
  e2e_fail "the 'Error' box does not say the settings were not saved: $ERROR_BOX"
[ "$(sha256sum <"$INI")" = "$before" ] || e2e_fail "the refused save changed the settings file"
[ ! -e "$INI.tmp" ] || e2e_fail "the refused save left $INI.tmp behind"
settings_close_error_box

e2e_stop_pid "$HOLDER" 5000 || e2e_fail "the probe holding the file did not end"
[ "$(sha256sum <"$INI")" = "$before" ] || e2e_fail "the settings file changed after the refused save"

settings_activate
settings_click Button '保存する'
e2e_poll 10000 settings_ini_has 'OriginalCursor=1' ||
  e2e_fail "'保存する' on the freed file did not save: $(head -c 300 "$INI" | iconv -f UTF-16 -t UTF-8 2>/dev/null)"
for line in '; written by hand' 'TrayLeftClick=2' '[Notes]' 'memo=keep me'; do
  settings_ini_has "$line" || e2e_fail "the save lost the line '$line'"
done
[ ! -e "$INI.tmp" ] || e2e_fail "the save left $INI.tmp behind"

settings_click Button '閉じる'
settings_wait_closed || e2e_fail "'閉じる' did not close the settings window"
e2e_probe post TMV_MainF 0x10 0 0 >/dev/null || e2e_fail "cannot close Movaly"
e2e_wait_exit "$MOVALY" 20000 || e2e_fail "Movaly did not end"
e2e_pass
