#!/usr/bin/env bash
# vitrano-render drawing a design to PNG, side by side in one run with
# ansilove drawing the same screen from a BIN file (the design's cells as
# vitrano-render --to bin writes them). Each program is started RUNS times
# in turn, in rounds, and the mean wall time of one picture is reported,
# process start included.
#   bench/render_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
runs=${2:-300}
render=$build/vitrano-render
command -v ansilove >/dev/null || { echo "ansilove is not installed (scripts/install-deps.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A plain screen (the font sample: few colours, long runs) and a busy one
# (every cell its own character and colours, from a fixed seed).
cp "$here/docs/fonts-sample.vtd" "$work/plain.vtd"
python3 -c 'import random, sys; random.seed(1); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(4000)))' > "$work/busy.bin"
"$render" --from "$work/busy.bin" "$work/busy.vtd" >/dev/null

now() { date +%s%N; }
for screen in plain busy; do
  design=$work/$screen.vtd
  "$render" "$design" --to bin "$work/screen.bin"
  ours=0 theirs=0
  for round in 1 2 3; do
    start=$(now)
    for _ in $(seq "$runs"); do "$render" "$design" "$work/ours.png"; done
    ours=$((ours + $(now) - start))
    start=$(now)
    for _ in $(seq "$runs"); do ansilove -q -c 80 -b 8 -o "$work/theirs.png" "$work/screen.bin" >/dev/null; done
    theirs=$((theirs + $(now) - start))
  done
  pictures=$((3 * runs))
  awk -v o="$ours" -v t="$theirs" -v n="$pictures" -v so="$(stat -c %s "$work/ours.png")" \
      -v st="$(stat -c %s "$work/theirs.png")" -v screen="$screen" 'BEGIN {
    printf "%s screen\n", screen
    printf "  vitrano-render: %.3f ms a picture (640x350, %d bytes)\n", o / n / 1e6, so
    printf "  ansilove:       %.3f ms a picture (640x400, %d bytes)\n", t / n / 1e6, st
    printf "  ratio: vitrano-render takes %.2f of ansilove'"'"'s time\n", o / t
  }'
done
