#!/usr/bin/env bash
# voral screen with many workers against two, in one run on this machine: 30,000 domain
# files with -j2, -j64 and -j1024, and 100,000 files with -j2 and -j1024. A worker too
# many costs a thread and its DSSP cache, not a wake-up for every finished row.
# Usage: bench/threads.sh [build-dir]   (default build-bench, configured Release here)
set -eu
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" voral_cli
voral=$build/tools/voral/voral

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
/usr/bin/python3 - "$root/examples" "$scratch" <<'PY'
import pathlib, sys
examples, scratch = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
texts = [p.read_text() for p in sorted(examples.glob("*.domains"))]
(scratch / "d").mkdir()
names = []
for i in range(100000):
    name = f"d/{i:06d}.domains"
    (scratch / name).write_text(texts[i % len(texts)])
    names.append(name)
(scratch / "list100k").write_text("\n".join(names) + "\n")
(scratch / "list30k").write_text("\n".join(names[:30000]) + "\n")
PY
cd "$scratch"
ln -s "$root/examples/dssp" dssp
ln -s "$root/examples/pdb" pdb
cp "$root/examples/dssp_files" .
export VORALDIR=$scratch
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
now() { date +%s.%N; }
run() {  # run LIST JOBS: seconds
  local t0; t0=$(now)
  "$voral" screen -q -j"$2" --files-from "$1" -o /dev/null || true
  echo "$(now) - $t0" | bc -l
}
"$voral" screen -q -j2 --files-from list30k -o /dev/null || true  # warm the page cache
echo "| inputs | -j2 s | -j64 s | -j1024 s | -j64 / -j2 | -j1024 / -j2 |"
echo "|---:|---:|---:|---:|---:|---:|"
for round in 1 2; do
  a=$(run list30k 2) b=$(run list30k 64) c=$(run list30k 1024)
  printf '| 30,000 | %.2f | %.2f | %.2f | %.2f | %.2f |\n' "$a" "$b" "$c" \
    "$(echo "$b / $a" | bc -l)" "$(echo "$c / $a" | bc -l)"
done
a=$(run list100k 2) c=$(run list100k 1024)
printf '| 100,000 | %.2f | | %.2f | | %.2f |\n' "$a" "$c" "$(echo "$c / $a" | bc -l)"
