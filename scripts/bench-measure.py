"""Runs a command several times and prints the median wall time in seconds and the
median peak resident memory in kB of the process (and the children it waited for).

    bench-measure.py RUNS COMMAND [ARGUMENT...]"""
import os
import statistics
import subprocess
import sys
import time

runs = int(sys.argv[1])
command = sys.argv[2:]
times, peaks = [], []
for _ in range(runs):
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    times.append(time.monotonic() - start)
    peaks.append(usage.ru_maxrss)
    if os.waitstatus_to_exitcode(status) not in (0,):
        sys.exit("bench: %s failed (status %d)" % (" ".join(command), status))
print("%.3f %d" % (statistics.median(times), statistics.median(peaks)))
