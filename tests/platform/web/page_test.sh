#!/usr/bin/env bash
# Runs the page's browser test when the page is built (make web; make test
# builds it) and the browser and the test's node packages are installed.
# Usage: page_test.sh PAGE_DIR WINDOW_SCREEN
set -euo pipefail
here=$(dirname "$0")
page=$1
for tool in node chromium; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done
[[ -d "$here/node_modules/puppeteer-core" ]] ||
  { echo "skipped: the test's node packages are not installed (scripts/install-deps.sh)"; exit 77; }
for file in vitrano.html vitrano.js vitrano.wasm; do
  [[ -f "$page/$file" ]] || { echo "skipped: the page is not built ($page/$file is missing: make web)"; exit 77; }
done
exec node "$here/page_test.mjs" "$@"
