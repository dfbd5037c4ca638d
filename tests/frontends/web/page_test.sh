#!/usr/bin/env bash
# Runs the page's browser test. Where emscripten is installed, make test
# builds the page, so a page missing there fails the test; elsewhere, and
# without the browser or the test's node packages, the test is skipped.
# Usage: page_test.sh PAGE_DIR WINDOW_SCREEN
set -euo pipefail
here=$(dirname "$0")
page=$1
for file in vitrano.html vitrano.js vitrano.wasm; do
  [[ -f "$page/$file" ]] && continue
  if command -v emcc >/dev/null; then
    echo "FAIL: the page is not built ($page/$file is missing): make test builds it, or make web"
    exit 1
  fi
  echo "skipped: emscripten is not installed, so the page is not built (scripts/install-deps.sh)"
  exit 77
done
for tool in node chromium; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done
[[ -d "$here/node_modules/puppeteer-core" ]] ||
  { echo "skipped: the test's node packages are not installed (scripts/install-deps.sh)"; exit 77; }
exec node "$here/page_test.mjs" "$@"
