#!/usr/bin/env bash
# voral measure over many AlphaFold models against gemmi alone reading the same files, in
# one run on this machine:
#   1. bench/measure_files.py copies the models of tests/data/measures that have domains
#      to FILES files, as PDB and as mmCIF, with a TED table naming them (two domains a
#      file on average), in a scratch folder removed at the end;
#   2. each round, interleaved: bench_read_structures (gemmi reading each file, as the
#      measures' reader calls it, -j2) and `voral measure --choppings T --structures DIR
#      -j2 -q -o /dev/null`, for the PDB and the mmCIF files (wall and CPU seconds, peak
#      RSS from /usr/bin/time), and voral.measure on the PDB files timed around the call
#      (voral.measure_domains on the table's choppings and files, where the module has no
#      voral.measure);
#   3. the -j curve of both over the PDB files, on every core and on two (taskset -c 0,1);
#   4. the measures per domain against bench/measures_numpy.py (bench_measure_domains and
#      the NumPy version in turn, each model read for each of its domains);
#   5. that the command's rows hold the published values of every copy;
#   6. the instructions each runs over 1,000 of the files as PDB at -j1 (perf stat's count
#      where the machine has the counter, else callgrind's), which do not move with the
#      load as the times do.
# Usage: bench/voral_measure.sh [build-dir] [files] [rounds]
#   (default build-bench, configured Release here; 10000 files; 3 rounds)
set -eu
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" voral_cli voral_python bench_read_structures bench_measure_domains
files=${2:-10000}
rounds=${3:-3}
voral=$build/tools/voral/voral
floor=$build/bench/bench_read_structures
data=$root/tests/data/measures
cores=$(nproc)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
/usr/bin/python3 "$root/bench/measure_files.py" "$data/final_results.subset.tsv" "$data/models" "$scratch" "$files"
table=$scratch/table.tsv
domains=$(($(wc -l < "$table") - 1))
cat "$scratch"/pdb/* "$scratch"/cif/* > /dev/null  # into the page cache
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); $cores cores"

timed() {  # timed NAME COMMAND...: "NAME wall user sys rss_kb" on standard output
  local name=$1
  shift
  /usr/bin/time -f "$name %e %U %S %M" -o "$scratch/time" "$@" > /dev/null
  cat "$scratch/time"
}

measure=("$voral" measure --choppings "$table" -q -o /dev/null --structures)  # then DIR -jN

python_measure() {  # "python wall cpu 0 0" over the PDB files, -j2: voral.measure on the table where
  # the module has it, else voral.measure_domains on its choppings and their files
  PYTHONPATH=$build/python/site /usr/bin/python3 - "$table" "$scratch/pdb" <<'PY'
import sys, time
import pandas as pd
import voral
table, folder = sys.argv[1], sys.argv[2]
if hasattr(voral, "measure"):
    start_cpu, start = time.process_time(), time.perf_counter()
    rows = voral.measure(table, kind="choppings", structures=folder, jobs=2)
else:
    df = pd.read_csv(table, sep="\t", usecols=["uniprot_id", "chopping"], dtype=str)
    paths = folder + "/" + df.uniprot_id.str.rsplit("_", n=1).str[0] + ".pdb"
    start_cpu, start = time.process_time(), time.perf_counter()
    rows = voral.measure_domains(paths, df.chopping, jobs=2)
wall, cpu = time.perf_counter() - start, time.process_time() - start_cpu
assert len(rows["md5_domain"]) > 0
print(f"python {wall:.3f} {cpu:.3f} 0 0 {'measure' if hasattr(voral, 'measure') else 'measure_domains'}")
PY
}

for r in $(seq "$rounds"); do
  timed floor-pdb "$floor" "$scratch/pdb.list" 2 0
  timed voral-pdb "${measure[@]}" "$scratch/pdb" -j2
  timed floor-cif "$floor" "$scratch/cif.list" 2 0
  timed voral-cif "${measure[@]}" "$scratch/cif" -j2
  python_measure
done | tee "$scratch/rounds"

{
  for j in 1 2 4 8 "$cores"; do
    timed "floor-j$j" "$floor" "$scratch/pdb.list" "$j" 0
    timed "voral-j$j" "${measure[@]}" "$scratch/pdb" -j"$j"
  done
  for j in 1 2 4; do
    timed "floor-two-j$j" taskset -c 0,1 "$floor" "$scratch/pdb.list" "$j" 0
    timed "voral-two-j$j" taskset -c 0,1 "${measure[@]}" "$scratch/pdb" -j"$j"
  done
} | tee "$scratch/curve"

"$build/bench/bench_measure_domains" "$data/final_results.subset.tsv" "$data/models" 30 2> "$scratch/per-domain"
/usr/bin/python3 "$root/bench/measures_numpy.py" "$data/final_results.subset.tsv" "$data/models" 3 \
  2>> "$scratch/per-domain" > /dev/null
cat "$scratch/per-domain"

# Instructions over 1,000 files, -j1.
small=$scratch/small
/usr/bin/python3 "$root/bench/measure_files.py" "$data/final_results.subset.tsv" "$data/models" "$small" 1000 > /dev/null
instructions() {  # instructions NAME COMMAND...: "NAME COUNT COUNTER" on standard output
  local name=$1
  shift
  if perf stat -x, -e instructions -o "$scratch/perf" "$@" > /dev/null 2>&1 &&
    grep -q '^[0-9]' "$scratch/perf"; then
    echo "$name $(grep -m1 '^[0-9]' "$scratch/perf" | cut -d, -f1) perf"
  else
    echo "$name $(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 > /dev/null |
      sed -n 's/.*refs: *//p' | tr -d ,) callgrind"
  fi
}
{
  instructions floor "$floor" "$small/pdb.list" 1 0
  instructions voral "$voral" measure --choppings "$small/table.tsv" --structures "$small/pdb" -j1 -q -o /dev/null
} > "$scratch/instructions"

