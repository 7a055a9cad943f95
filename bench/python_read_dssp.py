"""Times voral.read_dssp against the C++ reader and against Biopython, on one file, in one run.

    /usr/bin/python3 bench/python_read_dssp.py [build-dir] [rounds]   # default build-bench, 15

The file is the one bench_dssp_readers builds (about 100,000 residue lines from
tests/data/1r19.dssp). read_dssp_file is timed by bench_read_dssp_file, voral.read_dssp
and Biopython's make_dssp_dict here, each back to back on the file; the three take turns
three times, so that the machine's drift touches all alike. Medians of each turn; the
first call of each turn warms the caches. Targets: voral.read_dssp within 2x of
read_dssp_file, and at least 20x faster than make_dssp_dict.
"""

import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent


def build_file(build, source, keep):
    """Has bench_dssp_readers build the 100,000-line file (one short round) and keep it."""
    subprocess.run([str(build / "bench" / "bench_dssp_readers"), str(source), "1", str(keep)],
                   check=True, capture_output=True)


def cpp_read_dssp_file(build, path, rounds):
    """read_dssp_file's median (ms) and entries, from bench_read_dssp_file."""
    out = subprocess.run([str(build / "bench" / "bench_read_dssp_file"), str(path), str(rounds)],
                         check=True, capture_output=True, text=True).stdout.split()
    return float(out[0]), int(out[1])


def median_ms(fn, rounds):
    times = []
    for r in range(rounds + 1):
        t = time.perf_counter()
        fn()
        if r > 0:
            times.append((time.perf_counter() - t) * 1e3)
    return statistics.median(times)


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else "build-bench").resolve()
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    sys.path.insert(0, str(build / "python" / "site"))
    import voral
    from Bio.PDB.DSSP import make_dssp_dict

    source = HERE.parent / "tests" / "data" / "1r19.dssp"
    bio_rounds = max(3, rounds // 3)
    cpp, python, bio = [], [], []
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "big.dssp"
        build_file(build, source, path)
        rows = len(voral.read_dssp(path))
        bio_rows = len(make_dssp_dict(str(path))[1])
        for _ in range(3):
            ms, entries = cpp_read_dssp_file(build, path, rounds)
            assert entries == rows, (entries, rows)
            cpp.append(ms)
            python.append(median_ms(lambda: voral.read_dssp(path), rounds))
            bio.append(median_ms(lambda: make_dssp_dict(str(path)), bio_rounds))
    print(f"file: {rows} residue lines ({bio_rows} residues for Biopython); per turn the "
          f"median of {rounds} calls ({bio_rounds} for Biopython); three turns")
    print(f"{'reader':<22} {'ms per turn':>26} {'x C++':>7}")
    base = statistics.median(cpp)
    for name, t in [("C++ read_dssp_file", cpp), ("voral.read_dssp", python),
                    ("Bio make_dssp_dict", bio)]:
        turns = " ".join(f"{v:8.2f}" for v in t)
        print(f"{name:<22} {turns:>26} {statistics.median(t) / base:7.2f}")
    ratios = [p / c for p, c in zip(python, cpp)]
    speedups = [b / p for b, p in zip(bio, python)]
    print(f"voral.read_dssp: {min(ratios):.2f}-{max(ratios):.2f}x the C++ reader per turn "
          f"(target <= 2), {min(speedups):.1f}-{max(speedups):.1f}x faster than Biopython "
          f"(target >= 20)")

if __name__ == "__main__":
    main()
