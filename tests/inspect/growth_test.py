#!/usr/bin/env python3
"""catalog-inspect grows at most linearly with its input: for each hostile
shape of hostile_catalogs.py, written at a size N and at 4N, and in each mode,
the number of findings, the bytes written and the peak memory beyond that of
inspecting an empty file may grow at most four times (plus a tenth for numbers
that take one digit more, and a small allowance for allocator granularity).
A shape whose every listing (streams, tables, findings) is past its cap of
10,000 lines at N already may not grow its output at all. Every JSON report
is read by Python's json module. Counts only, never the clock; each run is
bounded by a timeout so that a quadratic inspector fails rather than hangs.

Usage: growth_test.py CATALOG_INSPECT
"""

import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hostile_catalogs  # noqa: E402

SIZE = 256 << 10
MODES = [[], ["--json"], ["--diff-default"]]
MEMORY_ALLOWANCE = 4 << 20  # allocator and page granularity
OUTPUT_ALLOWANCE = 4 << 10
FINDINGS_ALLOWANCE = 16
TIMEOUT = 60
# Shapes with more than 10,000 directory entries, tables and findings at N:
# what the report lists of them is cut at N and at 4N alike.
CAPPED_OUTPUT = {"shared-description"}


def run(program, flags, path):
    """Findings, output bytes and peak resident bytes of one run."""
    # GNU time reports the peak of the program alone: a child of this Python
    # process would count the memory it had before it became the program.
    peak_file = path + ".peak"
    command = ["/usr/bin/time", "-f", "%M", "-o", peak_file, "timeout", str(TIMEOUT), program]
    with tempfile.TemporaryFile() as err:
        child = subprocess.run(command + flags + [path], stdout=subprocess.PIPE, stderr=err)
        out = child.stdout
        err.seek(0)
        message = err.read().decode(errors="replace")
    with open(peak_file) as peak:
        peak_kib = int(peak.read().split()[-1])
    where = "%s %s" % (os.path.basename(path), " ".join(flags))
    if child.returncode not in (0, 1):
        raise AssertionError("%s: exit %d (124: no result within %d s) %s" %
                             (where, child.returncode, TIMEOUT, message))
    text = out.decode(errors="replace")
    if flags == ["--json"]:
        report = json.loads(text)
        findings = len(report["findings"]) + report["omitted_findings"]
    else:
        verdict = re.search(r"^(?:valid: no finding|invalid: (\d+) findings?)", text, re.M)
        findings = int(verdict.group(1) or 0)
    return findings, len(out), peak_kib * 1024


def main(argv):
    program = argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        empty = os.path.join(folder, "empty.clb")
        open(empty, "wb").close()
        base_memory = max(run(program, flags, empty)[2] for flags in MODES)
        for shape in hostile_catalogs.SHAPES:
            paths = []
            for scale in (1, 4):
                path = os.path.join(folder, "%s-%d.clb" % (shape, scale))
                hostile_catalogs.write(shape, scale * SIZE, path)
                paths.append(path)
            for flags in MODES:
                small = run(program, flags, paths[0])
                large = run(program, flags, paths[1])
                mode = " ".join(flags) or "check"
                checks = [
                    ("findings", small[0], large[0], FINDINGS_ALLOWANCE),
                    ("output bytes", small[1], large[1], OUTPUT_ALLOWANCE),
                    ("memory beyond an empty file's", max(0, small[2] - base_memory),
                     max(0, large[2] - base_memory), MEMORY_ALLOWANCE),
                ]
                for what, at_n, at_4n, allowance in checks:
                    line = "%-20s %-15s %-30s N: %10d  4N: %10d" % (shape, mode, what, at_n, at_4n)
                    # A tenth more for numbers that take a digit more at 4N.
                    growth = 1.1 if what == "output bytes" and shape in CAPPED_OUTPUT else 4.4
                    if at_4n > growth * at_n + allowance:
                        failures.append(line)
                        line += "  MORE THAN LINEAR" if growth > 4 else "  GREW PAST ITS CAP"
                    print(line)
    if failures:
        print("\nGrowth beyond what is allowed:\n" + "\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
