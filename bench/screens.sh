#!/usr/bin/env bash
# Start-up cost of a screen run: kesto and mirel on the four-chain 1r19 (1,199 DSSP
# residue lines) against a static C++ program that only returns 0, in one hyperfine run.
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
"$build/screens/kesto" 1r19.domains > /dev/null  # fails here, not inside hyperfine
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine -N --warmup 50 --runs 1000 --export-json "$scratch/result.json" \
  -n trivial "$scratch/trivial" \
  -n kesto "$build/screens/kesto 1r19.domains" \
  -n mirel "$build/screens/mirel 1r19.domains"
# Medians and minimums as well as hyperfine's means: on a shared machine the means
# carry the other processes' load.
/usr/bin/python3 - "$scratch/result.json" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
base = results[0]
def fig(r, f): return 1000 * f(r["times"])
print("| program | mean ms | median ms | min ms | mean x | median x | min x |")
print("|---|---:|---:|---:|---:|---:|---:|")
for r in results:
    row = [fig(r, statistics.mean), fig(r, statistics.median), fig(r, min)]
    ref = [fig(base, statistics.mean), fig(base, statistics.median), fig(base, min)]
    print(f"| {r['command']} | " + " | ".join(f"{v:.2f}" for v in row) + " | "
          + " | ".join(f"{v / b:.2f}" for v, b in zip(row, ref)) + " |")
PY
