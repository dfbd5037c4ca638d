#!/usr/bin/env bash
# The check before the build: each case is a list of system files and an
# install list, the exit status expected and a text the message must hold.
set -uo pipefail
check=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

font=/usr/share/consolefonts/Uni2-VGA14.psf.gz
owner=console-setup-linux
failures=0

# case NAME EXPECTED_STATUS EXPECTED_TEXT FILES_LINE PACKAGES...
case_() {
  local name=$1 want=$2 text=$3 line=$4
  shift 4
  printf '# fixture\n%s\n' "$line" >"$dir/files.txt"
  printf '%s\n' "# fixture" "$@" >"$dir/packages.txt"
  out=$("$check" "$dir/files.txt" "$dir/packages.txt" 2>&1)
  status=$?
  if [[ $status -ne $want ]] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL $name: status $status (wanted $want), output:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

case_ "a listed file of a listed package passes" 0 "" \
  "font $owner $font" cmake "$owner    # with a comment"
case_ "a file of a package missing from the install list fails, naming the line to add" 1 \
  "Add this line to $dir/packages.txt:
  $owner" \
  "font $owner $font" cmake console-data
case_ "the message names the file and the package dpkg finds" 1 \
  "$font (font) is read by the build, but its package $owner (dpkg -S) is not in the install list." \
  "font $owner $font" cmake
case_ "a file listed under the wrong package fails" 1 \
  "is listed as coming with console-data, but dpkg -S says it belongs to $owner" \
  "font console-data $font" console-data "$owner"
case_ "a file no package holds fails" 1 "belongs to no installed package" \
  "ghost console-data $dir/no-such-font.psf.gz" console-data

[[ $failures -eq 0 ]]
