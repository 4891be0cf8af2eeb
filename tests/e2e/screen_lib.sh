# Reading what the virtual display shows: screenshots of the root window and
# the colours of pixels, rows, columns and boxes in them. Sourced after
# lib.sh. The X pointer itself never shows in these screenshots; windows,
# layered ones included, do. Colours are written #RRGGBB.

# screen_shot LABEL: takes a screenshot into SCREEN_SHOT (kept with the
# scenario's screenshots as NAME-LABEL.png; a later shot of the same label
# replaces it).
screen_shot() {
  SCREEN_SHOT="$E2E_SHOTS/$E2E_NAME-$1.png"
  import -window root "$SCREEN_SHOT" 2>/dev/null || e2e_fail "no screenshot of $DISPLAY"
}

# screen_crop_colours GEOMETRY: every pixel colour of a crop of SCREEN_SHOT,
# one per line, left to right and top to bottom.
screen_crop_colours() {
  convert "$SCREEN_SHOT" -crop "$1" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'
}

screen_pixel() { screen_crop_colours "1x1+$1+$2" | head -n 1; }

# screen_run row Y X0 X1 [SKIP] | col X Y0 Y1 [SKIP]: the colours along a row
# or column (both ends included, SKIP left out), as "count colour" lines,
# most frequent first.
screen_run() {
  local geo
  case "$1" in
    row) geo="$(($4 - $3 + 1))x1+$3+$2" ;;
    col) geo="1x$(($4 - $3 + 1))+$2+$3" ;;
    *) e2e_fail "screen_run: row or col, not $1" ;;
  esac
  screen_crop_colours "$geo" | awk -v skip=$((${5:--1} - $3 + 1)) 'NR != skip' |
    sort | uniq -c | sort -rn | awk '{print $1, $2}'
}

# screen_run_is COLOUR RUN...: every pixel of the run has COLOUR.
screen_run_is() {
  local colour=$1
  shift
  [ "$(screen_run "$@" | awk '{print $2}')" = "$colour" ]
}

# screen_expect_run COLOUR RUN... WHAT: like screen_run_is, failing with what
# the run held instead.
screen_expect_run() {
  local colour=$1 what=${*: -1}
  local run=("${@:2:$#-2}")
  screen_run_is "$colour" "${run[@]}" ||
    e2e_fail "$what: expected $colour along ${run[*]}, found: $(screen_run "${run[@]}" | tr '\n' ' ') ($SCREEN_SHOT)"
}

# screen_box COLOUR X Y W H: "w h x y", the bounding box (relative to X Y)
# of the pixels of the box X Y W H that are not COLOUR; "0 0 0 0" if none.
screen_box() {
  convert "$SCREEN_SHOT" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    awk -v c="$1" -F'[,: ]+' '
      NR > 1 && $0 !~ c { n++; x = $1; y = $2
        if (n == 1 || x < x0) x0 = x; if (n == 1 || x > x1) x1 = x
        if (n == 1 || y < y0) y0 = y; if (n == 1 || y > y1) y1 = y }
      END { if (n) print x1 - x0 + 1, y1 - y0 + 1, x0, y0; else print 0, 0, 0, 0 }'
}

# screen_client NAME: "X Y W H" of a probe window's client area, from the
# probe's log.
screen_client() {
  local line
  line=$(grep -m1 -E "win=$1 opened " "$PROBE_LOG") || e2e_fail "no window '$1' in the probe log"
  [[ $line =~ client=(-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+) ]] || e2e_fail "no client area for '$1': $line"
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
}
