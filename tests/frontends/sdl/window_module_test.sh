#!/usr/bin/env bash
# The window module as the program loads it: the program itself needs no
# SDL, finds its module beside it and binds it to its own machine, and says
# clearly why when the module is missing or broken, falling back to the
# terminal when no window was asked for.
# Usage: window_module_test.sh VITRANO
set -u

vitrano=$(readlink -f "$1")
work=$(mktemp -d)
socket="vitrano-module-$$-$RANDOM"
t() { tmux -u -L "$socket" "$@"; }
cleanup() { command -v tmux >/dev/null && t kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME PROGRAM ARGS...: runs it with no terminal, its status in $status
# and what it said in $work/NAME.err.
run() {
  local name=$1; shift
  status=0
  "$@" </dev/null >"$work/$name.out" 2>"$work/$name.err" || status=$?
}
expect_said() {  # NAME TEXT
  grep -qF -- "$2" "$work/$1.err" || { fail "$1: no '$2' in:"; sed 's/^/    | /' "$work/$1.err"; }
}

# The program links neither SDL nor libvterm; only its module does.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
needed "$vitrano" | grep -qiE 'sdl|vterm' && fail "the program links $(needed "$vitrano" | grep -iE 'sdl|vterm' | tr '\n' ' ')"
needed "$(dirname "$vitrano")/vitrano-window.so" | grep -q SDL2 || fail "the module does not link SDL2"

# The module beside the program loads with every symbol bound to the
# program's own: what stops it is the display, named by the window itself.
run bound env SDL_VIDEODRIVER=no-such-driver "$vitrano" --window
[[ $status -eq 1 ]] || fail "bound: status $status, not 1"
expect_said bound "cannot open a window: "
grep -qF "could not be loaded" "$work/bound.err" && fail "bound: the module was not loaded: $(cat "$work/bound.err")"

# One unwinder for the program and its module, and each C++ runtime whole:
# the program's own copy (when it links one in) stays its own, so neither
# the module nor the shared runtime it brings takes a part of it in place
# of its own (its exceptions, allocation, type information, streams and
# locales; the templates both sides instantiate are alike, and either's
# serves). Every symbol is bound at the start, as the loader tells it.
LD_BIND_NOW=1 LD_DEBUG=bindings LD_DEBUG_OUTPUT="$work/bindings" \
  SDL_VIDEODRIVER=no-such-driver "$vitrano" --window </dev/null >/dev/null 2>&1
cat "$work"/bindings.* >"$work/bindings" 2>/dev/null
# binding file FROM [0] to TO [0]: normal symbol `NAME' -> FROM TO NAME
sed -n "s/^.*binding file \([^ ]*\) \[[0-9]*\] to \([^ ]*\) \[[0-9]*\]: normal symbol \`\([^']*\)'.*/\1 \2 \3/p" \
  "$work/bindings" >"$work/bound-symbols"
grep -q "vitrano-window.so " "$work/bound-symbols" || fail "the loader told nothing of the module's symbols"
runtime='^(__cxa_|__gxx_|_Unwind_|_Zn[wa]|_Zd[la]|_ZTVN10__cxxabiv1|_ZT[IV]S|_ZNK?St9exception|_ZSt[0-9]+__throw_|_ZSt9terminate|_ZNSt6locale|_ZNSt8ios_base|_ZSt4c(out|err))'
placement='^(_Zn[wa]mPv|_Zd[la]PvS_)$'  # inline in the headers: any build may emit them
awk -v program="$vitrano" -v runtime="$runtime" -v placement="$placement" \
  '$2 == program && $1 != program && $3 ~ runtime && $3 !~ placement' \
  "$work/bound-symbols" >"$work/runtime-from-program"
[[ -s $work/runtime-from-program ]] &&
  fail "the C++ runtime is taken from the program: $(head -n 5 "$work/runtime-from-program" | tr '\n' ';')"
awk '$1 ~ /\/vitrano(-window\.so)?$/ && $3 == "_Unwind_Resume" {print $1, $2}' "$work/bound-symbols" \
  >"$work/unwinders"
grep -q "^$vitrano .*libgcc_s" "$work/unwinders" ||
  fail "the program unwinds with a copy of its own, not the shared unwinder its module uses"
grep -qv "libgcc_s" "$work/unwinders" && fail "an unwinder other than the shared one: $(cat "$work/unwinders")"

# A display that nobody serves: the window would open on a driver that
# shows nothing; the program says it has no window instead.
for n in $(seq 200 300); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break; done
unserved=":$n"
run unserved timeout 20 env -u SDL_VIDEODRIVER DISPLAY="$unserved" WAYLAND_DISPLAY= "$vitrano" --window
[[ $status -eq 1 ]] || fail "unserved: status $status, not 1"
expect_said unserved "cannot open a window: "

# A program without its module, and with a file that is no module (the
# display driver named stops a window that opens without the module).
mkdir "$work/alone" "$work/broken"
cp "$vitrano" "$work/alone/vitrano"
cp "$vitrano" "$work/broken/vitrano"
echo "not a shared object" >"$work/broken/vitrano-window.so"
for case in alone broken; do
  run "$case" env SDL_VIDEODRIVER=no-such-driver "$work/$case/vitrano" --window
  [[ $status -eq 1 ]] || fail "$case: status $status, not 1"
  expect_said "$case" "vitrano: the window backend (vitrano-window.so) could not be loaded: $work/$case/vitrano-window.so: "
done
expect_said alone "No such file"

# Without --window and with a display, a program without its module runs
# in the terminal instead.
if command -v tmux >/dev/null; then
  t -f /dev/null new-session -d -x 80 -y 25 -c "$work" "env DISPLAY=:0 WAYLAND_DISPLAY= $work/alone/vitrano 2>$work/fallback.err" || fail "no tmux session"
  shown=''
  for _ in $(seq 400); do
    t capture-pane -p 2>/dev/null | grep -qF "Monochrome" && { shown=1; break; }
    sleep 0.05
  done
  [[ -n $shown ]] || { fail "the terminal was not used without the module"; t capture-pane -p | sed 's/^/    | /'; }
  # ... and so does the whole program when its display does not answer.
  t new-session -d -s unserved -x 80 -y 25 -c "$work" "env -u SDL_VIDEODRIVER DISPLAY=$unserved WAYLAND_DISPLAY= $vitrano 2>$work/unserved-fallback.err" || fail "no tmux session"
  shown=''
  for _ in $(seq 400); do
    t capture-pane -p -t unserved 2>/dev/null | grep -qF "Monochrome" && { shown=1; break; }
    sleep 0.05
  done
  [[ -n $shown ]] || { fail "the terminal was not used when the display does not answer"; t capture-pane -p -t unserved | sed 's/^/    | /'; }
else
  echo "tmux is not installed: the fallback to the terminal is not checked"
fi

# A sanitizer build's report, from any of the runs, is a failure too: the
# programs in the terminal end first (the leak check runs as they end).
if command -v tmux >/dev/null; then
  t kill-server 2>/dev/null
  for _ in $(seq 200); do pgrep -f "$work/alone/vitrano|DISPLAY=$unserved" >/dev/null || break; sleep 0.05; done
fi
for err in "$work"/*.err; do
  grep -q "Sanitizer" "$err" && { fail "$(basename "$err" .err): a sanitizer report:"; sed 's/^/    | /' "$err"; }
done

[[ $failures -eq 0 ]] && echo "PASS"
exit $((failures > 0))