# The command's rows, once more to a file: every copy's values are the published ones.
"$voral" measure --choppings "$table" --structures "$scratch/pdb" -j2 -q -o "$scratch/rows.tsv"
/usr/bin/python3 - "$table" "$scratch/rows.tsv" <<'PY'
import sys
import pandas as pd
want = pd.read_csv(sys.argv[1], sep="\t", dtype=str, keep_default_na=False).set_index("uniprot_id")
got = pd.read_csv(sys.argv[2], sep="\t", dtype=str, keep_default_na=False).set_index("domain")
assert len(got) == len(want), (len(got), len(want))
columns = ["md5_domain", "nres_domain", "num_segments", "packing_density", "normed_radius_gyration", "avg_plddt"]
bad = (got.loc[want.index, columns] != want[columns]).any(axis=1)
assert not bad.any(), got.loc[want.index[bad]].head()
print(f"rows: {len(got)} domains, every value as published")
PY

/usr/bin/python3 - "$scratch/rounds" "$scratch/curve" "$scratch/per-domain" "$files" "$domains" "$scratch/instructions" <<'PY'
import re, statistics, sys
rounds = [line.split() for line in open(sys.argv[1])]
counted = {line.split()[0]: line.split() for line in open(sys.argv[6])}
curve = {line.split()[0]: line.split() for line in open(sys.argv[2])}
per_domain = open(sys.argv[3]).read()
files, domains = int(sys.argv[4]), int(sys.argv[5])
def med(name, k=1):
    return statistics.median(float(r[k]) for r in rounds if r[0] == name)
def cpu(name):
    return med(name, 2) + med(name, 3)
for form in ("pdb", "cif"):
    fl, vo = med(f"floor-{form}"), med(f"voral-{form}")
    rss = max(float(r[4]) for r in rounds if r[0] == f"voral-{form}") / 1024
    print(f"{form}: {files} files, {domains} domains, -j2 median wall: gemmi alone {fl:.2f} s, "
          f"voral measure {vo:.2f} s ({vo / fl:.2f}x), CPU {cpu(f'floor-{form}'):.2f} s / {cpu(f'voral-{form}'):.2f} s, "
          f"peak RSS {rss:.1f} MB")
fl, vo = int(counted["floor"][1]), int(counted["voral"][1])
print(f"instructions over 1000 PDB files, -j1 ({counted['voral'][2]}): gemmi alone {fl / 1e9:.2f} G, "
      f"voral measure {vo / 1e9:.2f} G ({vo / fl:.2f}x)")
py, vo = med("python"), med("voral-pdb")
kind = next(r[5] for r in rounds if r[0] == "python")
print(f"voral.{kind} -j2: {py:.2f} s, {py / vo:.2f}x the command")
print("-j curve (PDB), wall s: jobs, gemmi alone, voral measure, ratio")
for prefix, label in (("", "all cores"), ("two-", "taskset -c 0,1")):
    for name in sorted((n for n in curve if n.startswith(f"floor-{prefix}j")), key=lambda n: int(n.rsplit("j", 1)[1])):
        j = name.rsplit("j", 1)[1]
        fl, vo = float(curve[name][1]), float(curve[f"voral-{prefix}j{j}"][1])
        print(f"  {label} -j{j}: {fl:.2f} {vo:.2f} {vo / fl:.2f}x")
numpy = float(re.search(r"numpy: .* mean ([0-9.]+) ms", per_domain).group(1))
lib = float(re.search(r"voral: .* mean ([0-9.]+) ms", per_domain).group(1))
command_cpu = cpu("voral-pdb") / domains * 1e3
print(f"a domain: voral {lib:.3f} ms against NumPy {numpy:.2f} ms ({numpy / lib:.1f}x), each model read for each "
      f"domain; the command {command_cpu:.3f} ms of CPU a domain ({numpy / command_cpu:.1f}x NumPy, "
      f"{44 / command_cpu:.0f}x the pipeline's 44 ms)")
ted = 214e6
best = min((float(curve[n][1]), n) for n in curve if n.startswith("voral-j"))
for form in ("pdb", "cif"):
    print(f"all of TED ({ted / 1e6:.0f} M models) as {form}: {cpu(f'voral-{form}') / files * ted / 3600:.0f} CPU-hours")
print(f"at the best rate of the -j curve ({best[1]}, {best[0]:.2f} s for {files} PDB files): "
      f"{best[0] / files * ted / 3600:.1f} hours on this machine, {best[0] / files * ted / 60 / 100:.1f} minutes "
      f"each with --shard K/100 on a hundred such machines")
PY
