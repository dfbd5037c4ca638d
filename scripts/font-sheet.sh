#!/usr/bin/env bash
# Makes docs/fonts.png, the sheet of the ten screen fonts: the sample design
# docs/fonts-sample.vtd drawn by vitrano-render once in each font, a band of
# each (the font's name and the sample rows) one under the other.
#   scripts/font-sheet.sh [BUILD_DIR] [SCALE]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
scale=${2:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/scripts/font_sample.py" "$here/docs/fonts-sample.vtd"

row=$((14 * scale))
bands=()
for k in 1 2 3 4 5 6 7 8 9 10; do
    "$build/vitrano-render" "$here/docs/fonts-sample.vtd" "$work/font$k.png" \
        --font "$build/data/VITRANO.FNT" --font-number "$k" --scale "$scale"
    # The name is on row 7 + k; the sample on rows 1 to 5.
    convert "$work/font$k.png" \
        \( -clone 0 -crop "640x${row}+0+$(((6 + k) * row))" +repage \) \
        \( -clone 0 -crop "640x$((5 * row))+0+0" +repage \) \
        -delete 0 -append "$work/band$k.png"
    bands+=("$work/band$k.png")
done
convert "${bands[@]}" -append -strip "$here/docs/fonts.png"
echo "wrote $here/docs/fonts.png"
