#!/usr/bin/env bash
# The welcome box comes up, word for word, when there is no settings file,
# and only then.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_scenario_init first_run

caption='はじめまして'
# As the probe prints it: each carriage return spelled \r.
text='Movaly をご利用いただきありがとうございます。\r\rお使いになりたい機能を設定した後、設定を保存してください。\r(このメッセージは設定ファイルが存在しない場合に表示されます)\r\r各機能の詳細については設定画面のヘルプボタンを押してください。'

# No settings file.
e2e_install_movaly
e2e_start_movaly BARE
box=$(e2e_probe wait-window --class '#32770' --title "$caption" --visible --timeout 20000) ||
  e2e_fail "no visible '$caption' message box 20 s after a start without settings file"
e2e_screenshot welcome
[ "$(grep -c '^window' <<<"$box")" -eq 1 ] || e2e_fail "more than one '$caption' box:"$'\n'"$box"
texts=$(grep '^control' <<<"$box" | while IFS= read -r line; do e2e_field "$line" text; echo; done)
grep -qxF -- "$text" <<<"$texts" || {
  printf 'expected: %s\n' "$text" >&2
  printf 'controls: %s\n' "$texts" >&2
  e2e_fail "the welcome box does not say the expected text"
}
e2e_stop_pid "$BARE"
e2e_probe wait-window --class '#32770' --title "$caption" --gone --timeout 10000 >/dev/null ||
  e2e_fail "welcome box outlived its process"

# With a settings file: up and running, and nothing on screen.
e2e_install_movaly $'[Common]\nCursorInterval=10\n'
e2e_start_xwatch
e2e_start_movaly CONFIGURED
e2e_probe wait-window --class TMV_MainF --timeout 20000 >/dev/null ||
  e2e_fail "no TMV_MainF window 20 s after a start with a settings file"
# A box would come up along with the main window; give it ample time.
sleep 2
mapped=$(e2e_mapped_windows)
[ -z "$mapped" ] || e2e_fail "a window came on screen although a settings file exists: $mapped"
e2e_alive "$CONFIGURED" || e2e_fail "Movaly ended on its own with a settings file present"
e2e_pass
