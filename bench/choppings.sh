#!/usr/bin/env bash
# voral screen --choppings on a TED-form table of a million chains, against reading the
# same table with gzip, in one run on this machine (median of the rounds):
#   1. gzip -dc t.tsv.gz > /dev/null
#   2. voral screen --choppings t.tsv.gz --numbering sequential -j2 -q -o /dev/null
#      (wall and CPU seconds, peak RSS from /usr/bin/time)
#   3. voral.screen_chopping_many on the table's million chopping strings (with nres),
#      timed around the call alone, beside the command's figure of the same round.
# Usage: bench/choppings.sh [build-dir] [chains] [rounds]
#   (default build-bench, configured Release here; 1000000 chains; 3 rounds)
set -eu
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" voral_cli voral_python
chains=${2:-1000000}
rounds=${3:-3}
voral=$build/tools/voral/voral

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
table=$scratch/t.tsv.gz
/usr/bin/python3 "$root/bench/ted_table.py" "$chains" 1 | gzip -6 > "$table"
echo "table: $chains chains, $(du -m "$table" | cut -f1) MB gzipped, $(gzip -dc "$table" | wc -c | awk '{printf "%.0f", $1/1048576}') MB plain"

timed() {  # timed NAME COMMAND...: "NAME wall user sys rss_kb" on standard output
  local name=$1
  shift
  /usr/bin/time -f "$name %e %U %S %M" -o "$scratch/time" "$@"
  cat "$scratch/time"
}

for r in $(seq "$rounds"); do
  timed gzip sh -c "gzip -dc '$table' > /dev/null"
  timed voral "$voral" screen --choppings "$table" --numbering sequential -j2 -q -o /dev/null
  PYTHONPATH=$build/python/site /usr/bin/python3 - "$table" <<'PY'
import gzip, sys, time
import numpy as np
import voral
choppings, nres = [], []
with gzip.open(sys.argv[1], "rt") as f:
    for line in f:
        fields = line.split("\t")
        nres.append(int(fields[2]))
        choppings.append(fields[4])
nres = np.array(nres)
start_cpu, start = time.process_time(), time.perf_counter()
got = voral.screen_chopping_many(choppings, nres=nres, jobs=2)
wall, cpu = time.perf_counter() - start, time.process_time() - start_cpu
assert len(got["kesto"]) == len(choppings)
print(f"python {wall:.2f} {cpu:.2f} 0 0")
PY
done | tee "$scratch/rounds"

/usr/bin/python3 - "$scratch/rounds" "$chains" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
chains = int(sys.argv[2])
def med(name, k):
    return statistics.median(float(r[k]) for r in rows if r[0] == name)
gz, vo, py = med("gzip", 1), med("voral", 1), med("python", 1)
print(f"median wall: gzip -dc {gz:.2f} s, voral screen -j2 {vo:.2f} s ({vo / gz:.2f}x), "
      f"screen_chopping_many {py:.2f} s ({py / vo:.2f}x the command)")
print(f"median CPU: gzip {med('gzip', 2) + med('gzip', 3):.2f} s, voral {med('voral', 2) + med('voral', 3):.2f} s")
print(f"peak RSS: voral {max(float(r[4]) for r in rows if r[0] == 'voral') / 1024:.1f} MB")
per_chain = vo / chains
ted = 214e6
print(f"all of TED ({ted / 1e6:.0f} M chains) at this rate: {per_chain * ted / 60:.0f} min on one machine (-j2), "
      f"{per_chain * ted / 60 / 10:.1f} min with --shard K/10 on ten")
PY
