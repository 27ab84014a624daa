#!/usr/bin/env bash
# Measures catalog-inspect on each hostile shape of tests/inspect/hostile_catalogs.py
# at the largest size under its 64 MiB cap, in each mode (check, --json,
# --diff-default), next to sha256sum of the same file: the median wall time of
# RUNS runs (default 3) with its ratio to sha256sum's, the peak resident memory
# of the largest run and the bytes written to standard output. Each run is
# bounded by TIMEOUT seconds (default 120) and a 6 GiB address space. Prints a
# Markdown table; it judges nothing.
# Usage: scripts/bench-inspect.sh [SHAPE...]; INSPECT=PATH measures another build.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset host >/dev/null
cmake --build --preset host --target catalog-inspect >/dev/null
mkdir -p build/bench-inspect

INSPECT="${INSPECT:-build/host/src/inspect/catalog-inspect}" RUNS="${RUNS:-3}" TIMEOUT="${TIMEOUT:-120}" \
  python3 - "$@" <<'EOF'
import os, resource, select, signal, statistics, subprocess, sys, tempfile, time

sys.path.insert(0, "tests/inspect")
import hostile_catalogs

CAP = 64 << 20
INSPECT = os.environ["INSPECT"]
RUNS = int(os.environ["RUNS"])
TIMEOUT = float(os.environ["TIMEOUT"])
MODES = [("check", []), ("--json", ["--json"]), ("--diff-default", ["--diff-default"])]


def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (6 << 30, 6 << 30))


def run_once(command):
    """Wall seconds, peak RSS in bytes, output bytes, and how it ended.

    The peak comes from GNU time, which starts the command from its own small
    process: a child forked from this one would count the generator's pages."""
    with open(os.devnull, "wb") as null, tempfile.NamedTemporaryFile("r") as peak_file:
        out = subprocess.PIPE
        start = time.monotonic()
        command = ["/usr/bin/time", "-q", "-f", "%M", "-o", peak_file.name] + command
        child = subprocess.Popen(command, stdout=out, stderr=null, preexec_fn=limit_memory)
        written = 0
        deadline = start + TIMEOUT
        # Read as soon as there is output (a sleep between reads would hold a
        # program that prints megabytes at a full pipe), up to the end of it.
        fd = child.stdout.fileno()
        while True:
            ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                child.kill()
                os.wait4(child.pid, 0)
                return TIMEOUT, 0, written, "timeout"
            chunk = os.read(fd, 1 << 20)
            if not chunk:
                break
            written += len(chunk)
        _, status, _ = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        report = peak_file.read().split()
        ended = "ok"
        if os.WIFSIGNALED(status):
            ended = signal.Signals(os.WTERMSIG(status)).name
        elif os.WEXITSTATUS(status) > 128:  # GNU time's way of saying "killed by a signal"
            ended = signal.Signals(os.WEXITSTATUS(status) - 128).name
        elif os.WEXITSTATUS(status) not in (0, 1):
            ended = "exit %d" % os.WEXITSTATUS(status)
        return wall, int(report[-1]) * 1024 if report else 0, written, ended


def measure(command):
    runs = []
    for _ in range(RUNS):
        runs.append(run_once(command))
        if runs[-1][3] != "ok" or runs[-1][0] > 20:
            break  # a slow or failed shape is not worth repeating
    return (statistics.median(r[0] for r in runs), max(r[1] for r in runs),
            max(r[2] for r in runs), next((r[3] for r in runs if r[3] != "ok"), "ok"))


def mib(n):
    return "%.0f MiB" % (n / (1 << 20)) if n >= (1 << 20) else "%.1f MiB" % (n / (1 << 20))


shapes = sys.argv[1:] or list(hostile_catalogs.SHAPES)
print("| shape | file | sha256sum | " + " | ".join(m for m, _ in MODES) +
      " | peak memory | output |")
print("|---|---|---|" + "---|" * len(MODES) + "---|---|")
for shape in shapes:
    path = "build/bench-inspect/%s.clb" % shape
    size = hostile_catalogs.write(shape, CAP - (64 << 10), path)
    assert size <= CAP, (shape, size)
    base, _, _, _ = measure(["sha256sum", path])
    cells, peak, output = [], 0, 0
    for _, flags in MODES:
        wall, rss, written, ended = measure([INSPECT] + flags + [path])
        cell = "%.2f s (%.1fx)" % (wall, wall / base)
        if ended == "timeout":
            cell = "> %.0f s" % TIMEOUT
        elif ended != "ok":
            cell += " " + ended
        cells.append(cell)
        peak, output = max(peak, rss), max(output, written)
    print("| %s | %s | %.2f s | %s | %s | %s |" % (shape, mib(size), base, " | ".join(cells),
                                                mib(peak), mib(output)), flush=True)

# A sparse file one byte over the cap: refused from its size.
path = "build/bench-inspect/over-cap.clb"
with open(path, "wb") as out:
    out.truncate(CAP + 1)
base, _, _, _ = measure(["sha256sum", path])
wall, rss, written, ended = measure([INSPECT, path])
print("| over the cap (sparse) | %s | %.2f s | %.3f s, refused | | | %s | %s |" %
      (mib(CAP + 1), base, wall, mib(rss), mib(written)))
EOF
