#!/usr/bin/env bash
# Hostile input against every kind of input the modern layer reads: a gzip of 1 GiB of
# zeros (about 1 MB on disk; no line feed anywhere), given as a domain file, as a list
# (--files-from), as a CathDomall file and as a DSSP file to `voral screen -j2`, and to the
# Python readers read_dssp, read_ca and read_domains. Each run is measured by
# /usr/bin/time -v: peak RSS and elapsed time. Target: under 100 MB and a few seconds
# each, ending with an error (an ERROR row, exit status 2 or voral.Error), not a crash.
# Then the same for a gzip of 1 GiB + 1 byte of line feeds: short lines, so only the
# content size cap (1 GiB by default) stops it; readers that take a file whole hold up to
# the cap before it does, streaming readers do not.
# Usage: bench/hostile_input.sh [build-dir]   (default build-bench, configured Release here)
set -eu
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" voral_cli voral_python
voral=$build/tools/voral/voral

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
head -c 1G /dev/zero | gzip -1 > zeros.gz
head -c 1073741825 /dev/zero | tr '\0' '\n' | gzip -1 > newlines.gz
mkdir dssp
ln -s "$root/examples/pdb" pdb
cp "$root/examples/1hpv.domains" one.domains
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

# measure NAME COMMAND...: one run under /usr/bin/time -v.
measure() {
  local name=$1
  shift
  local status=0
  /usr/bin/time -v -o time.txt "$@" > out.txt 2> err.txt || status=$?
  local rss elapsed said
  rss=$(awk -F': ' '/Maximum resident set size/ {printf "%.1f MB", $2 / 1024}' time.txt)
  elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' time.txt)
  said=$( (grep -v '^#' out.txt | grep -m1 -i 'error' || head -1 err.txt || true) | cut -c1-110)
  printf '%-28s %10s %9s %7s  %s\n' "$name" "$rss" "$elapsed" "$status" "$said"
}

export VORALDIR=$scratch PYTHONPATH=$build/python/site PYTHONDONTWRITEBYTECODE=1
for bomb in zeros.gz newlines.gz; do
  cp "$bomb" dssp/1hpv.dssp
  echo
  echo "$bomb: $(stat -c %s "$bomb") bytes"
  printf '%-28s %10s %9s %7s  %s\n' input "peak RSS" elapsed status "what it said (first line)"
  measure "screen domain file" "$voral" screen -q -j2 --dssp dssp "$bomb"
  measure "screen --files-from" "$voral" screen -q -j2 --dssp dssp --files-from "$bomb"
  measure "screen --cath-domall" "$voral" screen -q -j2 --dssp dssp --cath-domall "$bomb"
  measure "screen DSSP file" "$voral" screen -q -j2 --dssp dssp one.domains
  for reader in read_dssp read_ca read_domains; do
    measure "python $reader" /usr/bin/python3 -c "
import sys, voral
try:
    voral.$reader('$bomb')
except voral.Error as e:
    sys.exit(f'voral.Error: {e}')
print('read without error')"
  done
done
