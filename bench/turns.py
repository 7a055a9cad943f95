"""Times short commands taking turns run by run: on a shared machine the load moves, and
turns give each command the same share of it. Each run is spawned (standard output to
/dev/null) and timed to its end; the first 10 runs of each are dropped. The spawning
costs every command alike.

Usage: turns.py RUNS NAME=COMMAND...   (COMMAND split at blanks)
Prints one line per command: NAME, median ms, min ms, median and min as x the first's.
"""
import os
import statistics
import sys
import time

runs = int(sys.argv[1])
named = [arg.split("=", 1) for arg in sys.argv[2:]]
commands = [command.split() for _, command in named]
times = [[] for _ in commands]
devnull = os.open(os.devnull, os.O_WRONLY)
for run in range(runs + 10):
    for i, c in enumerate(commands):
        start = time.perf_counter()
        pid = os.posix_spawn(c[0], c, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)])
        os.waitpid(pid, 0)
        if run >= 10:
            times[i].append(time.perf_counter() - start)
med = [statistics.median(t) for t in times]
low = [min(t) for t in times]
for (name, _), m, lo in zip(named, med, low):
    print(f"{name} {1000 * m:.3f} {1000 * lo:.3f} {m / med[0]:.2f} {lo / low[0]:.2f}")
