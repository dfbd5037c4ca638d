#!/bin/sh
# run_fuzz.sh TARGET SEEDS OPTION...: fuzzes from the committed seeds, keeping
# the new inputs it makes in a scratch folder (the seeds stay as they are)
# and what it finds in fuzz-findings/ beside the target, named by the target.
# With -runs=N the run is the same every time (the seed is fixed).
set -eu
target=$1 seeds=$2
shift 2
findings=$(dirname "$target")/fuzz-findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$target" -seed=1 -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$findings/$(basename "$target")-" "$@" "$work" "$seeds"
