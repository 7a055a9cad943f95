#!/usr/bin/env bash
# tools/tidy.sh against stand-ins for cmake and run-clang-tidy-14 put first on PATH, in a
# copy of the script with a list of its own: which reports pass, which fail and what they
# name. clang-tidy itself is not run.
# usage: tidy_check.sh <tools/tidy.sh>
set -uo pipefail
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tools" "$tree/bin"
cp "$1" "$tree/tools/tidy.sh"
printf '# FILE FUNCTION\nlibs/batch/a.cpp long_one\n\nlibs/formats/b.cpp other  # being split\n' > "$tree/tools/tidy_known.txt"
printf '#!/bin/sh\nmkdir -p build-tidy\n' > "$tree/bin/cmake"
# Prints $tree/report with @ROOT@ as the tree, in clang-tidy's colours; ends with $tree/status.
cat > "$tree/bin/run-clang-tidy-14" <<'EOS'
#!/usr/bin/env bash
sed -e "s|@ROOT@|$PWD|g" -e $'s/error: /\x1b[0;1;31merror: \x1b[0m/' "$PWD/report"
exit "$(cat "$PWD/status")"
EOS
chmod +x "$tree/bin/"*
failures=0

over() {  # FILE FUNCTION: clang-tidy's line for a function over a limit
  echo "@ROOT@/$1:10:6: error: function '$2' exceeds recommended size/complexity thresholds [readability-function-size,-warnings-as-errors]"
}

# check NAME STATUS WANTED-STATUS WANTED-OUTPUT (grep -E; '' for none) REPORT-LINE...
check() {
  local name=$1 given=$2 wanted=$3 pattern=$4 out status
  shift 4
  printf '%s\n' "$@" | sed '/^$/d' > "$tree/report"
  echo "$given" > "$tree/status"
  out=$(cd "$tree" && PATH="$tree/bin:$PATH" bash tools/tidy.sh 2>&1)
  status=$?
  if [ "$status" != "$wanted" ] || { [ -n "$pattern" ] && ! grep -qE "$pattern" <<< "$out"; } ||
     { [ -z "$pattern" ] && [ -n "$out" ]; }; then
    echo "FAIL $name: status $status, wanted $wanted; output:"
    echo "$out" | sed 's/^/  /'
    failures=$((failures + 1))
  fi
}

a=$(over libs/batch/a.cpp long_one)
b=$(over libs/formats/b.cpp other)
check "only the listed functions" 1 0 '' "$a" "$b" "2 warnings generated."
check "a function not listed" 1 1 "^  python/src/c.cpp:10:6: error: function 'new_one'" \
  "$a" "$b" "$(over python/src/c.cpp new_one)"
check "a listed name, another function" 1 1 "function 'other_one'" "$a" "$(over libs/formats/b.cpp other_one)"
check "a listed function split" 1 1 "^  libs/formats/b.cpp other$" "$a"
check "a file that does not compile" 1 1 "^  /usr/include.*incomplete type" "$a" "$b" \
  "/usr/include/c++/12/bits/stl_vector.h:367:35: error: arithmetic on a pointer to an incomplete type [clang-diagnostic-error]"
check "clang-tidy failing with nothing said" 3 1 "status 3" ''

[ "$failures" = 0 ] && echo "tidy.sh: all cases pass"
exit "$((failures > 0))"
