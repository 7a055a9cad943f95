#!/usr/bin/env bash
# The layering of libvoral's folders: every voral symbol a folder's objects use is defined
# in that folder or in one before it. Arguments: "@<folder>" followed by its objects, for
# each folder, lowest first.
set -euo pipefail
defined=$(mktemp)
trap 'rm -f "$defined"' EXIT
status=0
folder=""
objects=()

check() {
  [ -n "$folder" ] || return 0
  nm --defined-only "${objects[@]}" | awk 'NF == 3 { print $3 }' >> "$defined"
  sort -u -o "$defined" "$defined"
  local missing
  # A folder that uses nothing of the others' (grep finds no line) is layered too.
  missing=$(nm --undefined-only "${objects[@]}" | awk '{ print $NF }' | { grep '5voral' || true; } |
            sort -u | comm -23 - "$defined")
  if [ -n "$missing" ]; then
    echo "$folder uses what no folder before it defines:"
    c++filt <<< "$missing" | sed 's/^/  /'
    status=1
  fi
}

for arg in "$@"; do
  if [[ $arg == @* ]]; then
    check
    folder=${arg#@}
    objects=()
  else
    objects+=("$arg")
  fi
done
check
exit $status
