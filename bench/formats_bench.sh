#!/usr/bin/env bash
# The readers and the picture import beside their peers, on the same input,
# each started RUNS times in turn (process start included):
#   - reading a 10 MB ANSI file: vitrano-render --from (the picture read, its
#     first screen a design) against ansilove drawing the whole file;
#   - importing a 4000 x 3000 photograph: vitrano-render --from (libchafa in
#     code page 437's blocks, shades and lines, 16 and 8 colours) against
#     chafa's own tool at the same limits (80 x 25 cells, 16/8 colours, the
#     same symbols, diffusion);
# and, as a figure, how near each import's picture comes to the photograph:
# the root mean square error of vitrano-render's PNG of each result against
# the photograph fitted into the same 640 x 350 pixels on black (0 the same,
# 1 the most unlike; chafa's text is centred alike and read back as ANSI art
# for its picture).
#   bench/formats_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-5}
render=$build/vitrano-render
for tool in ansilove chafa convert compare iconv; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps.sh)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now() { date +%s%N; }
# The mean milliseconds of RUNS runs of a command.
timed() {
  local start total=0
  for _ in $(seq "$runs"); do
    start=$(now)
    "$@" >/dev/null 2>&1
    total=$((total + $(now) - start))
  done
  awk -v t="$total" -v n="$runs" 'BEGIN { printf "%.1f", t / n / 1e6 }'
}

# 10 MB of ANSI art: rows of 80 cells in changing colours, from a fixed seed.
python3 - "$work/big.ans" <<'PY'
import random, sys
random.seed(1)
out = bytearray()
while len(out) < 10 << 20:
    for column in range(0, 80, 8):
        out += b"\x1b[%d;%d;%dm" % (random.choice((0, 1)), 30 + random.randrange(8), 40 + random.randrange(8))
        out += bytes(random.choice(b"\xb0\xb1\xb2\xdb\xdc\xdf ") for _ in range(8))
    out += b"\r\n"
open(sys.argv[1], "wb").write(out)
PY
echo "Reading 10 MB of ANSI art ($(wc -c < "$work/big.ans") bytes)"
echo "  vitrano-render --from: $(timed "$render" --from "$work/big.ans" "$work/big.vtd") ms"
echo "  ansilove:              $(timed ansilove -q -o "$work/big.png" "$work/big.ans") ms"

# A photograph-like picture of 4000 x 3000 pixels: fractal plasma, blurred a
# little, as a JPEG.
convert -seed 7 -size 4000x3000 plasma:fractal -blur 0x2 -quality 90 "$work/photo.jpg"
# The symbols Import Picture draws with, as chafa's tool names them.
symbols=none+$(python3 -c 'print("+".join("u%x" % ord(c) for c in
  " █▀▄▌▐░▒▓─│┌┐└┘├┤┬┴┼═║╔╗╚╝╠╣╦╩╬╒╓╕╖╘╙╛╜╞╟╡╢╤╥╧╨╪╫"))')
chafa_run() {
  chafa --format symbols --size 80x25 --font-ratio 8/14 --colors 16/8 --symbols "$symbols" \
        --fill "$symbols" --dither diffusion --polite on "$work/photo.jpg"
}
echo "Importing a 4000 x 3000 photograph ($(wc -c < "$work/photo.jpg") bytes)"
echo "  vitrano-render --from: $(timed "$render" --from "$work/photo.jpg" "$work/photo.vtd") ms"
echo "  chafa:                 $(timed chafa_run) ms"

# How near each comes: both drawn by vitrano-render, against the photograph.
"$render" "$work/photo.vtd" "$work/ours.png"
# chafa's lines centred on the screen as Import Picture centres its picture,
# in code page 437, read back as ANSI art.
chafa_run | iconv -f UTF-8 -t CP437 | python3 -c '
import re, sys
lines = sys.stdin.buffer.read().rstrip(b"\r\n").split(b"\n")
width = len(re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", lines[0]))
pad = b"\x1b[0m" + b" " * ((80 - width) // 2)
sys.stdout.buffer.write(b"\r\n" * ((25 - len(lines)) // 2)
                        + b"\r\n".join(pad + line for line in lines))' > "$work/chafa.ans"
"$render" --from "$work/chafa.ans" "$work/chafa.vtd" >/dev/null 2>&1
"$render" "$work/chafa.vtd" "$work/theirs.png"
convert "$work/photo.jpg" -resize 640x350 -background black -gravity center -extent 640x350 \
        "$work/source.png"
rmse() { compare -metric RMSE "$1" "$work/source.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
echo "Likeness to the photograph (RMSE, 0 = the same)"
echo "  vitrano-render: $(rmse "$work/ours.png")"
echo "  chafa:          $(rmse "$work/theirs.png")"
