#!/usr/bin/env bash
# -j curves of voral screen, in one run on this machine: 30,000 small domain files
# (--files-from, the example files cycled) and a TED table of a million chains
# (bench/ted_table.py, gzipped; --choppings with sequential numbering), each at -j1, -j2,
# -j4, -j8, one worker per core, -j64 and -j1024, on all the machine's cores and on two
# (taskset -c 0,1). For the table also `gzip -dc` of the same file, and the peak RSS of
# each run. Goals: -jN at least 0.5*N times as fast as -j1 (N up to the cores there are),
# -j64 and -j1024 never slower than -j2; the table with -j2 within 1.0x of gzip -dc, with
# every core within 0.5x, under 100 MB.
# Usage: bench/threads.sh [build-dir] [chains]   (default build-bench, configured Release here; 1000000)
set -eu
source "$(dirname "$0")/build.sh"
source "$(dirname "$0")/jobs_scratch.sh"
bench_build "${1:-}" voral_cli
voral=$build/tools/voral/voral
chains=${2:-1000000}
cores=$(nproc)

jobs_scratch
/usr/bin/python3 "$root/bench/ted_table.py" "$chains" 1 | gzip -6 > t.tsv.gz
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $cores cores; table $chains chains, $(du -m t.tsv.gz | cut -f1) MB gzipped"

# timed COMMAND...: "wall_s rss_MB" of one run.
timed() {
  /usr/bin/time -f "%e %M" -o time.txt "$@" > /dev/null 2>&1 || true
  awk '{printf "%s %.1f", $1, $2 / 1024}' time.txt
}
"$voral" screen -q -j2 --files-from list30k -o /dev/null || true  # warm the page cache
gzip -dc t.tsv.gz > /dev/null

# curve NAME PIN JOBS...: one markdown row: seconds at each -j, the speed-up of each over
# -j1, and for the table the peak RSS of each run and each time over gzip -dc's.
curve() {
  local name=$1 pin=$2
  shift 2
  local secs="" ups="" rss="" over="" one="" gz=""
  if [[ $name = table* ]]; then
    gz=$(timed $pin sh -c 'gzip -dc t.tsv.gz')
    gz=${gz% *}
  fi
  for j in "$@"; do
    local got
    if [[ $name = 30* ]]; then
      got=$(timed $pin "$voral" screen -q -j"$j" --files-from list30k -o /dev/null)
    else
      got=$(timed $pin "$voral" screen -q -j"$j" --choppings t.tsv.gz --numbering sequential -o /dev/null)
      rss="$rss ${got#* }"
      over="$over $(echo "${got% *} / $gz" | bc -l | xargs printf '%.2f')"
    fi
    local s=${got% *}
    [ -n "$one" ] || one=$s
    secs="$secs $s"
    ups="$ups $(echo "$one / $s" | bc -l | xargs printf '%.2f')"
  done
  echo "| $name | -j $* | s:$secs | x -j1:$ups |${gz:+ gzip -dc $gz s; x gzip:$over; peak RSS MB:$rss |}"
}

all="1 2 4 8 $cores 64 1024"
curve "30,000 files, $cores cores" "" $all
curve "table, $cores cores" "" $all
curve "30,000 files, 2 cores" "taskset -c 0,1" 1 2 64 1024
curve "table, 2 cores" "taskset -c 0,1" 1 2 64 1024
