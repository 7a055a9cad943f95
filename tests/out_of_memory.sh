#!/usr/bin/env bash
# kesto and mirel out of memory: a domain file of 200,000 domains under a 30 MB address
# space limit must end in the domain library's report and status 255 (the new-handler's
# bad_alloc, caught in main), with nothing on standard output.
# Arguments: the two programs, and a PDB file for the domain lines to name.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seq 200000 | sed "s|.*|$3 1hpv-& { A 1 _ to A 99 _ }|" > "$work/big.domains"
fail=0
for prog in "$1" "$2"; do
  (ulimit -v 30000; VORALDIR=$work exec "$prog" "$work/big.domains" > "$work/out" 2> "$work/err")
  status=$?
  if [ $status -ne 255 ] || [ -s "$work/out" ] ||
     [ "$(cat "$work/err")" != $'FATAL ERROR : vz_realloc\nFATAL ERROR : out of memory' ]; then
    echo "$prog: status $status, stdout $(wc -c < "$work/out") bytes, stderr:"
    cat "$work/err"
    fail=1
  fi
done
exit $fail
