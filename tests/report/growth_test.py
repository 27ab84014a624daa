#!/usr/bin/env python3
"""catalog-report grows at most linearly with its input: generated logs of N
and 4N lines (N/10 machines x 10 runs, a line not understood in every 50),
reported with --csv and --html. The work, counted in instructions under
valgrind's callgrind (not the clock), the peak memory beyond that of an empty
log, and the bytes written may grow at most four times, plus a margin for
sorting (n log n) and allocator granularity. Each run is bounded by a timeout
so that a quadratic report fails rather than hangs.

Usage: growth_test.py CATALOG_REPORT
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fleet_logs  # noqa: E402

WORK_LINES = 10_000       # N for the instruction count (under callgrind)
MEMORY_LINES = 200_000    # N for the memory and the output (natively)
RUNS = 10
MARGIN = 1.15             # n log n sorting, hash table growth
MEMORY_ALLOWANCE = 4 << 20
TIMEOUT = 300


def report(program, folder, log, name, under=()):
    """Output bytes, and the command's other measure file."""
    csv_path = os.path.join(folder, name + ".csv")
    html_path = os.path.join(folder, name + ".html")
    command = ["timeout", str(TIMEOUT)] + list(under) + [program, "--csv", csv_path,
                                                         "--html", html_path, "--shared", log]
    child = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if child.returncode not in (0, 1):
        raise AssertionError("%s: exit %d (124: no result within %d s) %s" % (
            name, child.returncode, TIMEOUT, child.stderr[-2000:].decode(errors="replace")))
    return len(child.stdout) + os.path.getsize(csv_path) + os.path.getsize(html_path)


def instructions(program, folder, log, name):
    out_file = os.path.join(folder, name + ".callgrind")
    report(program, folder, log, name,
           under=["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file])
    with open(out_file) as data:
        return int(re.search(r"^(?:totals|summary): (\d+)", data.read(), re.M).group(1))


def peak_memory(program, folder, log, name):
    peak_file = os.path.join(folder, name + ".peak")
    written = report(program, folder, log, name,
                     under=["/usr/bin/time", "-f", "%M", "-o", peak_file])
    with open(peak_file) as data:
        return int(data.read().split()[-1]) * 1024, written


def main(argv):
    program = argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        def log_of(lines):
            path = os.path.join(folder, "fleet-%d.log" % lines)
            fleet_logs.write_single(path, lines // RUNS, RUNS, every_bad=50)
            return path

        empty = os.path.join(folder, "empty.log")
        open(empty, "w").close()

        base = instructions(program, folder, empty, "empty")
        small = instructions(program, folder, log_of(WORK_LINES), "work-n") - base
        large = instructions(program, folder, log_of(4 * WORK_LINES), "work-4n") - base
        print("instructions beyond an empty log: %d at N=%d, %d at 4N (x%.2f)" % (
            small, WORK_LINES, large, large / small))
        if large > 4 * MARGIN * small:
            failures.append("work grew %.2f times for 4 times the lines" % (large / small))

        base_memory, _ = peak_memory(program, folder, empty, "empty")
        small_memory, small_out = peak_memory(program, folder, log_of(MEMORY_LINES), "mem-n")
        large_memory, large_out = peak_memory(program, folder, log_of(4 * MEMORY_LINES), "mem-4n")
        small_memory -= base_memory
        large_memory -= base_memory
        print("peak memory beyond an empty log: %d KiB at N=%d, %d KiB at 4N" % (
            small_memory >> 10, MEMORY_LINES, large_memory >> 10))
        print("bytes written: %d at N, %d at 4N" % (small_out, large_out))
        if large_memory > 4 * small_memory + MEMORY_ALLOWANCE:
            failures.append("memory grew from %d to %d KiB for 4 times the lines" % (
                small_memory >> 10, large_memory >> 10))
        if large_out > 4 * MARGIN * small_out:
            failures.append("output grew from %d to %d bytes for 4 times the lines" % (
                small_out, large_out))
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
