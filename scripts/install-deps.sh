#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need,
# when any is missing. Run as root, or it says what to run.
set -euo pipefail

PACKAGES=(
  cmake make g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev
  console-setup-linux    # the console fonts the built-in font is made from
  libsdl2-dev            # the window backend
  libvterm-dev           # the shell's screen inside the window
  tmux                   # terminal end-to-end tests
  python3                # the terminal benchmark's pty logger
  xvfb xauth xdotool     # window end-to-end tests
  xterm                  # the terminal end-to-end test in a stock xterm
  imagemagick            # screenshots of the window
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Install them as root, then run make again:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
