#!/usr/bin/env bash
# Benchmark of the terminal backend running the designer.
#
#   bench/terminal_bench.sh [PATH-TO-vitrano] [SECONDS]
#
# In a private tmux server at 80x25: CPU time and wake-ups (context
# switches) of the idle program over SECONDS (default 10) on the main
# screen, with a pull-down open and with a dialog open, and the resident
# memory at idle. On a pty of its own (terminal_bench_pty.py): bytes written
# for the first frame, one typed character, a menu highlight move, opening
# and closing a pull-down; start to first frame; the answer to Escape
# (bytes, write calls, time), as a lone byte and as the kitty protocol sends it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "${1:-$here/../build/vitrano}")
seconds=${2:-10}
[[ -x $program ]] || { echo "no program at $program (build it first)" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 1; }

work=$(mktemp -d)
socket="vitrano-bench-$$"
t() { tmux -u -L "$socket" "$@"; }
cleanup() { t kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

wait_for() {  # polls the pane for a text, up to 20 s
    for ((i = 0; i < 400; i++)); do
        t capture-pane -p | grep -qF -- "$1" && return 0
        sleep 0.05
    done
    echo "the screen never showed '$1'" >&2
    exit 1
}
wait_gone() {
    for ((i = 0; i < 400; i++)); do
        t capture-pane -p | grep -qF -- "$1" || return 0
        sleep 0.05
    done
    echo "the screen kept showing '$1'" >&2
    exit 1
}

t -f /dev/null new-session -d -x 80 -y 25 -c "$work" "exec $program --terminal"
t set -s escape-time 0
pid=$(t display -p '#{pane_pid}')

cpu_ns() {  # time on the CPU so far, in nanoseconds
    if [[ -r /proc/$pid/schedstat ]]; then
        read -r ns _ < "/proc/$pid/schedstat"
        echo "$ns"
    else
        local ticks
        ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
        echo $((ticks * 1000000000 / $(getconf CLK_TCK)))
    fi
}
switches() {
    awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ {n += $2} END {print n}' "/proc/$pid/status"
}
rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }

idle() {  # label
    sleep 1  # let the last frame go out before counting
    local c0 s0 c1 s1
    c0=$(cpu_ns); s0=$(switches)
    sleep "$seconds"
    c1=$(cpu_ns); s1=$(switches)
    awk -v label="$1" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v d="$seconds" \
        'BEGIN {printf "idle, %s\t%.4f %% of a core, %.2f wake-ups/s\n", label, c / (d * 1e7), s / d}'
}

wait_for "Monochrome"
t send-keys Enter
wait_gone "Monochrome"
idle "main screen"
printf 'resident memory at idle\t%.2f MiB\n' "$(awk -v k="$(rss_kib)" 'BEGIN {print k / 1024}')"

t send-keys M-f
wait_for "Exit Vitrano"
idle "pull-down open"

t send-keys a  # File, Save As...: a dialog
wait_for "Save as:"
idle "dialog open"

python3 "$here/terminal_bench_pty.py" "$program"
python3 "$here/terminal_bench_pty.py" "$program" truecolor
