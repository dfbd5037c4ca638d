#!/usr/bin/env bash
# Figures of the window backend under a private Xvfb: CPU time and wake-ups
# over 10 s of idling on the main screen and with a pull-down open, the time
# from a key event to the frame that shows it, and resident memory.
# Usage: bench/window_bench.sh [BUILD_DIR]   (default: build)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
vitrano=$build/vitrano
seconds=${IDLE_SECONDS:-10}
[[ -x $vitrano ]] || { echo "no $vitrano: build first" >&2; exit 1; }
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }; done

source "$(dirname "$0")/../tests/frontends/sdl/window_session.sh"
export SDL_AUDIODRIVER=dummy VITRANO_WINDOW_STATS=$work/stats.txt
start_xvfb
start_window "$vitrano"
xdotool mousemove --window "$wid" 1200 650
sleep 1
xdotool key Return   # the colour question: Color
sleep 1

# CPU nanoseconds and context switches of every thread of the program.
cpu_ns() { awk '{ s += $1 } END { print s }' /proc/"$app_pid"/task/*/schedstat; }
switches() {
  cat /proc/"$app_pid"/task/*/status |
    awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ { s += $2 } END { print s }'
}
measure() {
  local label=$1 c0 s0 c1 s1
  c0=$(cpu_ns); s0=$(switches)
  sleep "$seconds"
  c1=$(cpu_ns); s1=$(switches)
  awk -v l="$label" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t="$seconds" \
    'BEGIN { printf "%-28s CPU %.3f%% of one core, %.1f context switches/s\n", l, c / (t * 1e7), s / t }'
}

measure "idle, main screen:"
xdotool key alt f
sleep 1
measure "idle, File pull-down open:"
xdotool key Escape Escape
sleep 0.5

# Typed characters land on the design; each is a key event and a frame.
xdotool mousemove --window "$wid" 400 300
xdotool type --delay 60 'the quick brown fox jumps over the lazy dog 0123456789'
sleep 0.5
rss=$(awk '/^VmRSS/ { print $2 }' /proc/"$app_pid"/status)
hwm=$(awk '/^VmHWM/ { print $2 }' /proc/"$app_pid"/status)
kill -TERM "$app_pid"
wait "$app_pid" || true
app_pid=''
awk '/^refresh_ms/ { r = $2 } /^keys/ { k = $2 } /^key_latency_ms_max/ { m = $2 } /^key_latency_ms_mean/ { a = $2 }
     END { printf "key event to frame:          mean %.2f ms, worst %.2f ms over %d keys (display refresh %d ms)\n", a, m, k, r }' \
  "$work/stats.txt"
awk -v r="$rss" -v h="$hwm" 'BEGIN { printf "resident memory:             %.1f MiB (peak %.1f MiB)\n", r / 1024, h / 1024 }'
