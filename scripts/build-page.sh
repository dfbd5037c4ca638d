#!/usr/bin/env bash
# Builds the designer's web page into NATIVE_BUILD_DIR/web with Debian's
# emscripten, in NATIVE_BUILD_DIR-web.
#   scripts/build-page.sh [NATIVE_BUILD_DIR]   (default: build)
# The page takes the native build's generated font source and font file, so
# that build comes first (make web sees to it).
set -euo pipefail
native=$(realpath -m "${1:-build}")
cd "$(dirname "$0")/.."
for tool in emcmake emcc; do
  command -v "$tool" >/dev/null || { echo "The page needs $tool: install emscripten (make deps)." >&2; exit 1; }
done
# Emscripten's JavaScript optimiser needs acorn. Debian's node finds
# Debian's acorn by itself; any other node is shown the folder.
acorn=$(awk '$1 == "javascript_acorn" {print $3}' scripts/system-files.txt)
export NODE_PATH="$(dirname "$acorn")${NODE_PATH:+:$NODE_PATH}"
# (emcmake says on the error stream what it runs; only errors are shown.)
emcmake cmake -S . -B "$native-web" -DCMAKE_BUILD_TYPE=Release -DVITRANO_NATIVE_BUILD_DIR="$native" \
  2> >(grep -v "^configure: " >&2) >/dev/null
cmake --build "$native-web" -j "${JOBS:-$(nproc)}"
