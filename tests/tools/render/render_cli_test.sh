#!/usr/bin/env bash
# vitrano-render on a good, a short and a garbage design file, and on bad
# command lines: a picture or text for the good one, a clear message and a
# non-zero status for the others, never a crash.
#   render_cli_test.sh VITRANO_RENDER
set -u
render=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
checks=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A design: the signature, the name, the screen (rows of 'A' on blue) and font 0.
python3 - "$dir" <<'PY'
import sys
d = sys.argv[1]
sig = b" Vitrano 1993, screen design file, v2.0. - "
cells = bytes([ord('A'), 0x1E]) * 2000
design = sig + b"GOOD.VTD    " + bytes([79, 24]) + cells + b"  " + b"\0\0"
open(d + "/good.vtd", "wb").write(design)
open(d + "/short.vtd", "wb").write(design[:3000])
open(d + "/garbage.vtd", "wb").write(bytes((i * 37) % 256 for i in range(4061)))
open(d + "/font11.vtd", "wb").write(design[:-2] + b"\x0b\0")
open(d + "/font10.vtd", "wb").write(design[:-2] + b"\x0a\0")
every = bytes(b for i in range(2000) for b in (i % 256, 0x07))
open(d + "/every.vtd", "wb").write(sig + b"EVERY.VTD   " + bytes([79, 24]) + every + b"  \0\0")
PY

# expect STATUS STDERR-PATTERN ARGS...: runs the tool and checks both; an
# empty pattern wants nothing on standard error.
expect() {
    local status=$1 pattern=$2
    shift 2
    checks=$((checks + 1))
    timeout 10 "$render" "$@" >"$dir/out" 2>"$dir/err"
    local got=$?
    [[ $got -eq $status ]] || fail "$* exited $got, not $status: $(cat "$dir/err")"
    [[ $got -ne 124 ]] || fail "$* ran on past 10 seconds"
    [[ $got -lt 128 ]] || fail "$* crashed"
    if [[ -z $pattern ]]; then
        [[ ! -s "$dir/err" ]] || fail "$* said '$(cat "$dir/err")'"
    else
        grep -q -- "$pattern" "$dir/err" || fail "$* said '$(cat "$dir/err")', not /$pattern/"
    fi
}

expect 0 '' "$dir/good.vtd" "$dir/good.png" --scale 2
expect 1 'short.vtd is not a design file: it holds 3000 bytes; a design file holds 4061' \
    "$dir/short.vtd" "$dir/short.png"
expect 1 'garbage.vtd is not a design file: it does not begin with the design signature' \
    "$dir/garbage.vtd" "$dir/garbage.png"
expect 0 '' "$dir/font10.vtd" "$dir/font10.png"  # the last font, from the file beside the program
expect 1 'font 11, which is none of 1 to 10' "$dir/font11.vtd" "$dir/font11.png"
expect 1 'cannot open .*missing.vtd' "$dir/missing.vtd" "$dir/missing.png"
expect 1 'cannot write' "$dir/good.vtd" "$dir/no-such-dir/out.png"
expect 1 'cannot write /dev/full: No space left on device' "$dir/good.vtd" /dev/full
expect 2 "unknown option '--bogus'" "$dir/good.vtd" --bogus
expect 2 '--scale takes a whole number from 1 to 16' "$dir/good.vtd" "$dir/x.png" --scale 0
expect 2 '--scale takes a whole number from 1 to 16' "$dir/good.vtd" "$dir/x.png" --scale 2x
expect 0 '' "$dir/good.vtd" "$dir/font-number.png" --font-number 10  # the last font
expect 2 'no picture file named' "$dir/good.vtd"
expect 1 'short.vtd is not a design file' "$dir/short.vtd" --ansi
expect 2 '--ansi writes to standard output: no OUT.png' "$dir/good.vtd" "$dir/x.png" --ansi

