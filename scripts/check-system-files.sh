#!/usr/bin/env bash
# Checks that every file the build reads from the system belongs to a package
# that the install list names, so a fresh machine gets it from make run or
# make test. Fails naming the file, the package that holds it and the line
# to add.
#   check-system-files.sh [FILES_LIST [PACKAGES_LIST]]
set -uo pipefail
here=$(dirname "$0")
files=${1:-$here/system-files.txt}
packages=${2:-$here/packages.txt}

listed=$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$packages" | awk 'NF {print $1}')
failures=0
while read -r name package path; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  owner=$(dpkg-query -S "$path" 2>/dev/null | awk -F': ' 'NR == 1 {print $1}' | sed 's/:.*//')
  if [[ -z "$owner" ]]; then
    echo "$path ($name) belongs to no installed package; it is listed as coming with $package." >&2
    echo "  Install $package, or mend the line of $name in $files." >&2
    failures=$((failures + 1))
    continue
  fi
  if [[ "$owner" != "$package" ]]; then
    echo "$path ($name) is listed as coming with $package, but dpkg -S says it belongs to $owner." >&2
    echo "  Mend the line of $name in $files." >&2
    failures=$((failures + 1))
  fi
  if ! grep -qxF "$owner" <<<"$listed"; then
    echo "$path ($name) is read by the build, but its package $owner (dpkg -S) is not in the install list." >&2
    echo "  Add this line to $packages:" >&2
    echo "  $owner" >&2
    failures=$((failures + 1))
  fi
done <"$files"
exit $((failures > 0))
