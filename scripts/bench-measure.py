"""Runs a command several times and prints the median wall time in seconds and the
median peak resident memory in kB of the process (and the children it waited for).
With --against, runs the other command before each run of the first, in pairs, and
prints the first's figures, the other's, and the median of the pairs' time ratios.

    bench-measure.py RUNS COMMAND [ARGUMENT...] [--against COMMAND [ARGUMENT...]]"""
import os
import statistics
import subprocess
import sys
import time


def run(command):
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) not in (0,):
        sys.exit("bench: %s failed (status %d)" % (" ".join(command), status))
    return time.monotonic() - start, usage.ru_maxrss


runs = int(sys.argv[1])
arguments = sys.argv[2:]
if "--against" in arguments:
    at = arguments.index("--against")
    command, other = arguments[:at], arguments[at + 1:]
else:
    command, other = arguments, None
ours, theirs = [], []
for _ in range(runs):
    if other:
        theirs.append(run(other))
    ours.append(run(command))


def medians(figures):
    return statistics.median(t for t, _ in figures), statistics.median(k for _, k in figures)


if other:
    ratio = statistics.median(a[0] / b[0] for a, b in zip(ours, theirs))
    print("%.3f %d %.3f %d %.2f" % (*medians(ours), *medians(theirs), ratio))
else:
    print("%.3f %d" % medians(ours))
