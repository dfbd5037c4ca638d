#!/usr/bin/env bash
# The program's command line: each case is the arguments, the exit status
# expected, the stream the program writes to and a text that must start it.
# Usage: command_line_test.sh VITRANO
set -uo pipefail
vitrano=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# case_ NAME STATUS STREAM TEXT ARGS...: STREAM is out or err; the other stays empty.
case_() {
  local name=$1 want=$2 stream=$3 text=$4
  shift 4
  status=0
  # No terminal to fall back on: setsid leaves the program without one.
  timeout 20 setsid -w "$vitrano" "$@" </dev/null >"$dir/out" 2>"$dir/err" || status=$?
  local other=err
  [[ $stream == err ]] && other=out
  if [[ $status -ne $want ]] || [[ $(head -c ${#text} "$dir/$stream") != "$text" ]] ||
     [[ -s $dir/$other ]]; then
    echo "FAIL $name: status $status (wanted $want), output:"
    sed 's/^/    out| /' "$dir/out"
    sed 's/^/    err| /' "$dir/err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

case_ "--help shows the usage" 0 out "Usage: vitrano [--window | --terminal]" --help
case_ "-h shows the usage" 0 out "Usage: vitrano [--window | --terminal]" -h
case_ "--version shows the version" 0 out "vitrano 2." --version
case_ "an unknown option is refused" 2 err "vitrano: unknown option '--bogus'
Try 'vitrano --help'." --bogus
case_ "an unknown option after a known one is refused" 2 err "vitrano: unknown option 'x'" --terminal x
case_ "--join without its address says so" 2 err "vitrano: an address is needed after '--join'
Try 'vitrano --help'." --join
case_ "--name without a name says so" 2 err "vitrano: a name is needed after '--name'" --terminal --name
# --window without a window to open says why, and never falls back on the
# terminal (the terminal's reason would follow the window's).
SDL_VIDEODRIVER=no-such-driver case_ "--window without a window says why" 1 err "vitrano: " --window
grep -q terminal "$dir/err" && { echo "FAIL --window fell back on the terminal:"; cat "$dir/err"; failures=$((failures + 1)); }

[[ $failures -eq 0 ]] && echo "PASS"
exit $((failures > 0))
