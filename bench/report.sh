#!/usr/bin/env bash
# The cost of voral screen --report, in one run on this machine:
#   1. 100,000 CathDomall chains (tests/browser/many_chains.mjs over tests/data's 1hpv and
#      1r19), and 100,000 chains of a TED table in sequential numbering: voral screen -j2
#      with and without --report (interleaved rounds), and the report's bytes per row;
#   2. 100,000 domain files named as collections name them (--files-from): bytes per row;
#   3. Chromium opening the 100,000-row report: time to its first screen
#      (bench/report_load.mjs, playwright-core from the browser tests' npm ci).
# (voral screen exits 1 here: one shape of chain names a residue 1hpv lacks, an ERROR row.)
# Usage: bench/report.sh [build-dir]   (default build-bench, configured Release here)
set -eu
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" voral_cli
voral=$build/tools/voral/voral
modules=$build/browser/node_modules
if [ ! -d "$modules/playwright-core" ]; then
  mkdir -p "$build/browser"
  cp "$root/tests/browser/package.json" "$root/tests/browser/package-lock.json" "$build/browser/"
  (cd "$build/browser" && npm ci --cache "$build/browser/npm-cache" --prefer-offline --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
node "$root/tests/browser/many_chains.mjs" 100000 CathDomall
: > empty
"$voral" screen -q --numbering sequential --cath-domall empty --report empty.html > /dev/null
page=$(stat -c %s empty.html)

# Interleaved rounds (the screen alone, then with --report), so that the machine's drift
# during the run falls on both alike; medians of 20. Once over the CathDomall chains
# against their DSSP files, once over a TED table of 100,000 chains (bench/ted_table.py)
# in sequential numbering.
/usr/bin/python3 "$root/bench/ted_table.py" 100000 > ted.tsv
/usr/bin/python3 - "$voral" "$root/tests/data" <<'PY'
import os, statistics, subprocess, sys, time
voral, data = sys.argv[1], sys.argv[2]
for label, alone in (
        ("100,000 chains", [voral, "screen", "-q", "-j2", "--dssp", data, "--cath-domall", "CathDomall", "-o", "rows.tsv"]),
        ("100,000 TED chains", [voral, "screen", "-q", "-j2", "--numbering", "sequential", "--choppings", "ted.tsv",
                                "-o", "ted_rows.tsv"])):
    runs = {"alone": ([], []), "report": ([], [])}
    for _ in range(21):
        for name, cmd in (("alone", alone), ("report", alone + ["--report", "many.html" if "CathDomall" in alone else "ted.html"])):
            before, start = os.times(), time.perf_counter()
            subprocess.run(cmd)  # status 1 for CathDomall: the ERROR rows of the chains that name a residue 1hpv lacks
            wall, after = time.perf_counter() - start, os.times()
            runs[name][0].append(wall)
            runs[name][1].append(after.children_user - before.children_user + after.children_system - before.children_system)
    (a, ca), (b, cb) = [[statistics.median(x[1:]) for x in runs[n]] for n in ("alone", "report")]  # the first warms up
    print(f"{label}: voral screen {a:.3f} s, with --report {b:.3f} s (median of 20, interleaved): +{(b / a - 1) * 100:.1f}%")
    print(f"{label}: CPU {ca:.3f} s, with --report {cb:.3f} s: +{(cb / ca - 1) * 100:.1f}%")
PY
echo "100,000 chains: report $(stat -c %s many.html) bytes, $(( ($(stat -c %s many.html) - page) / 100000 )) a row"
echo "100,000 TED chains: report $(stat -c %s ted.html) bytes, $(( ($(stat -c %s ted.html) - page) / 100000 )) a row"

# Domain files as a collection names them: a folder per protein, a file per assignment.
/usr/bin/python3 - "$root/examples" <<'PY'
import pathlib, sys
examples = pathlib.Path(sys.argv[1])
texts = [p.read_text() for p in sorted(examples.glob("*.domains"))]
names = []
for i in range(100000):
    folder = pathlib.Path(f"assignments/set{i % 100:02d}")
    folder.mkdir(parents=True, exist_ok=True)
    name = folder / f"candidate_{i:06d}.domains"
    name.write_text(texts[i % len(texts)])
    names.append(str(name))
pathlib.Path("list").write_text("\n".join(names) + "\n")
PY
ln -s "$root/examples/dssp" dssp
ln -s "$root/examples/pdb" pdb
VORALDIR=$scratch "$voral" screen -q -j2 --dssp-dirs "$root/examples/dssp_files" --files-from list \
  -o files.tsv --report files.html || true
echo "100,000 domain files: report $(stat -c %s files.html) bytes, $(( ($(stat -c %s files.html) - page) / 100000 )) a row"

node "$root/bench/report_load.mjs" "$modules" many.html 5
