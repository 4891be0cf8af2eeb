# Helpers for driving the settings window ("設定画面") with real X input:
# where its controls are, its pages, its buttons. Sourced after lib.sh; used
# by the scenarios and by the screenshot and timing scripts.
#
# Control positions come from the probe's list of the window's children
# (screen rectangles, classes, texts), so nothing here hard-codes a layout.

SETTINGS_TITLE='設定画面'
SETTINGS_PAGES=(intro common wheel cursor bigcursor chattering ime)

# settings_page_shown: the page selected shows. The window shows its frame
# first and each page only once all its controls are made: a visible control
# of the control table (ids from 1000) says the page is there, whole.
settings_page_shown() {
  settings_controls | awk -F'\t' '$4 == "visible=1" && substr($3, 4) + 0 >= 1000 { found = 1 } END { exit !found }'
}

# settings_wait_open [TIMEOUT_MS]: waits for the visible window with its page.
settings_wait_open() {
  local timeout=${1:-20000}
  e2e_probe wait-window --class TMV_SettingF --title "$SETTINGS_TITLE" --visible --timeout "$timeout" >/dev/null &&
    e2e_poll "$timeout" settings_page_shown
}

# With no settings file: the first-run greeting's Return opens the window.
settings_open_from_greeting() {
  local greeting
  e2e_probe wait-window --class '#32770' --title 'はじめまして' --visible --timeout 30000 >/dev/null ||
    e2e_fail "no greeting without a settings file"
  greeting=$(timeout 20 xdotool search --sync --onlyvisible --name '^はじめまして$' | head -n 1)
  xdotool windowactivate --sync "$greeting" key Return
  settings_wait_open || e2e_fail "the greeting did not open the settings window"
}

# A first run's greeting answered, the settings window activated on its first
# page; SETTINGS_WID is its X window.
settings_open_first_run() {
  settings_open_from_greeting
  SETTINGS_WID=$(settings_xid) || e2e_fail "the settings window is not on the X display"
  xdotool windowactivate --sync "$SETTINGS_WID"
  settings_wait_page 0 || e2e_fail "the settings window did not open on its first page"
}

