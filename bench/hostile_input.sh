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
# Then chopping tables and screens built to cost memory or time: blank-line bombs (10^8
# blank lines, recognised and as --chopping-format ted; the 10^9 line feeds above), a
# TED chain of nres 2147483647 and one with a range to 2,000,000,000 under --report,
# 1,000 chains with 1 MB ids (alone, with --report, and at -j8), and one domain of 80,000 segments (kesto alone, and both
# screens). These run under a 4 GiB address-space cap, so that a regression fails there
# instead of taking the machine's memory.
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
  /usr/bin/time -v -o time.txt "$@" > "${out_file:-out.txt}" 2> err.txt || status=$?
  local rss elapsed said
  rss=$(awk -F': ' '/Maximum resident set size/ {printf "%.1f MB", $2 / 1024}' time.txt)
  elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' time.txt)
  said=$( (grep -v '^#' "${out_file:-out.txt}" | grep -m1 -i 'error' || head -1 err.txt || true) | cut -f1-5 | cut -c1-110)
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

# "${capped[@]}" COMMAND...: COMMAND under the address-space cap.
capped=(bash -c 'ulimit -v 4194304; exec "$@"' capped)

md5=ab63df12971e6813b64e4508d3163b9f
head -c 100000000 /dev/zero | tr '\0' '\n' | gzip -1 > blanks8.gz
# A chain, then the blank lines: a named format once appended them to the chain's text.
{ printf 'A1L157\t%s\t253\t2\t1-119_210-252,120-209\t0.053\n' $md5; zcat blanks8.gz; } | gzip -1 > chain_blanks8.gz
printf 'huge\t%s\t2147483647\t2\t1-119_210-252,120-209\t0.053\n' $md5 > huge_nres.tsv
printf 'far\t%s\t2000000000\t2\t1-50,60-2000000000\t0.053\n' $md5 > far_range.tsv
python3 -c "
import sys
for i in range(1000):
    sys.stdout.write('X' * 999994 + '%06d\t$md5\t253\t2\t1-119_210-252,120-209\t0.053\n' % i)" |
  gzip -9 > long_ids.gz
# One domain of 80,000 one-residue segments, none abutting: 80,000 runs for kesto to join.
python3 -c "
print('seg80k\t$md5\t160000\t1\t' + '_'.join('%d-%d' % (p, p) for p in range(1, 160000, 2)) + '\t1.0')" > seg80k.tsv

echo
echo "chopping tables and screens (-j2, --numbering sequential, 4 GiB address-space cap)"
printf '%-28s %10s %9s %7s  %s\n' input "peak RSS" elapsed status "what it said (first line)"
seq=(screen -q -j2 --numbering sequential --choppings)
for f in blanks8.gz chain_blanks8.gz newlines.gz long_ids.gz; do echo "$f: $(stat -c %s $f) bytes"; done
measure "10^8 blank lines" "${capped[@]}" "$voral" "${seq[@]}" blanks8.gz
measure "chain, 10^8 blanks, ted" "${capped[@]}" "$voral" "${seq[@]}" chain_blanks8.gz --chopping-format ted
measure "10^9 blank lines" "${capped[@]}" "$voral" "${seq[@]}" newlines.gz
measure "nres 2^31-1, --report" "${capped[@]}" "$voral" "${seq[@]}" huge_nres.tsv --report r.html
measure "range to 2e9, --report" "${capped[@]}" "$voral" "${seq[@]}" far_range.tsv --report r.html
out_file=/dev/null measure "1,000 ids of 1 MB" "${capped[@]}" "$voral" "${seq[@]}" long_ids.gz
out_file=/dev/null measure "1,000 ids of 1 MB, --report" "${capped[@]}" "$voral" "${seq[@]}" long_ids.gz --report r.html
out_file=/dev/null measure "1,000 ids of 1 MB, -j8" "${capped[@]}" "$voral" screen -q -j8 --numbering sequential \
  --choppings long_ids.gz
measure "80,000 segments, --kesto" "${capped[@]}" "$voral" "${seq[@]}" seg80k.tsv --max-residues 160000 --kesto
measure "80,000 segments" "${capped[@]}" "$voral" "${seq[@]}" seg80k.tsv --max-residues 160000
measure "python nres 2^31-1, map" "${capped[@]}" /usr/bin/python3 -c "
import voral
r = voral.screen_chopping('1-50', nres=2147483647, keep_map=True)
print(r.kesto, r.reason)"
measure "python 1 MB ids, streamed" "${capped[@]}" /usr/bin/python3 -c "
import voral
print(sum(1 for r in voral.screen_choppings('long_ids.gz', numbering='sequential', jobs=2)), 'rows')"
