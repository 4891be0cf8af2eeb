#!/usr/bin/env bash
# Refreshes the screenshots of the manuals (docs/Movaly_files/NN-*.png for
# the Japanese one, en-NN-*.png for the English one):
# the real Movaly.exe under Wine, its settings window opened from the tray
# with an example settings file (a wheel button, two applications in the
# list, a few options on, so that the pictures show the controls enabled),
# every page, the two editor windows and the tray menu taken by
# settings-screenshots.sh,
# then stripped of the metadata that would change with every run; and the
# program's icon and wheel-mode mark from its resources.
#   scripts/help-screenshots.sh [ja] [en]   (default: both)
# Commit the pictures that changed; the package is built from the committed
# ones, so it needs no Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ctrl+Alt+Q as the emergency exit (Ctrl 0x4000 + Alt 0x8000 + 'Q'); the
# middle button for the wheel mode; Notepad scrolled by scroll-bar messages
# and Excel without sideways scrolling; the pointer hidden after 10 s and on
# key presses; slow-down by a double Ctrl; edge reversal; the IME marks and
# the caret colours on; the window in the manual's language, whatever the
# language of this machine. Written as UTF-16 with a byte-order mark, as the
# program keeps its settings file, so the Japanese name survives.
# settings_file LANGUAGE NOTEPAD_NAME
settings_file() {
  printf '\xff\xfe'
  printf '%s\r\n' '[Common]' 'TrayLeftClick=2' 'HotKeyValue=49233' 'HotKeyModifiers=3' 'HotKeyCode=81' "Language=$1" \
    '[Wheel]' 'Button=3' \
    '[AppList]' "1=$2"$'\t0\tNotepad\t1\t2' $'2=Excel\t0\tXLMAIN\t0\t2' \
    '[CursorControl]' 'HideTime=10' 'KeyHide=1' 'SlowDown=7' 'Reverse=1' \
    '[Ime]' 'Mark=1' 'Caret=1' 'CaretNon=1' | iconv -f UTF-8 -t UTF-16LE
}

languages=("$@")
[ ${#languages[@]} -gt 0 ] || languages=(ja en)
for lang in "${languages[@]}"; do
  case $lang in
    ja) settings_file 1 'メモ帳' >"$work/Movaly.ini" ;;
    en) settings_file 2 'Notepad' >"$work/Movaly.ini" ;;
    *) echo "usage: scripts/help-screenshots.sh [ja] [en]" >&2; exit 2 ;;
  esac
  MOVALY_SHOTS_INI="$work/Movaly.ini" MOVALY_SHOTS_ALL=1 MOVALY_SHOTS_LANG=$lang \
    bash scripts/settings-screenshots.sh "$work/shots"
done

# The program's own icon (the tray shows it) and wheel-mode mark, as the
# help shows them beside the text.
convert 'src/resources/movaly.ico[1]' "$work/shots/icon.png"
convert src/resources/mark.cur "$work/shots/mark.png"

for f in "$work"/shots/*.png; do
  convert "$f" -strip -define png:exclude-chunks=date,time "$root/docs/Movaly_files/$(basename "$f")"
  echo "docs/Movaly_files/$(basename "$f")"
done
