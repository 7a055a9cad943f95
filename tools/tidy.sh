#!/usr/bin/env bash
# clang-tidy over the modern folders with the checks of .clang-tidy (functions short and
# simple enough to read at a glance), as CI runs it:
#   bash tools/tidy.sh [BUILD]    BUILD: the folder configured for it (default build-tidy)
# The functions tools/tidy_known.txt lists exceed the limits today: any other that does
# fails the run, and so does a listed one that no longer does (take it off the list).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tidy}
known=tools/tidy_known.txt

# Configured for clang, whose compile lines clang-tidy reads: under clang the files that
# include gemmi are C++17. Configuring is all it needs; nothing is built.
CXX=clang++ cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DVORAL_TESTS=OFF > /dev/null
log=$build/tidy.log
status=0
run-clang-tidy-14 -p "$build" -j "$(nproc)" -quiet \
  "^$PWD/(libs/(formats|batch|measures|pictures)|tools/voral|python/src)/" 2>&1 |
  sed 's/\x1b\[[0-9;]*m//g' > "$log" || status=$?

# Each function over a limit as "FILE NAME".
found=$(sed -n "s|^$PWD/\([^:]*\):[0-9]*:[0-9]*: error: function '\([^']*\)'.*|\1 \2|p" "$log" | sort -u)
if [ "$status" != 0 ] && [ -z "$found" ]; then
  echo "tidy: run-clang-tidy-14 ended with status $status:"
  sed 's/^/  /' "$log"
  exit 1
fi
listed=$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' "$known" | sort -u)
new=$(comm -23 <(echo "$found") <(echo "$listed") | sed '/^$/d')
gone=$(comm -13 <(echo "$found") <(echo "$listed") | sed '/^$/d')
# Anything else clang-tidy says (a file it cannot compile) fails the run too.
other=$(grep -E '(error|warning): ' "$log" | grep -v "error: function '" || true)

failed=0
if [ -n "$new" ]; then
  echo "tidy: functions over the limits of .clang-tidy (split them):"
  while read -r file name; do
    grep -F "$PWD/$file:" "$log" | grep -F "function '$name'" | sed "s|^$PWD/|  |"
  done <<< "$new"
  failed=1
fi
if [ -n "$gone" ]; then
  echo "tidy: within the limits now, to take off $known:"
  echo "$gone" | sed 's/^/  /'
  failed=1
fi
if [ -n "$other" ]; then
  echo "tidy: clang-tidy reported:"
  echo "$other" | sed 's/^/  /'
  failed=1
fi
exit "$failed"
