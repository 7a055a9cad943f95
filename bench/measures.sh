#!/usr/bin/env bash
# Per-domain measures: the library (bench_measure_domains) against a straightforward NumPy
# implementation of the same rules (measures_numpy.py), on TED's published rows and their
# AlphaFold models, in one run. Each domain is timed with its model's reading, as a
# pipeline that measures one domain at a time pays it.
#   bench/measures.sh BUILD_DIR [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 rounds=${2:-5}
data=$here/../tests/data/measures
"$build/bench/bench_measure_domains" "$data/final_results.subset.tsv" "$data/models" $((rounds * 10))
/usr/bin/python3 "$here/measures_numpy.py" "$data/final_results.subset.tsv" "$data/models" "$rounds" > /dev/null
