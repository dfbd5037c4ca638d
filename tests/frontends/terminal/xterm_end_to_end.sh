#!/usr/bin/env bash
# The probe in a stock xterm under a private Xvfb: keys pressed with Alt
# must arrive as Alt chords, not as characters with the eighth bit set.
# Reads what the probe shows from its log; waits only by polling it.
#
#   xterm_end_to_end.sh PATH-TO-terminal_probe
set -u

program=$(readlink -f "$1")
for tool in xterm Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

work=$(mktemp -d)
log="$work/probe.log"
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Polls the log until a line holds the text, up to 20 s.
wait_for() {
    local i
    for ((i = 0; i < 400; i++)); do
        grep -qF -- "$1" "$log" 2>/dev/null && return 0
        sleep 0.05
    done
    fail "the probe never showed '$1'"
    sed 's/^/    | /' "$log" 2>/dev/null | tail -n 5
    return 1
}

# -noreset: a server that resets as its last client leaves turns away
# whoever connects meanwhile.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
pids+=($!)
deadline=$((SECONDS + 60))
while [[ ! -s $work/display ]] && ((SECONDS < deadline)); do sleep 0.05; done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(<"$work/display")"

# xterm as it comes: no resources of the user's, UTF-8.
# After the probe, two bytes of what Alt+F sends show the setting is back.
LC_ALL=C.UTF-8 TERMINAL_PROBE_LOG="$log" XENVIRONMENT=/dev/null \
    xterm -xrm 'XTerm*metaSendsEscape: false' -geometry 80x25 -e sh -c \
    '"$0"; echo ENDED >>"$1"; stty raw -echo; head -c 2 >"$2.part"; mv "$2.part" "$2"' \
    "$program" "$log" "$work/after" &
pids+=($!)
wait_for "Terminal probe"
window=
for ((i = 0; i < 400; i++)); do
    window=$(xdotool search --pid "${pids[1]}" 2>/dev/null | head -n 1)
    [[ -n $window ]] && break
    sleep 0.05
done
[[ -n $window ]] || { fail "no xterm window"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null

xdotool key --window "$window" alt+f
xdotool type --window "$window" k
wait_for "Text: "
grep -qF "Alt chord: F" "$log" || fail "Alt+F did not arrive as an Alt chord"
grep -qF "Text: k" "$log" || fail "Alt+F typed a character"
xdotool key --window "$window" Escape
wait_for "ENDED"
xdotool key --window "$window" alt+f
for ((i = 0; i < 400; i++)); do [[ -e $work/after ]] && break; sleep 0.05; done
[[ $(od -An -tx1 "$work/after" 2>/dev/null | tr -d ' ') == c3a6 ]] ||
    fail "xterm's own Meta setting was not given back"

[[ $failures -eq 0 ]] && echo "all xterm checks passed"
exit $((failures > 0))
