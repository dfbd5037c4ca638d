#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing, then
# checks that every file the build reads from the system comes with one of
# them. Quiet when all is there; as another user than root it says what to run.
set -euo pipefail
here=$(dirname "$0")

mapfile -t packages < <(sed -e 's/#.*//' "$here/packages.txt" | awk 'NF {print $1}')

# One query for all: a package not installed prints nothing or another status.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
            awk '$2 == "install" && $3 == "ok" && $4 == "installed" {print $1}' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
# npm comes with some builds of node; Debian's own node needs Debian's npm
# (which the others conflict with, so it is not in the list).
command -v npm >/dev/null || missing+=(npm)

if [[ ${#missing[@]} -gt 0 ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Install them as root, then run make again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing the missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
  echo "Installed: ${missing[*]}"
fi

"$here/check-system-files.sh"

# The web page's browser tests drive the browser with puppeteer-core, at the
# version its lockfile pins, from the npm registry (no browser download:
# they use the system's).
tests_web="$here/../tests/frontends/web"
if [[ ! -d "$tests_web/node_modules/puppeteer-core" ]]; then
  echo "Installing the web page tests' node packages (npm ci)"
  (cd "$tests_web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
