#!/usr/bin/env bash
# voral screen against the screens it stands for, in one run on this machine:
#   1. 10,000 domain files over the example proteins: voral screen -j2 against a shell
#      loop that runs kesto and mirel once per file (the way collections were screened);
#   2. peak memory of voral screen -j2 over 100,000 files (/usr/bin/time -v);
#   3. one file: voral screen against kesto (three rounds, the commands taking turns),
#      with each command's page faults (perf stat) and instructions (callgrind) where
#      those tools are installed.
# Usage: bench/voral_screen.sh [--one-file] [build-dir [other-build-dir...]]
#   build-dir: default build-bench, configured Release here. Each other build (configured
#   by hand, e.g. -DCMAKE_BUILD_TYPE=Release -DVORAL_JEMALLOC=OFF) has its voral in the
#   one-file rounds too, taking turns with the first's. --one-file: only those rounds.
set -eu
one_file_only=false
if [ "${1:-}" = --one-file ]; then
  one_file_only=true
  shift
fi
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" kesto mirel voral_cli
kesto=$build/screens/kesto mirel=$build/screens/mirel voral=$build/tools/voral/voral
others=()
for other in "${@:2}"; do
  cmake --build "$other" -j2 --target voral_cli > /dev/null
  others+=("$(cd "$other" && pwd)/tools/voral/voral")
done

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

if ! $one_file_only; then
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
fi

cd "$root/examples"
# Three rounds of 300 runs of each command, taking turns run by run (bench/turns.py).
header="| one file (1r19.domains), round | kesto median ms (min) | voral screen median ms (min) | x kesto | --kesto x kesto |"
rule="|---|---:|---:|---:|---:|"
commands=("kesto=$kesto 1r19.domains" "voral=$voral screen -q 1r19.domains" "--kesto=$voral screen -q --kesto 1r19.domains")
for k in "${!others[@]}"; do
  header+=" other build $((k + 1)) median ms (min) | x kesto |"
  rule+="---:|---:|"
  commands+=("other=${others[$k]} screen -q 1r19.domains")
done
echo "$header"
echo "$rule"
for round in 1 2 3; do
  /usr/bin/python3 "$root/bench/turns.py" 300 "${commands[@]}" | awk -v round="$round" '
    { name[NR] = $1; med[NR] = $2; low[NR] = $3; x[NR] = $4 }
    END {
      line = sprintf("| %d | %.2f (%.2f) | %.2f (%.2f) | %.2f | %.2f |", round, med[1], low[1], med[2], low[2], x[2], x[3])
      for (k = 4; k <= NR; ++k) line = line sprintf(" %.2f (%.2f) | %.2f |", med[k], low[k], x[k])
      print line
    }'
done

# What each program touches, which does not move with the load.
counted=("$kesto 1r19.domains" "$voral screen -q 1r19.domains")
for other in "${others[@]}"; do counted+=("$other screen -q 1r19.domains"); done
for command in "${counted[@]}"; do
  faults=- instructions=-
  if command -v perf > /dev/null; then
    faults=$(perf stat -x, -r 100 -e page-faults $command 2>&1 > /dev/null | awk -F, '/page-faults/ {print $1}')
  fi
  if command -v valgrind > /dev/null; then
    instructions=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null $command 2>&1 > /dev/null |
                   awk '/Collected/ {print $NF}')
  fi
  echo "$command: $faults page faults, $instructions instructions"
done
