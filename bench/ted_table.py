#!/usr/bin/env python3
"""Writes a TED-form chopping table of synthetic chains to standard output:
id md5 nres ndom chopping score, one chain a line, for the chopping benchmarks.

    bench/ted_table.py [chains] [seed] | gzip > t.tsv.gz

The shapes follow TED's domain tables of AlphaFold models: chain lengths log-normal around
300 residues (40 to 2,700), about one chain in eight without domains (NULL), one to three
domains for most of the rest and up to a dozen for long chains, one domain in four
discontinuous: most domains in 1 or 2 segments, some in 3 to 6. Domains cover 60-95% of a
chain and never overlap. The same seed gives the same table.
"""

import random
import sys


def domain_count(rng, nres):
    if rng.random() < 0.12:
        return 0
    most = max(1, min(12, nres // 90))
    n = 1 + int(rng.expovariate(1.1))
    return min(n, most)


def segment_count(rng):
    r = rng.random()
    if r < 0.74:
        return 1
    if r < 0.93:
        return 2
    return rng.randint(3, 6)


def chopping(rng, nres, ndom):
    """ndom non-overlapping domains as TED writes them, in order of first residue."""
    segments = [segment_count(rng) for _ in range(ndom)]
    pieces = sum(segments)
    start = 1 + int(nres * rng.uniform(0.0, 0.15))
    end = nres - int(nres * rng.uniform(0.0, 0.15))
    if end - start + 1 < pieces * 4:  # too short for so many pieces: one segment each
        segments = [1] * ndom
        pieces = ndom
    cuts = sorted(rng.sample(range(start + 1, end), pieces - 1)) if pieces > 1 else []
    bounds = [start] + cuts + [end + 1]
    labels = [d for d, k in enumerate(segments) for _ in range(k)]
    rng.shuffle(labels)
    ranges = {d: [] for d in range(ndom)}
    for p, d in enumerate(labels):
        lo, hi = bounds[p], bounds[p + 1] - 1
        gap = rng.randint(0, 3) if hi - lo > 8 else 0  # linkers left out of every domain
        ranges[d].append((lo, hi - gap))
    order = sorted(ranges.values(), key=lambda r: r[0][0])
    return ",".join("_".join(f"{lo}-{hi}" for lo, hi in r) for r in order)


def main():
    chains = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    out = sys.stdout
    lines = []
    for i in range(chains):
        nres = max(40, min(2700, int(rng.lognormvariate(5.7, 0.55))))
        ndom = domain_count(rng, nres)
        text = chopping(rng, nres, ndom) if ndom else "NULL"
        accession = f"A0A{i:07d}"
        md5 = f"{rng.getrandbits(128):032x}"
        lines.append(f"AF-{accession}-F1-model_v4\t{md5}\t{nres}\t{ndom}\t{text}\t{rng.random():.4f}\n")
        if len(lines) == 10000:
            out.write("".join(lines))
            lines = []
    out.write("".join(lines))


if __name__ == "__main__":
    main()
