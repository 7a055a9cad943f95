#!/usr/bin/env bash
# Start-up cost of a screen run: kesto and mirel on the four-chain 1r19 (1,199 DSSP
# residue lines) against a static C++ program that only returns 0, in one hyperfine run.
# Usage: bench/screens.sh [build-dir]   (default build-bench, configured Release here)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORAL_TESTS=OFF > /dev/null
cmake --build "$build" -j2 --target kesto mirel > /dev/null
build=$(cd "$build" && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf 'int main() { return 0; }\n' > "$scratch/trivial.cpp"
${CXX:-c++} -O2 -static -o "$scratch/trivial" "$scratch/trivial.cpp"

cd "$root/examples"
export VORALDIR=$PWD
"$build/screens/kesto" 1r19.domains > /dev/null  # fails here, not inside hyperfine
hyperfine -N --warmup 50 --runs 1000 --export-markdown "$scratch/result.md" \
  -n trivial "$scratch/trivial" \
  -n kesto "$build/screens/kesto 1r19.domains" \
  -n mirel "$build/screens/mirel 1r19.domains"
cat "$scratch/result.md"
