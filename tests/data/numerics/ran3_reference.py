#!/usr/bin/env python3
"""Knuth's subtractive generator written independently from the published algorithm
(Numerical Recipes in C, second edition, routine ran3: MBIG = 1000000000,
MSEED = 161803398, MZ = 0, FAC = 1.0e-9; the start value is |MSEED - |seed|| mod MBIG).
Prints, for the given seed, the first COUNT values of mj and the deviate mj * FAC formed
in double precision and rounded to single precision (as %.9g, which reads back to the
same single-precision value).

Usage: ran3_reference.py SEED COUNT"""
import struct
import sys

MBIG, MSEED, MZ, FAC = 1000000000, 161803398, 0, 1.0e-9


def generator(seed):
    ma = [0] * 56
    mj = abs(MSEED - abs(seed)) % MBIG
    ma[55] = mj
    mk = 1
    for i in range(1, 55):
        ii = (21 * i) % 55
        ma[ii] = mk
        mk = mj - mk
        if mk < MZ:
            mk += MBIG
        mj = ma[ii]
    for _ in range(4):
        for i in range(1, 56):
            ma[i] -= ma[1 + (i + 30) % 55]
            if ma[i] < MZ:
                ma[i] += MBIG
    inext, inextp = 0, 31
    while True:
        inext = 1 if inext == 55 else inext + 1
        inextp = 1 if inextp == 55 else inextp + 1
        mj = ma[inext] - ma[inextp]
        if mj < MZ:
            mj += MBIG
        ma[inext] = mj
        yield mj


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


if __name__ == "__main__":
    seed, count = int(sys.argv[1]), int(sys.argv[2])
    g = generator(seed)
    for _ in range(count):
        mj = next(g)
        print(mj, "%.9g" % single(mj * FAC))
