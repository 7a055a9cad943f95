#!/usr/bin/env python3
"""TED's per-domain measures written the straightforward way, in NumPy: what a curator
without voral would write from the measures' rules (PDB lines parsed in Python, one
distance matrix row per atom of each packing centre). It prints the same columns as the
published table, so that its values can be checked, and the median time per domain.

    measures_numpy.py TABLE MODELS_DIR [ROUNDS]

TABLE is a TED table with uniprot_id (<model>_NN) and chopping columns (e.g.
tests/data/measures/final_results.subset.tsv); each model is MODELS_DIR/<model>.pdb.
"""
import csv
import hashlib
import math
import statistics
import sys
import time

import numpy as np

HYDROPHOBIC = {"GLY", "ALA", "LEU", "ILE", "VAL", "PRO", "PHE", "MET", "TRP"}
MASS = {"C": 12.0107, "N": 14.0067, "O": 15.9994, "S": 32.065}
ONE = {"ALA": "A", "ARG": "R", "ASN": "N", "ASP": "D", "CYS": "C", "GLN": "Q", "GLU": "E",
       "GLY": "G", "HIS": "H", "ILE": "I", "LEU": "L", "LYS": "K", "MET": "M", "PHE": "F",
       "PRO": "P", "SER": "S", "THR": "T", "TRP": "W", "TYR": "Y", "VAL": "V"}


def read_atoms(path):
    atoms = []
    with open(path) as f:
        for line in f:
            if line.startswith("ENDMDL"):
                break
            if not line.startswith(("ATOM", "HETATM")):
                continue
            element = line[76:78].strip().upper() or line[12:16].strip()[0]
            atoms.append((line[:6].strip(), line[12:16].strip(), line[16], line[17:20],
                          int(line[22:26]), float(line[30:38]), float(line[38:46]),
                          float(line[46:54]), float(line[60:66]), element))
    return atoms


def segments(chopping):
    return [tuple(int(x) for x in s.split("-")) for s in chopping.split("_")]


def measure(atoms, chopping):
    segs = segments(chopping)
    dom = [a for a in atoms if any(lo <= a[4] <= hi for lo, hi in segs)]
    xyz = np.array([a[5:8] for a in dom])
    res = np.array([a[4] for a in dom])
    # packing density
    altloc_res = {a[4] for a in dom if a[2] != " "}
    counts = []
    for r in sorted({a[4] for a in dom if a[3] in HYDROPHOBIC and a[4] not in altloc_res}):
        centre = xyz[res == r]
        d2 = ((centre[:, None, :] - xyz[None, :, :]) ** 2).sum(axis=2)
        counts.append(len(np.unique(res[(d2 <= 25).any(axis=0)])))
    packing = round(sum(counts) / len(counts), 3) if counts else float("nan")
    # normalised radius of gyration
    heavy = [a for a in dom if a[0] == "ATOM" and a[9] not in ("H", "D")]
    m = np.array([MASS[a[9]] for a in heavy])
    p = np.array([a[5:8] for a in heavy])
    M = m.sum()
    rg = math.sqrt((m * (p ** 2).sum(axis=1)).sum() / M - (((m[:, None] * p).sum(axis=0) / M) ** 2).sum())
    voxels = {tuple(int(v / 5) for v in q) for q in xyz}
    r = (125 * len(voxels)) ** (1 / 3) * 3 / 4 * math.pi
    nrg = round(rg / math.sqrt(0.6 * r * r), 3)
    plddt = float(np.mean(sorted(a[8] for a in dom if a[0] == "ATOM" and a[1] == "CA")))
    seq = "".join(ONE.get(a[3], "") for a in dom if a[1] == "CA")
    return (hashlib.md5(seq.encode()).hexdigest(), sum(hi - lo + 1 for lo, hi in segs), len(segs),
            packing, nrg, float("%.4f" % plddt))


def main():
    table, models = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    rows = list(csv.DictReader(open(table), delimiter="\t"))
    times = []
    for row in rows:
        model = row["uniprot_id"].rsplit("_", 1)[0]
        best = []
        for _ in range(rounds):
            t0 = time.perf_counter()
            values = measure(read_atoms(f"{models}/{model}.pdb"), row["chopping"])
            best.append(time.perf_counter() - t0)
        times.append(statistics.median(best))
        print("\t".join([row["uniprot_id"]] + [str(v) for v in values]))
    print(f"numpy: {len(rows)} domains, median {statistics.median(times) * 1e3:.2f} ms a domain "
          f"(model read included), mean {statistics.mean(times) * 1e3:.2f} ms", file=sys.stderr)


if __name__ == "__main__":
    main()