# A name holding a newline and an escape sequence is shown escaped: the
# message is one line and no control byte reaches the terminal.
checks=$((checks + 1))
"$render" "$dir/no"$'\e[2J\n'"such.vtd" "$dir/x.png" 2>"$dir/err"
[[ $(wc -l <"$dir/err") -eq 1 ]] || fail "a name with a newline broke the message: $(od -c "$dir/err" | head -3)"
LC_ALL=C grep -q $'\e' "$dir/err" && fail "an escape byte of a name reached standard error"
grep -qF 'no\x1B[2J\x0Asuch.vtd' "$dir/err" || fail "the name is not shown escaped: $(cat "$dir/err")"
# A picture that cannot be written leaves what stood at its name as it was:
# an empty directory, and an old picture when the design is refused.
mkdir "$dir/empty-dir"
expect 1 'cannot write .*empty-dir: Is a directory' "$dir/good.vtd" "$dir/empty-dir"
[[ -d "$dir/empty-dir" ]] || fail "the directory named as the picture was removed"
cp "$dir/good.png" "$dir/old.png"
expect 1 'garbage.vtd is not a design file' "$dir/garbage.vtd" "$dir/old.png"
cmp -s "$dir/good.png" "$dir/old.png" || fail "a refused design changed the old picture"
# A pipe takes the bytes as they come and stays a pipe, for the picture and
# for an export alike.
mkfifo "$dir/pipe"
for args in "$dir/pipe --scale 2" "--to bin $dir/pipe"; do
    cat "$dir/pipe" >"$dir/piped" &
    reader=$!
    expect 0 '' "$dir/good.vtd" $args
    [[ -p "$dir/pipe" ]] || { fail "$args: the pipe was replaced"; kill $reader; rm -f "$dir/pipe"; mkfifo "$dir/pipe"; }
    wait $reader
    [[ -s "$dir/piped" ]] || fail "$args: nothing came through the pipe"
done
cmp -s "$dir/good.png" "$dir/piped" && fail "the export through the pipe is the picture"
# The input is never written over, by a picture, an export or a conversion,
# under its own name or another for the same file.
cp "$dir/good.vtd" "$dir/keep.vtd"
ln -s keep.vtd "$dir/link.vtd"
expect 1 'keep.vtd is the file read' "$dir/keep.vtd" "$dir/keep.vtd"
expect 1 'link.vtd is the file read' "$dir/keep.vtd" --to bin "$dir/link.vtd"
printf '\e[1;33mHello\r\n' >"$dir/art.ans"
cp "$dir/art.ans" "$dir/art.kept"
expect 1 'art.ans is the file read' --from "$dir/art.ans" "$dir/art.ans"
cmp -s "$dir/good.vtd" "$dir/keep.vtd" || fail "a design was written over by what was made of it"
cmp -s "$dir/art.kept" "$dir/art.ans" || fail "a screen was written over by its design"
# A link standing at the name a temporary file might take beside the
# picture is never followed: the file it names stays as it was, and a new
# picture gets the mode the user's mask gives a new file.
echo precious >"$dir/victim"
ln -s "$dir/victim" "$dir/linked.png.partial"
mask=$(umask)
umask 027
expect 0 '' "$dir/good.vtd" "$dir/linked.png"
umask "$mask"
[[ $(cat "$dir/victim") == precious ]] || fail "a link beside the picture was written through"
[[ -f "$dir/linked.png" && ! -L "$dir/linked.png" ]] || fail "the picture is not a file of its own"
[[ $(stat -c %a "$dir/linked.png") == 640 ]] || fail "a new picture has mode $(stat -c %a "$dir/linked.png")"
left=$(ls -A "$dir" | grep -e '^linked\.png\.' -e '^\.vitrano-save-' | grep -vx 'linked\.png\.partial')
[[ -z $left ]] || fail "a temporary file was left: $left"
# Written as the designer saves: a link, dangling or not, keeps standing and
# the file it leads to takes the picture; temporary files an earlier, killed
# run left beside it go (an old one of our naming only), another run's of now
# stay.
ln -s made-later.png "$dir/dangling.png"
cp "$dir/old.png" "$dir/target.png"
ln -s target.png "$dir/to-target.png"
touch -d '1 hour ago' "$dir/.vitrano-save-Ab12Cd" "$dir/.vitrano-save-long123" "$dir/.vitrano-save-x"
touch -d '1 hour' "$dir/.vitrano-save-Ef34Gh"
expect 0 "" "$dir/good.vtd" "$dir/dangling.png" --scale 2
[[ -L "$dir/dangling.png" && $(readlink "$dir/dangling.png") == made-later.png ]] ||
    fail "the dangling link was replaced"
cmp -s "$dir/good.png" "$dir/made-later.png" || fail "the dangling link's file does not hold the picture"
expect 0 '' "$dir/good.vtd" --to bin "$dir/to-target.png"
[[ -L "$dir/to-target.png" ]] || fail "the link to a file was replaced"
# The screen, the end-of-file byte and the SAUCE record.
[[ $(stat -c %s "$dir/target.png") == 4129 ]] || fail "the linked file does not hold the export"
[[ ! -e "$dir/.vitrano-save-Ab12Cd" ]] || fail "an earlier run's temporary file was left"
for kept in .vitrano-save-long123 .vitrano-save-x .vitrano-save-Ef34Gh; do
    [[ -e "$dir/$kept" ]] || fail "$kept, no leftover of an earlier run, was removed"
