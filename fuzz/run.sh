#!/usr/bin/env bash
# Runs every fuzz target for a bounded time over its seed corpus (fuzz/corpus/<name>).
set -euo pipefail
build=$(cd "$1" && pwd) seconds=${2:-20}  # absolute: each target runs in its own scratch folder
here=$(cd "$(dirname "$0")" && pwd)
status=0
for bin in "$build"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=${bin##*/fuzz_}
  scratch=$(mktemp -d)
  seeds=()
  [ -d "$here/corpus/$name" ] && seeds=("$here/corpus/$name")
  echo "== fuzz $name for ${seconds}s"
  if ! (cd "$scratch" && "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
          -print_final_stats=0 "$scratch" "${seeds[@]}" > "$scratch/log" 2>&1); then
    tail -50 "$scratch/log"
    status=1
  else
    # The log may hold bytes of the inputs tried: read it as text all the same.
    grep -a -E '^(#[0-9]+ +DONE|Done)' "$scratch/log" | tail -1 || true
  fi
  rm -rf "$scratch"
done
exit $status
