#!/usr/bin/env bash
# How voral screen scales with -j, in one run on this machine (best of 3 wall seconds,
# peak RSS of that round from /usr/bin/time):
#   1. 30,000 small domain files (--files-from), -j1 to -j1024;
#   2. a TED-form table of a million chains under --numbering sequential, the same -j,
#      then with --report at -j2 and at the cores.
# Usage: bench/engine_jobs.sh [build-dir] [chains]
#   (default build-bench, configured Release here; 1000000 chains)
set -eu
source "$(dirname "$0")/build.sh"
source "$(dirname "$0")/jobs_scratch.sh"
bench_build "${1:-}" voral_cli
chains=${2:-1000000}
voral=$build/tools/voral/voral
cores=$(nproc)

jobs_scratch
/usr/bin/python3 "$root/bench/ted_table.py" "$chains" 1 > t.tsv
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $cores cores"

best() {  # best COMMAND...: "seconds rss_kb" of the fastest of three rounds
  local b="" r
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$scratch/time" "$@" > /dev/null 2>&1 || true
    r=$(cat "$scratch/time")
    if [ -z "$b" ] || [ "$(echo "${r% *} < ${b% *}" | bc)" = 1 ]; then b=$r; fi
  done
  echo "$b"
}

echo "| input | -j | s | RSS MB | -j1 / s |"
echo "|---|---:|---:|---:|---:|"
for input in files table; do
  one=""
  for j in 1 2 4 8 "$cores" 64 1024; do
    if [ $input = files ]; then
      r=$(best "$voral" screen -q -j"$j" --files-from list30k -o /dev/null)
    else
      r=$(best "$voral" screen -q -j"$j" --choppings t.tsv --numbering sequential -o /dev/null)
    fi
    [ -n "$one" ] || one=${r% *}
    printf '| %s | %s | %.2f | %.0f | %.1f |\n' "$input" "$j" "${r% *}" "$(echo "${r#* } / 1024" | bc -l)" \
      "$(echo "$one / ${r% *}" | bc -l)"
  done
done
echo
echo "| table, -j | s | with --report s | report adds | RSS MB with it |"
echo "|---:|---:|---:|---:|---:|"
for j in 2 "$cores"; do
  a=$(best "$voral" screen -q -j"$j" --choppings t.tsv --numbering sequential -o /dev/null)
  b=$(best "$voral" screen -q -j"$j" --choppings t.tsv --numbering sequential -o /dev/null --report r.html)
  printf '| %s | %.2f | %.2f | %+.0f%% | %.0f |\n' "$j" "${a% *}" "${b% *}" \
    "$(echo "(${b% *} / ${a% *} - 1) * 100" | bc -l)" "$(echo "${b#* } / 1024" | bc -l)"
done
