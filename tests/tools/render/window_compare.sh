#!/usr/bin/env bash
# vitrano-render's picture of a design against a screenshot of the designer's
# window showing the same design, pixel by pixel: the program opens the
# design (in its own font, loaded from the built font file) in a window under
# a private Xvfb, and the two pictures must agree everywhere but on row 1,
# where the window shows the menu bar, and in the cell where the pointer and
# the text cursor stand.
#   window_compare.sh VITRANO VITRANO_RENDER WINDOW_SCREEN
set -euo pipefail
vitrano=$1
render=$2
reader=$3
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done
source "$(dirname "$0")/../../frontends/sdl/window_session.sh"
export SDL_AUDIODRIVER=dummy
start_xvfb || { echo "FAIL: no display"; exit 1; }

fail() {
  echo "FAIL: $*"
  cat "$work/app.log"
  exit 1
}

# A design of every character in every colour pair but blinking ones, drawn
# in font 5, Old English.
python3 - "$work/SAMPLE.VTD" <<'PY'
import sys
cells = bytearray()
for i in range(2000):
    cells += bytes([i % 256, (i // 7) % 128])
design = (b" Vitrano 1993, screen design file, v2.0. - " + b"SAMPLE.VTD  " +
          bytes([79, 24]) + cells + b"  " + bytes([5, 0]))
open(sys.argv[1], "wb").write(design)
PY

start_window "$vitrano" || fail "no window appeared"
shot() { import -window "$wid" -depth 8 "png:$work/shot.png" 2>/dev/null; }
# Waits until the screenshot is what `expected` shows, outside the masked parts.
scale=2
cell() { echo "$((8 * scale))x$((14 * scale))+$(((${2} - 1) * 8 * scale))+$(((${1} - 1) * 14 * scale))"; }
masked() {
  convert "$1" -fill black -draw "rectangle 0,0 $((640 * scale - 1)),$((14 * scale - 1))" \
    -region "$(cell 24 79)" -fill black -colorize 100 +region "$2"
}
differing() {
  shot || return 1
  masked "$work/shot.png" "$work/shot-masked.png"
  compare -metric AE "$work/expected-masked.png" "$work/shot-masked.png" null: 2>&1 || true
}
xdotool mousemove --window "$wid" $(((79 - 1) * 8 * scale + 8)) $(((24 - 1) * 14 * scale + 14))

# The screen as text, read back from a screenshot, until it shows `text`.
until_shows() {
  for _ in $(seq 150); do
    import -window "$wid" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null &&
      "$reader" "$work/shot.ppm" | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the window never showed '$1'"
}
# Colour, then File, Open..., the name, Enter, and OK in the list.
until_shows Monochrome
xdotool key Return
until_shows "(UNTITLED)"
xdotool key alt
xdotool key f
until_shows "Open"
xdotool key o
until_shows "*.VTD"
for _ in 1 2 3 4 5; do xdotool key BackSpace; done
xdotool type --delay 5 SAMPLE.VTD
xdotool key Return
# The list of matches, the one design chosen.
until_shows "Cancel"
xdotool key Return

"$render" "$work/SAMPLE.VTD" "$work/expected.png" --scale "$scale" || fail "vitrano-render failed"
masked "$work/expected.png" "$work/expected-masked.png"
pixels=''
for _ in $(seq 150); do
  pixels=$(differing)
  [[ $pixels == 0 ]] && break
  sleep 0.1
done
[[ $pixels == 0 ]] || { [[ -n ${KEEP_PICTURES:-} ]] && cp "$work"/*.png "$KEEP_PICTURES"; fail "$pixels pixels differ between the window and vitrano-render's picture"; }
size=$(identify -format '%wx%h' "$work/shot.png")
[[ $size == "$((640 * scale))x$((350 * scale))" ]] || fail "the window is $size, not at scale $scale"
echo "PASS: the window and the picture agree in all $((640 * scale * 336 * scale - 16 * 28)) compared pixels"
