#!/usr/bin/env bash
# Start-up cost of a screen run: kesto and mirel on the four-chain 1r19 (1,199 DSSP
# residue lines) against a static C++ program that only returns 0, taking turns.
# Usage: bench/screens.sh [build-dir]   (default build-bench, configured Release here)
set -eu
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" kesto mirel

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf 'int main() { return 0; }\n' > "$scratch/trivial.cpp"
${CXX:-c++} -O2 -static -o "$scratch/trivial" "$scratch/trivial.cpp"

cd "$root/examples"
export VORALDIR=$PWD
"$build/screens/kesto" 1r19.domains > /dev/null  # fails here, not in the timed runs
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# 1,000 runs of each, the three taking turns (bench/turns.py); hyperfine is not on every
# machine this runs on.
echo "| program | median ms | min ms | median x | min x |"
echo "|---|---:|---:|---:|---:|"
/usr/bin/python3 "$root/bench/turns.py" 1000 "trivial=$scratch/trivial" "kesto=$build/screens/kesto 1r19.domains" \
  "mirel=$build/screens/mirel 1r19.domains" | awk '{ printf "| %s | %.2f | %.2f | %.2f | %.2f |\n", $1, $2, $3, $4, $5 }'
