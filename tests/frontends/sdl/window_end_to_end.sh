#!/usr/bin/env bash
# The program in its window under a private Xvfb, driven with real X key and
# mouse events (xdotool). Every check reads the screen back from a
# screenshot's pixels (window_screen) and waits, within a generous limit,
# until the expected picture is there.
# Usage: window_end_to_end.sh VITRANO WINDOW_SCREEN
set -euo pipefail

vitrano=$1
reader=$2
for tool in Xvfb xdotool import setxkbmap; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done

source "$(dirname "$0")/window_session.sh"
export SDL_AUDIODRIVER=dummy SHELL=/bin/sh PS1='$ '
start_xvfb || { echo "FAIL: no display"; exit 1; }

fail() {
  echo "FAIL: $*"
  [[ -f $work/screen.txt ]] && { echo "--- last screen:"; cat "$work/screen.txt"; }
  cat "$work/app.log"
  exit 1
}

start_window "$vitrano" || fail "no window appeared"

screen() { import -window "$wid" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null && "$reader" "$work/shot.ppm" >"$work/screen.txt"; }
text_row() { sed -n "${1}p" "$work/screen.txt"; }
# Attribute (background, foreground digits) of cell (row, column).
attr() { sed -n "$((25 + $1))p" "$work/screen.txt" | cut -d' ' -f"$2"; }
# Waits until the shell condition given holds on a fresh screenshot.
until_screen() {
  local what=$1; shift
  for _ in $(seq 150); do
    screen && "$@" && return 0
    sleep 0.1
  done
  fail "$what"
}
has_text() { grep -qF -- "$1" "$work/screen.txt"; }
lacks_text() { ! grep -qF -- "$1" "$work/screen.txt"; }
# Pixel position of the middle of cell (row, column) at the window's scale.
cell_x() { echo $(( ($1 - 1) * 16 + 8 )); }
cell_y() { echo $(( ($1 - 1) * 28 + 14 )); }
park_pointer() { xdotool mousemove --window "$wid" "$(cell_x 79)" "$(cell_y 24)"; }

park_pointer
until_screen "the colour question is shown" has_text "Monochrome"
xdotool key Return
until_screen "the design appears after Color" eval 'lacks_text Monochrome && has_text "(UNTITLED)"'

# A stroke with the left button, sent as fast as xdotool can: every cell the
# pointer was reported in is painted with the full block, white on blue.
xdotool mousemove --window "$wid" "$(cell_x 10)" "$(cell_y 12)" mousedown 1
for col in $(seq 11 20); do xdotool mousemove --window "$wid" "$(cell_x "$col")" "$(cell_y 12)"; done
xdotool mouseup 1
park_pointer
painted() {
  for col in $(seq 10 20); do [[ $(attr 12 "$col") == 77 ]] || return 1; done
  [[ $(attr 12 9) == 11 && $(attr 12 21) == 11 && $(attr 13 15) == 11 ]]
}
until_screen "the stroke paints row 12, columns 10-20" painted

# A held key repeats at the rate the program set through the BIOS; the text
# goes on from the stroke's last cell. How many x's it types before the key
# is let go depends on how busy the machine is: they may wrap onto the next
# rows, so the text is read on as one line from row 12 on.
typed_text() { sed -n '12,25p' "$work/screen.txt" | tr -d '\n'; }
xdotool keydown x
until_screen "a held key repeats" eval 'typed_text | grep -q "^.\{20\}xxxx"'
xdotool keyup x

# On a German layout AltGr+Q types the at sign after the x's: AltGr is no
# Alt, so it gives no chord and leaves the menu bar alone.
bar_attr=$(attr 1 4)
setxkbmap -layout de
xdotool keydown ISO_Level3_Shift key q keyup ISO_Level3_Shift
until_screen "AltGr types its character" eval 'typed_text | grep -q "^.\{20\}x*@" && [[ $(attr 1 4) == "$bar_attr" ]]'
setxkbmap -layout us

# Alt pressed and released on its own opens the menu bar: its first title
# takes the selected colours; Escape leaves the bar as it was.
xdotool key alt
until_screen "a tap of Alt selects the first menu title" eval '[[ $(attr 1 4) != "$bar_attr" ]] && text_row 1 | grep -q "File"'
xdotool key Escape
until_screen "Escape leaves the menu bar" eval '[[ $(attr 1 4) == "$bar_attr" ]]'

# File > DOS PROMPT: the shell runs under the line the command writes, its
# output is shown, and after exit the design is back exactly.
before=$(cat "$work/screen.txt")
xdotool key alt
xdotool key f
until_screen "the File menu opens" has_text "DOS PROMPT"
xdotool key d
until_screen "the shell starts under its line" eval 'text_row 1 | grep -q "^Type .Exit. to return to Vitrano\." && has_text "\$"'
xdotool type --delay 5 'echo shell-$((6*7))'
xdotool key Return
until_screen "the shell's output is shown" has_text "shell-42"
xdotool type --delay 5 'exit'
xdotool key Return
park_pointer
until_screen "the design comes back whole after the shell" eval '[[ "$(cat "$work/screen.txt")" == "$before" ]]'

# Ending the program from outside is a quit: nobody is there to ask, so the
# changed design is kept in VITRANO.SAV, the program says so and ends
# normally, and the window goes.
kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=''
[[ $status -eq 0 ]] || fail "the program ended with status $status after a quit request"
[[ $(stat -c %s "$work/VITRANO.SAV" 2>/dev/null) == 4061 ]] || fail "no design kept in VITRANO.SAV"
grep -q "saved to VITRANO.SAV" "$work/app.log" || fail "the program did not say where the design went"
echo "PASS"
