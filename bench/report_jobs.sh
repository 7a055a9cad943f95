#!/usr/bin/env bash
# What --report adds to voral screen over a TED table of a million chains (bench/ted_table.py,
# gzipped) in sequential numbering, in one run on this machine: at -j1, -j2, -j4, one worker
# per core, and -j2 on two cores (taskset -c 0,1), each round the screen alone then with
# --report (the page on /dev/shm, so that the disk's write-back does not blur it), rounds
# alternating, medians of wall and CPU (user + system) time; then once with the page on disk.
# Given a second voral (another build of it), each round runs both, the given one first, and
# both are reported. Goal: --report adds at most 20% at every -j.
# Usage: bench/report_jobs.sh [build-dir] [rounds] [other-voral]   (default build-bench, 7)
set -eu
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" voral_cli
rounds=${2:-7}
voral=$build/tools/voral/voral
others=()
[ -n "${3:-}" ] && others=("$(realpath "$3")")
cores=$(nproc)

scratch=$(mktemp -d)
page=/dev/shm/voral-report-jobs.$$.html
trap 'rm -rf "$scratch" "$page"' EXIT
cd "$scratch"
/usr/bin/python3 "$root/bench/ted_table.py" 1000000 1 | gzip -6 > t.tsv.gz
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $cores cores"

/usr/bin/python3 - "$rounds" "$page" "$cores" "${others[@]}" "$voral" <<'PY'
import os, statistics, subprocess, sys, time
rounds, page, cores, vorals = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), sys.argv[4:]
settings = [("-j1", [], 1), ("-j2", [], 2), ("-j4", [], 4), (f"-j{cores}", [], cores),
            ("-j2 on two cores", ["taskset", "-c", "0,1"], 2)]

def run(cmd):
    before, start = os.times(), time.perf_counter()
    subprocess.run(cmd, check=True)
    wall, after = time.perf_counter() - start, os.times()
    return wall, after.children_user - before.children_user + after.children_system - before.children_system

times = {}
for r in range(rounds + 1):  # the first round warms up
    for label, pin, jobs in settings:
        for v in vorals:
            alone = pin + [v, "screen", "-q", f"-j{jobs}", "--choppings", "t.tsv.gz", "--numbering", "sequential",
                           "-o", "/dev/null"]
            for mode, cmd in (("alone", alone), ("report", alone + ["--report", page])):
                t = run(cmd)
                if r: times.setdefault((label, v, mode), []).append(t)
med = lambda xs, k: statistics.median(x[k] for x in xs)
print("| jobs | voral | alone: wall, CPU | --report: wall, CPU | added: wall, CPU (per chain) |")
print("|---|---|---:|---:|---:|")
for label, _, _ in settings:
    for v in vorals:
        a, b = times[(label, v, "alone")], times[(label, v, "report")]
        wa, ca, wb, cb = med(a, 0), med(a, 1), med(b, 0), med(b, 1)
        print(f"| {label} | {v} | {wa:.3f} s, {ca:.2f} s | {wb:.3f} s, {cb:.2f} s | "
              f"+{(wb / wa - 1) * 100:.1f}%, +{(cb / ca - 1) * 100:.1f}% ({cb - ca:.2f} µs) |")
print(f"report: {os.path.getsize(page):,} bytes")
PY

# Once with the page on this folder's disk, -j2, after the others: wall and CPU.
for v in "${others[@]}" "$voral"; do
  rm -f r.html
  /usr/bin/time -f "$v -j2, page on disk: %e s wall, %U s user, %S s system" \
    "$v" screen -q -j2 --choppings t.tsv.gz --numbering sequential -o /dev/null --report r.html
done