# The first visible X window whose name matches the pattern.
x_window_named() {
  timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

settings_wait_closed() {
  e2e_probe wait-window --class TMV_SettingF --gone --timeout "${1:-10000}" >/dev/null
}

# The X window of the settings window (openbox's frame aside).
settings_xid() { x_window_named "^$SETTINGS_TITLE\$"; }

# Brings the window to the front with the keyboard focus; a click on another
# window (the probe) puts it behind.
settings_activate() {
  local wid
  wid=$(settings_xid) || e2e_fail "the settings window is not on the X display"
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  sleep 0.3
}

# The window's controls as the probe lists them ("control" lines). The
# whole listing of the last call stays in the run's folder, for a failure
# to show what it read.
settings_controls() {
  e2e_probe windows --children | tee "$E2E_RUN/settings-listing.txt" | awk -F'\t' '
    /^window/ { inside = ($0 ~ /\tclass=TMV_SettingF\t/) ; next }
    inside && /^control/'
}

# settings_rect CLASS TEXT [NTH]: "x y w h" of the NTH (1-based, top to
# bottom) visible control of CLASS whose text is TEXT (TEXT empty: any text).
settings_rect() {
  local cls=$1 text=$2 nth=${3:-1}
  settings_controls | awk -F'\t' -v cls="class=$cls" -v text="text=$text" -v any="${text:+x}" '
    $4 == "visible=1" && $6 == cls && (any == "" || $7 == text) {
      split(substr($5, 6), r, ","); print r[2], r[1], r[3], r[4] }' |
    sort -n | sed -n "${nth}p" | awk '{print $2, $1, $3, $4}'
}

# settings_click CLASS TEXT [NTH]: clicks that control in the middle of its
# width, 6 pixels from its top: where a user clicks a button whose lower
# half the window's horizontal scroll bar covers.
settings_click() {
  local x y w h
  read -r x y w h < <(settings_rect "$@") || true
  [ -n "${h:-}" ] || e2e_fail "no visible $1 '$2' in the settings window (the listing read: $E2E_RUN/settings-listing.txt)"
  xdotool mousemove $((x + w / 2)) $((y + (h < 12 ? h / 2 : 6))) click 1
}

# settings_text CLASS [NTH]: the text of the NTH visible control of CLASS.
settings_text() {
  settings_controls | awk -F'\t' -v cls="class=$1" '
    $4 == "visible=1" && $6 == cls { split(substr($5, 6), r, ","); print r[2] "\t" substr($7, 6) }' |
    sort -n | sed -n "${2:-1}p" | cut -f2-
}

# settings_page INDEX: clicks the page's tab, as a user does, and returns
# once the tab control says that page is selected and the page shows.
settings_page() {
  local line x y w h
  line=$(e2e_probe tabs TMV_SettingF | grep -P "^tab\tindex=$1\t") || e2e_fail "no tab $1 in the settings window"
  IFS=, read -r x y w h <<<"$(e2e_field "$line" rect)"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  settings_wait_page "$1" || e2e_fail "a click on tab $1 did not show its page"
}

# settings_pick_item INDEX COUNT: in the drop-down list that is open, clicks
# item INDEX (0-based) of COUNT; the list shows every item at one height
# inside a 1-pixel border.
settings_pick_item() {
  local line rect lx ly lw lh count=$2 ih
  line=$(e2e_probe wait-window --class ComboLBox --visible --timeout 5000) || e2e_fail "no drop-down list opened"
  rect=$(e2e_field "$(head -n 1 <<<"$line")" rect)
  IFS=, read -r lx ly lw lh <<<"$rect"
  ih=$(((lh - 2) / count))
  xdotool mousemove $((lx + lw / 2)) $((ly + 1 + ih * $1 + ih / 2)) click 1
}

# settings_wait_page INDEX: waits until the tab control says that page is
# selected (after Ctrl+Tab, say) and the page shows. Selecting hides the
# page before, so a visible control then is the new page's.
settings_wait_page() {
  e2e_poll 5000 eval 'e2e_probe tabs TMV_SettingF | grep -P "^tabs\t.*\tselected='"$1"'\$" >/dev/null' &&
    e2e_poll 10000 settings_page_shown
}

# settings_open_by_tray: the tray icon's left click, with TrayLeftClick=2 in
# the settings file, opens the window; returns with it in front.
settings_open_by_tray() {
  e2e_probe post TMV_MainF 0x401 0 0x202 >/dev/null || e2e_fail "cannot post to TMV_MainF"
  settings_wait_open || e2e_fail "the tray click did not open the settings window"
  settings_activate
}

# settings_error_box WHAT [TIMEOUT_MS]: waits for the program's "Error" box,
# which WHAT should have shown, and keeps the probe's listing of it in
# ERROR_BOX.
settings_error_box() {
  ERROR_BOX=$(e2e_probe wait-window --class '#32770' --title 'Error' --visible --timeout "${2:-10000}") ||
    e2e_fail "$1 showed no 'Error' box"
}

# settings_error_texts: the texts of that box's controls, one a line.
settings_error_texts() {
  grep '^control' <<<"$ERROR_BOX" | while IFS= read -r line; do e2e_field "$line" text; echo; done
}

# settings_close_error_box: Return on the box, and it goes.
settings_close_error_box() {
  xdotool windowactivate --sync "$(timeout 10 xdotool search --sync --onlyvisible --name '^Error$' | head -n 1)" key Return
  e2e_probe wait-window --class '#32770' --title 'Error' --gone --timeout 10000 >/dev/null ||
    e2e_fail "the 'Error' box did not close"
}

# settings_saved_text: the settings file as UTF-8 text, read from a copy:
# the file may be half written.
settings_saved_text() {
  cp "$E2E_APP/Movaly.ini" "$E2E_RUN/settings-read.ini" 2>/dev/null || true
  { iconv -f UTF-16 -t UTF-8 "$E2E_RUN/settings-read.ini" 2>/dev/null || cat "$E2E_RUN/settings-read.ini"; } | tr -d '\r'
}

# settings_save_all: "保存する", then waits until the file holds every
# section. The save writes [Ime] last; the files the scenarios start from
# hold none.
settings_save_all() {
  settings_click Button '保存する'
  e2e_poll 10000 eval 'settings_saved_text | grep "^\[Ime\]" >/dev/null' || e2e_fail "'保存する' wrote no settings"
  sleep 1
}

# settings_saved_app_list: the saved application list's entry lines.
settings_saved_app_list() {
  settings_saved_text | sed -n '/^\[AppList\]/,/^\[/p' | grep '^[0-9]*=' || true
}

# settings_ini_has LINE: the settings file holds LINE. The text is taken
# whole first: grep -q at the end of a pipe exits at its match, and under
# pipefail the writer's broken pipe would make a found line count as
# missing (about one check in twelve on an 11 kB file).
settings_ini_has() {
  local text
  text=$(settings_saved_text)
  grep -qxF -- "$1" <<<"$text"
}
