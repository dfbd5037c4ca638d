#!/usr/bin/env bash
# Two builds of the font file give the same bytes: builds it again, into a
# directory of its own, with the build's own arguments, and compares.
#   font_file_reproducible.sh BUILT.FNT FONTBUILD ARGS...
set -u
built=$1 fontbuild=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$fontbuild" --font-file "$dir/VITRANO.FNT" "$@" || { echo "FAIL: the builder failed"; exit 1; }
if ! cmp "$built" "$dir/VITRANO.FNT"; then
    echo "FAIL: the second build differs from $built"
    exit 1
fi
echo "the same $(stat -c %s "$built") bytes"