done
# A write-protected picture is refused with the reason and left as it was.
# Root may write any file, so the tool runs as user nobody (in a folder
# nobody may write), and a writable file beside it shows that it writes.
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$dir"
fi
mkdir -m 777 "$dir/shared"
cp "$dir/good.vtd" "$dir/shared/good.vtd"
echo protected >"$dir/shared/ro.png"
echo writable >"$dir/shared/rw.png"
chmod 444 "$dir/shared/ro.png"
chmod 666 "$dir/shared/rw.png"
for out in "ro.png" "rw.png"; do
    checks=$((checks + 1))
    "${as_user[@]}" "$render" "$dir/shared/good.vtd" "$dir/shared/$out" --scale 2 2>"$dir/err"
    status=$?
    if [[ $out == ro.png ]]; then
        [[ $status -eq 1 ]] || fail "a write-protected picture: status $status, not 1"
        grep -q "cannot write .*ro.png: Permission denied" "$dir/err" || fail "a write-protected picture: '$(cat "$dir/err")'"
        [[ $(cat "$dir/shared/ro.png") == protected ]] || fail "a write-protected picture was replaced"
    else
        [[ $status -eq 0 ]] || fail "a writable picture: status $status ($(cat "$dir/err"))"
        cmp -s "$dir/good.png" "$dir/shared/rw.png" || fail "a writable picture was not written"
    fi
done
# A link to itself named as the picture is refused and left as it was.
ln -s loop.png "$dir/loop.png"
expect 1 'cannot write .*loop.png: Too many levels of symbolic links' "$dir/good.vtd" "$dir/loop.png"
[[ -L "$dir/loop.png" ]] || fail "the link named as the picture was replaced"
# An endless design or font file is refused after the bytes a whole file
# can hold, not read on.
expect 1 'zero is too large to be a design file' /dev/zero "$dir/zero.png"
expect 1 'zero is too large to be a font file' "$dir/good.vtd" "$dir/zero.png" --font /dev/zero --font-number 1
[[ ! -e "$dir/zero.png" ]] || fail "a picture was left for an endless file"
# One byte more than a design holds is too large too.
{ cat "$dir/good.vtd"; printf x; } >"$dir/long.vtd"
expect 1 'long.vtd is too large to be a design file' "$dir/long.vtd" "$dir/long.png"
expect 1 'cannot read .*: Is a directory' "$dir" "$dir/dir.png"
expect 0 '' --version
grep -q '^vitrano-render [0-9]' "$dir/out" || fail "--version printed '$(cat "$dir/out")'"
expect 0 '' --help
grep -q -- '--ansi' "$dir/out" || fail "--help does not mention --ansi"

for refused in short garbage font11 missing; do
    [[ ! -e "$dir/$refused.png" ]] || fail "a picture was left for the $refused file"
done
[[ $(head -c 8 "$dir/good.png" | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] ||
    fail "good.png is not a PNG"

# --ansi: 25 lines, each row's 80 'A's in yellow on blue, colours reset at its end.
expect 0 '' "$dir/good.vtd" --ansi
[[ $(wc -l <"$dir/out") -eq 25 ]] || fail "--ansi wrote $(wc -l <"$dir/out") lines, not 25"
line=$'\e[38;2;255;255;85;48;2;0;0;170m'$(printf 'A%.0s' {1..80})$'\e[0m'
[[ $(head -1 "$dir/out") == "$line" ]] || fail "--ansi row 1 is $(head -1 "$dir/out" | od -c | head -3)"

# Every code, the control codes and Escape among them, shows as a glyph:
# beside the colour sequences the text holds no control byte.
expect 0 '' "$dir/every.vtd" --ansi
controls=$(sed -e $'s/\e\\[[0-9;]*m//g' "$dir/out" | tr -d '\n' | LC_ALL=C tr -cd '\000-\037\177' | wc -c)
[[ $controls -eq 0 ]] || fail "--ansi let $controls control bytes through"
first=$(head -1 "$dir/out" | sed -e $'s/\e\\[[0-9;]*m//g' | head -c 7)
[[ $first == " ☺☻" ]] || fail "--ansi shows codes 0, 1, 2 as '$first'"

# Every option the help describes stands in one of its usage lines.
checks=$((checks + 1))
"$render" --help >"$dir/help"
usage=$(sed -n '/^Usage:/,/^[^ U]/p' "$dir/help")
for option in $(grep -o '^  --[a-z-]*' "$dir/help"); do
    [[ $option == --help || $option == --version ]] && continue
    grep -qE -- "(^|[[ ])$option([] ]|\$)" <<<"$usage" || fail "--help describes $option but no usage line shows it"
done

[[ $checks -eq 38 ]] || fail "ran $checks checks, not 38"
[[ $failures -eq 0 ]] && echo "all $checks checks passed"
exit $((failures > 0))
