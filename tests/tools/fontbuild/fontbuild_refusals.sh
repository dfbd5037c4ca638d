#!/usr/bin/env bash
# The font builder's refusals: each says why, exits 1 and leaves no output,
# so the build stops instead of taking a font for made.
#   fontbuild_refusals.sh FONTBUILD INCOMPLETE.psf FONT.psf...
# INCOMPLETE lacks some code page 437 characters; the FONTs have them all.
set -u
fontbuild=$1 incomplete=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
checks=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect WORDS OUTPUT ARGS...: the builder fails saying WORDS, and neither
# OUTPUT nor its partial file is there.
expect() {
    local words=$1 output=$2
    shift 2
    checks=$((checks + 1))
    "$fontbuild" "$@" 2>"$dir/err"
    local status=$?
    [[ $status -eq 1 ]] || fail "$*: status $status, not 1"
    grep -qF -- "$words" "$dir/err" || fail "$*: said '$(cat "$dir/err")', not '$words'"
    [[ ! -e $output && ! -e $output.partial ]] || fail "$*: $output was left"
}

expect "no font has a glyph" "$dir/incomplete.cpp" "$dir/incomplete.cpp" "$incomplete"
expect "cannot write $dir/none/font.cpp.partial" "$dir/none/font.cpp" "$dir/none/font.cpp" "$@"
expect "bad code point 12G" "$dir/rejecting.cpp" \
    --reject "$(basename "$1")=41,12G" "$dir/rejecting.cpp" "$@"

[[ $checks -eq 3 ]] || fail "ran $checks checks, not 3"
[[ $failures -eq 0 ]] && echo "all $checks refusals"
exit $((failures > 0))
