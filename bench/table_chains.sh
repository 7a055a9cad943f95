#!/usr/bin/env bash
# Two voral commands over the same TED table of a million chains (bench/ted_table.py,
# gzip -6; --choppings, sequential numbering, -o /dev/null), taking turns round by round,
# at -j1 and -j2, on all the machine's cores and on two (taskset -c 0,1), with gzip -dc
# of the same file in each round: medians of the rounds' seconds and each over gzip's.
# Then the CPU a chain costs: perf stat's task-clock of the whole run over its chains
# (inflating included), and callgrind's instructions of a plain 20,000-chain table at
# -j1, the whole process's and the workers' (read, screen, TSV text of each block), per
# chain.
# Usage: bench/table_chains.sh BEFORE_VORAL AFTER_VORAL [chains] [rounds]
#   BEFORE_VORAL, AFTER_VORAL: voral commands of Release builds (bench_build of each tree)
set -eu
before=$(realpath "$1")
after=$(realpath "$2")
chains=${3:-1000000}
rounds=${4:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
/usr/bin/python3 "$root/bench/ted_table.py" "$chains" 1 | gzip -6 > t.tsv.gz
/usr/bin/python3 "$root/bench/ted_table.py" 20000 1 > t20k.tsv
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; $chains chains, $(du -m t.tsv.gz | cut -f1) MB gzipped"

table=(screen -q --numbering sequential -o /dev/null)
seconds() {  # seconds COMMAND...: wall seconds of one run
  /usr/bin/time -f "%e" -o time.txt "$@" > /dev/null 2>&1
  cat time.txt
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

gzip -dc t.tsv.gz > /dev/null  # the page cache
for r in $(seq "$rounds"); do
  for pin in all two; do
    p=()
    [ "$pin" = two ] && p=(taskset -c 0,1)
    echo "$pin gzip $(seconds "${p[@]}" gzip -dc t.tsv.gz)" >> runs.txt
    for j in 1 2; do
      echo "$pin before-j$j $(seconds "${p[@]}" "$before" "${table[@]}" --choppings t.tsv.gz "-j$j")" >> runs.txt
      echo "$pin after-j$j $(seconds "${p[@]}" "$after" "${table[@]}" --choppings t.tsv.gz "-j$j")" >> runs.txt
    done
  done
done
echo "| cores | build | -j1 s | -j2 s | -j1 x gzip | -j2 x gzip |"
echo "|---|---|---|---|---|---|"
for pin in all two; do
  gz=$(awk -v p="$pin" '$1 == p && $2 == "gzip" {print $3}' runs.txt | median)
  for build in before after; do
    j1=$(awk -v p="$pin" -v b="$build-j1" '$1 == p && $2 == b {print $3}' runs.txt | median)
    j2=$(awk -v p="$pin" -v b="$build-j2" '$1 == p && $2 == b {print $3}' runs.txt | median)
    awk -v p="$pin" -v b="$build" -v a="$j1" -v c="$j2" -v g="$gz" \
      'BEGIN {printf "| %s | %s | %s | %s | %.2f | %.2f |\n", p, b, a, c, a / g, c / g}'
  done
  echo "| $pin | gzip -dc | $gz | | | |"
done
echo "rounds (cores, command, seconds):"
sed 's/^/  /' runs.txt

echo "CPU a chain (task-clock of the whole run / chains; of the gzipped table, then of it plain, which leaves"
echo "out inflating), load average $(cut -d' ' -f1 /proc/loadavg):"
gzip -dc t.tsv.gz > t.tsv
for build in before after; do
  voral=$before
  [ "$build" = after ] && voral=$after
  for input in t.tsv.gz t.tsv; do
    for j in 1 2; do
      ms=$(perf stat -x, -e task-clock "$voral" "${table[@]}" "-j$j" --choppings "$input" 2>&1 > /dev/null |
        awk -F, '/task-clock/ {print $1}')
      awk -v b="$build" -v i="$input" -v j="$j" -v ms="$ms" -v n="$chains" \
        'BEGIN {printf "  %s %s -j%s: %.0f ms, %.2f us a chain\n", b, i, j, ms, 1000 * ms / n}'
    done
  done
done

echo "instructions a chain (callgrind, 20,000 chains, plain, -j1): whole process, workers' units"
for build in before after; do
  voral=$before
  [ "$build" = after ] && voral=$after
  valgrind --tool=callgrind --callgrind-out-file=cg.out "$voral" screen -q -j1 --choppings t20k.tsv \
    --numbering sequential -o /dev/null 2> /dev/null
  total=$(callgrind_annotate cg.out 2> /dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  units=$(callgrind_annotate --inclusive=yes cg.out 2> /dev/null |
    awk '/typed_results<voral::screen_row>::add/ {gsub(",", "", $1); print $1; exit}')
  awk -v b="$build" -v t="$total" -v u="$units" 'BEGIN {printf "  %s: %.0f, %.0f\n", b, t / 20000, u / 20000}'
done
