#!/usr/bin/env bash
# voral screen against the screens it stands for, in one run on this machine:
#   1. 10,000 domain files over the example proteins: voral screen -j2 against a shell
#      loop that runs kesto and mirel once per file (the way collections were screened);
#   2. peak memory of voral screen -j2 over 100,000 files (/usr/bin/time -v);
#   3. one file: voral screen against kesto (three rounds, the commands taking turns).
# Usage: bench/voral_screen.sh [build-dir]   (default build-bench, configured Release here)
set -eu
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" kesto mirel voral_cli
kesto=$build/screens/kesto mirel=$build/screens/mirel voral=$build/tools/voral/voral

# A VORALDIR of many domain files: copies of the example files, cycled, beside links to
# the example DSSP and PDB folders.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
make_files() {  # make_files COUNT LIST
  /usr/bin/python3 - "$root/examples" "$scratch" "$1" "$2" <<'PY'
import pathlib, sys
examples, scratch, count, listing = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
texts = [p.read_text() for p in sorted(examples.glob("*.domains"))]
folder = scratch / f"d{count}"
folder.mkdir()
names = []
for i in range(count):
    name = f"d{count}/{i:06d}.domains"
    (scratch / name).write_text(texts[i % len(texts)])
    names.append(name)
(scratch / listing).write_text("\n".join(names) + "\n")
PY
}
ln -s "$root/examples/dssp" "$scratch/dssp"
ln -s "$root/examples/pdb" "$scratch/pdb"
cp "$root/examples/dssp_files" "$scratch/dssp_files"
cd "$scratch"
export VORALDIR=$scratch
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

now() { date +%s.%N; }
make_files 10000 list10k
t0=$(now)
while read -r f; do "$kesto" "$f" > /dev/null; "$mirel" "$f" > /dev/null; done < list10k
t1=$(now)
"$voral" screen -q -j2 --files-from list10k -o voral10k.tsv || true
t2=$(now)
loop=$(echo "$t1 - $t0" | bc -l) batch=$(echo "$t2 - $t1" | bc -l)
printf '10,000 files: kesto+mirel loop %.2f s, voral screen -j2 %.3f s, ratio %.1fx\n' \
  "$loop" "$batch" "$(echo "$loop / $batch" | bc -l)"
grep -c $'\tERROR\t' voral10k.tsv > /dev/null && echo "warning: ERROR rows in the 10,000-file run"

make_files 100000 list100k
/usr/bin/time -v "$voral" screen -q -j2 --files-from list100k -o voral100k.tsv 2> time100k.txt || true
printf '100,000 files: peak RSS %s kB, %s s elapsed, %s rows\n' \
  "$(awk -F': ' '/Maximum resident/ {print $2}' time100k.txt)" \
  "$(awk -F': ' '/Elapsed/ {print $2}' time100k.txt)" "$(($(wc -l < voral100k.tsv) - 1))"

cd "$root/examples"
# Three rounds of 300 runs of each command, the commands taking turns run by run: on a
# shared machine the load moves, and turns give each command the same share of it. Each
# run is spawned from Python and timed to its end (the first 10 of each dropped); the
# spawning costs every command alike.
echo "| one file (1r19.domains), round | kesto median ms (min) | voral screen median ms (min) | x kesto | --kesto x kesto |"
echo "|---|---:|---:|---:|---:|"
for round in 1 2 3; do
  /usr/bin/python3 - "$round" "$kesto 1r19.domains" "$voral screen -q 1r19.domains" \
    "$voral screen -q --kesto 1r19.domains" <<'PY'
import os, statistics, sys, time
commands = [c.split() for c in sys.argv[2:]]
times = [[] for _ in commands]
devnull = os.open(os.devnull, os.O_WRONLY)
for run in range(310):
    for i, c in enumerate(commands):
        start = time.perf_counter()
        pid = os.posix_spawn(c[0], c, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)])
        os.waitpid(pid, 0)
        if run >= 10:
            times[i].append(time.perf_counter() - start)
med = [statistics.median(t) for t in times]
low = [min(t) for t in times]
print(f"| {sys.argv[1]} | {1000 * med[0]:.2f} ({1000 * low[0]:.2f}) | {1000 * med[1]:.2f} ({1000 * low[1]:.2f}) | "
      f"{med[1] / med[0]:.2f} | {med[2] / med[0]:.2f} |")
PY
done
