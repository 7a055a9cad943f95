#!/usr/bin/env bash
# kesto and mirel on one domain file of many domains (the costs that grew with the
# square of the number of domains): files of 25,000, 50,000 and 100,000 domains in one
# hyperfine run, so that the growth shows in ratios measured together.
# Usage: bench/many_domains.sh [build-dir] [largest]   (default build-bench, configured
# Release here; largest 100000, the others a quarter and a half of it)
#
# The file is made from the real 1r19 DSSP file of tests/data (1,199 residue-table
# lines): every domain has two one-residue segments two positions apart, at an even
# position, so each is discontinuous and its gap starts at an odd position where no
# run of any domain starts. No domain is then a small insertion and every gap is
# searched for in vain: the worst case of the insertion search. Identifiers are all
# different (the duplicate check compares them all); every boundary is matched.
set -eu
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" kesto mirel
largest=${2:-100000}
sizes="$((largest / 4)),$((largest / 2)),$largest"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/dssp"
cp "$root/tests/data/1r19.dssp" "$scratch/dssp/1r19.dssp"
echo "$scratch/dssp _ .dssp" > "$scratch/dssp_files"
/usr/bin/python3 - "$scratch/dssp/1r19.dssp" "$scratch" ${sizes//,/ } <<'PY'
import sys
path, out, counts = sys.argv[1], sys.argv[2], [int(c) for c in sys.argv[3:]]
lines = open(path).read().splitlines()
table = lines[next(i for i, l in enumerate(lines) if l[2:3] == "#") + 1:]
def residue(l):  # (number, chain, insertion) or None on a break line
    return None if l[13] == "!" else (int(l[5:10]), l[11], l[10])
res = [residue(l) for l in table]
# even positions p with residues at p, p+1 and p+2: none of them starts a gap's run
starts = [p for p in range(0, len(res) - 2, 2) if all(res[p + i] for i in range(3))]
def show(r): return f"{r[1]} {r[0]} {r[2] if r[2] != ' ' else '_'}"
for count in counts:
    with open(f"{out}/{count}.domains", "w") as f:
        for i in range(count):
            p = starts[i % len(starts)]
            a, b = res[p], res[p + 2]
            print(f"{path} 1r19-{i} {{ {show(a)} to {show(a)} {show(b)} to {show(b)} }}", file=f)
PY
export VORALDIR=$scratch
for screen in kesto mirel; do  # fail here, not inside hyperfine
  "$build/screens/$screen" "$scratch/$largest.domains" > "$scratch/$screen.out"
  echo "$screen: $largest domains, verdict '$(cat "$scratch/$screen.out")'"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
cd "$scratch"
hyperfine -N --warmup 1 --runs 10 -L n "$sizes" --export-markdown "$scratch/result.md" \
  "$build/screens/kesto {n}.domains" "$build/screens/mirel {n}.domains"
sed "s|$build/screens/||" "$scratch/result.md"
