#!/usr/bin/env bash
# Draws a framed menu screen with the box modes in the program's window
# under a private Xvfb, the way a user would, and keeps a screenshot of it.
# Usage: scripts/box_modes_screenshot.sh BUILD/vitrano OUTPUT.png
set -euo pipefail

vitrano=$(readlink -f "$1")
out=$(readlink -f "$(dirname "$2")")/$(basename "$2")
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
source "$(dirname "$0")/../tests/frontends/sdl/window_session.sh"
export SDL_AUDIODRIVER=dummy
start_xvfb 150 250
start_window "$vitrano"

cell_x() { echo $(( ($1 - 1) * 16 + 8 )); }
cell_y() { echo $(( ($1 - 1) * 28 + 14 )); }
to() { xdotool mousemove --window "$wid" "$(cell_x "$2")" "$(cell_y "$1")"; }
settle() { sleep 0.3; }  # a picture, not a test: the program is given time to draw
drag() {  # drag ROW1 COL1 ROW2 COL2
  to "$1" "$2"; xdotool mousedown 1; settle
  to "$3" "$4"; settle; xdotool mouseup 1; settle
}
menu() {  # menu TITLE-KEY ITEM-KEY, or with a number of Right presses from File
  xdotool key alt; settle; xdotool key "$1"; settle
  for ((i = 0; i < ${3:-0}; i++)); do xdotool key Right; settle; done
  xdotool key "$2"; settle
}
# Types words at a cell: a command leaves the cursor where the pointer is,
# and the space bar swaps row 1, so words are parted with the right arrow.
write_at() {  # ROW COL WORD...
  to "$1" "$2"; shift 2
  menu m m; xdotool key Return; settle  # Mouse Mode's note, closed: the cursor is there
  local first=1
  for word in "$@"; do
    ((first)) || xdotool key Right
    first=0
    xdotool type --delay 20 "$word"
  done
  settle
}

sleep 1; xdotool key Return; settle           # colour
menu m d; drag 3 8 23 73                        # the double frame
menu m s; drag 5 12 9 69                        # a single box for the title
drag 11 8 11 73                                 # a single rule across the frame
drag 11 40 23 40                                # and a column down to its foot
drag 13 12 21 36; drag 13 44 21 69              # two boxes for the choices
menu f y 2; write_at 7 34 MAIN MENU
menu f w 2
write_at 15 16 N New design; write_at 17 16 O Open a design; write_at 19 16 S Save it
write_at 15 48 H Help; write_at 17 48 A About; write_at 19 48 Q Quit
menu f c 2; write_at 25 30 Drawn with the box modes
to 24 79; settle
import -window "$wid" "$out"
echo "wrote $out"
