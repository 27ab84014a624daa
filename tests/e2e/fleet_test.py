#!/usr/bin/env python3
"""A fleet repaired at once: many machines, each its own Wine prefix set up as
one Windows version and state, run deploy/startup.cmd all at the same moment,
every one appending its line to the same log on one shared folder. Then the
whole fleet runs again.

usage: fleet_test.py --exe-i686 EXE --exe-x86_64 EXE --image-writer PROGRAM
                     --template DIR --work DIR [--i686-machines N]

Each machine is a clone of the template prefix (made by `wineprefix.py
template`) under --work, which must be on the template's file system. The
startup script and the executable lie in a folder mapped as drive N: (the
policy's script folder); the log folder is the share \\\\fileserver\\logs in
every machine, one host folder behind it. Run as root, every machine gets its
own computer name (a UTS namespace for its Wine server); otherwise all carry
the host's name and lines are matched to machines by their other fields.

Checked: no box anywhere (relay trace), each script's exit status, each
machine's catalog file (created or completed byte for byte, left alone, or
absent), exactly one whole line per machine in the log with the fields right
for that machine, and in the second run one more line per machine (the
repaired ones now "present") and no catalog file changed.
"""

from __future__ import annotations

import argparse
import collections
import concurrent.futures
import dataclasses
import fcntl
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "scripts" / "wine"))
import run_result  # noqa: E402
import wineprefix  # noqa: E402

STARTUP_SCRIPT = REPO / "deploy" / "startup.cmd"
EXE_NAME = "catalog-restore.exe"
CATALOG_RELATIVE = pathlib.PurePosixPath("Registration", "R0000000000cd.clb")
LOG_SHARE = ("fileserver", "logs")  # \\fileserver\logs, as startup.cmd names it
LOG_NAME = "catalog.log"
SCRIPT_DRIVE = "n:"
TIME_FIELD = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$")
# The outcomes that leave the whole image at the catalog path, and those of
# status 0.
WRITTEN = ("created", "completed")
SUCCEEDED = WRITTEN + ("present",)
# The size of the residue that each state leaves at the catalog path, as a
# completing run's line names it.
RESIDUE_SIZES = {"empty_file": 0}


@dataclasses.dataclass(frozen=True)
class Machine:
    name: str
    csd: str = "Service Pack 1"
    version: str = "5.0"
    build: str = "2195"
    # One of Wine's own versions instead (platform, version and text then
    # come from Wine's table; `logged` says what they are).
    wine_version: str | None = None
    # What is at the catalog path before the first run: nothing, the image, an
    # empty file (what an interrupted write may leave), a directory; or the
    # Registration folder is missing.
    before: str = "nothing"
    # The first run's outcome; the second run's is "present" after "created"
    # or "completed" and the same otherwise.
    outcome: str = "created"
    # Platform id, version and service-pack text as the line gives them.
    logged: tuple[str, str, str] | None = None

    @property
    def platform(self) -> tuple[str, str, str]:
        return self.logged or ("2", self.version, self.csd)

    @property
    def status(self) -> int:
        return 0 if self.outcome in SUCCEEDED else 1


FLEET = [
    Machine("FLEET-01"),
    Machine("FLEET-02", before="empty_file", outcome="completed"),
    Machine("FLEET-03", csd="Service Pack 2", outcome="not-target"),
    Machine("FLEET-04"),
    Machine("FLEET-05", before="image", outcome="present"),
    Machine("FLEET-06", before="no_registration", outcome="error"),
    Machine("FLEET-07", version="5.1", build="2600", outcome="not-target"),
    Machine("FLEET-08", wine_version="win98", outcome="not-target", logged=("1", "4.10", " A ")),
    Machine("FLEET-09", version="4.0", build="1381", csd="Service Pack 6", outcome="not-target"),
    Machine("FLEET-10", version="5.2", build="3790", csd="Service Pack 1",
            outcome="not-target"),
    Machine("FLEET-11", before="directory", outcome="present"),
    Machine("FLEET-12", csd="", outcome="not-target"),
    Machine("FLEET-13", csd="Service Pack 1a"),
    Machine("FLEET-14", csd="Service Pack 3", outcome="not-target"),
]


@dataclasses.dataclass
class Node:
    """A machine of the fleet as set up: its prefix and which build it runs."""

    machine: Machine
    arch: str
    prefix: pathlib.Path
    scripts: pathlib.Path  # the folder mapped as N:, with the script and the build

    @property
    def catalog(self) -> pathlib.Path:
        return wineprefix.windows_dir(self.prefix) / CATALOG_RELATIVE


@dataclasses.dataclass
class Outcome:
    node: Node
    run: run_result.RunResult
    seconds: float


def snapshot(path: pathlib.Path) -> tuple | None:
    if not os.path.lexists(path):
        return None
    st = path.lstat()
    content = b"\0".join(sorted(p.name.encode() for p in path.iterdir())) \
        if path.is_dir() else path.read_bytes()
    return (path.is_dir(), st.st_size, st.st_mtime_ns, st.st_ino, content)


def start_named(prefix: pathlib.Path, name: str) -> None:
    """Starts the prefix's Wine server, which fixes the computer name the
    machine reports, in a UTS namespace with that host name (root only)."""
    if os.geteuid() != 0:
        wineprefix.start(prefix)
        return
    code = (f"import sys; sys.path.insert(0, {str(REPO / 'scripts' / 'wine')!r}); "
            f"import wineprefix, pathlib; wineprefix.start(pathlib.Path({str(prefix)!r}))")
    subprocess.run(["unshare", "--uts", "sh", "-c", 'hostname "$0" && exec "$@"', name,
                    sys.executable, "-c", code], check=True, timeout=300)


def set_up(node: Node, template: pathlib.Path, share: pathlib.Path) -> None:
    m = node.machine
    wineprefix.clone(template, node.prefix)
    start_named(node.prefix, m.name)
    wineprefix.set_version(node.prefix, m.csd, m.version, m.build, m.wine_version)
    devices = node.prefix / "dosdevices"
    (devices / SCRIPT_DRIVE).symlink_to(node.scripts)
    unc = devices / "unc" / LOG_SHARE[0]
    unc.mkdir(parents=True, exist_ok=True)
    (unc / LOG_SHARE[1]).symlink_to(share)
    if m.before == "no_registration":
        return
    node.catalog.parent.mkdir()
    if m.before == "image":
        node.catalog.write_bytes(OPTIONS.image)
    elif m.before == "empty_file":
        node.catalog.touch()
    elif m.before == "directory":
        node.catalog.mkdir()


def run_script(node: Node, start: threading.Barrier) -> Outcome:
    """The startup script as Group Policy would run it, traced."""
    start.wait()
    began = time.monotonic()
    run = wineprefix.run_script(node.prefix, SCRIPT_DRIVE.upper() + "\\" + STARTUP_SCRIPT.name,
                                node.scripts / EXE_NAME)
    return Outcome(node, run, time.monotonic() - began)


# The byte that a writer of the log locks while it appends its line (offset
# 4 GiB); Wine's file locks are the system's, so this process can hold it too.
LOCK_OFFSET = 1 << 32


def running_tools() -> int:
    count = 0
    for cmdline in pathlib.Path("/proc").glob("[0-9]*/cmdline"):
        try:
            if EXE_NAME.encode() in cmdline.read_bytes():
                count += 1
        except OSError:
            pass
    return count


def hold_log(log: pathlib.Path, released: threading.Event, machines: int) -> float:
    """Another writer holding the log: locks its byte until half the fleet's
    tools have been running for a while (20 s at most, well inside the 30 s
    that a tool waits), so that many meet it held and then all go for the log
    at the same moment. Returns the seconds held."""
    with open(log, "r+b") as file:
        fcntl.lockf(file, fcntl.LOCK_EX, 1, LOCK_OFFSET)
        began = time.monotonic()
        while time.monotonic() - began < 12 and running_tools() < machines // 2:
            time.sleep(0.2)
        time.sleep(max(0.0, min(8.0, 20 - (time.monotonic() - began))))
        fcntl.lockf(file, fcntl.LOCK_UN, 1, LOCK_OFFSET)
        released.set()
        return time.monotonic() - began


def run_fleet(nodes: list[Node], held_log: pathlib.Path | None) -> tuple[list[Outcome], float]:
    start = threading.Barrier(len(nodes) + 1)
    released = threading.Event()
    with concurrent.futures.ThreadPoolExecutor(len(nodes) + 1) as pool:
        holder = pool.submit(hold_log, held_log, released, len(nodes)) if held_log else None
        runs = [pool.submit(run_script, n, start) for n in nodes]
        start.wait()
        began = time.monotonic()
        outcomes = [r.result() for r in runs]
        seconds = time.monotonic() - began
        if holder:
            print(f"fleet: the log was held for {holder.result():.0f} s from the start")
    return outcomes, seconds


def log_lines(log: bytes) -> tuple[list[list[str]], list[str]]:
    """The log's lines split into fields, and what is wrong with its shape."""
    problems = []
    if log and not log.endswith(b"\r\n"):
        problems.append(f"the log does not end with a line break: ...{log[-80:]!r}")
    lines = []
    for number, raw in enumerate(log.split(b"\r\n")[:-1], 1):
        text = raw.decode("latin-1")
        fields = text.split("\t")
        if len(fields) != 8 or "\r" in text or "\n" in text:
            problems.append(f"line {number} is not eight tab-separated fields: {text!r}")
        else:
            lines.append(fields)
    return lines, problems


def expected_key(machine: Machine, outcome: str) -> tuple[str, ...]:
    """Platform id, version, service-pack text, outcome, status and message
    that a machine's line must hold; of an error's message only the call."""
    platform_id, version, csd = machine.platform
    status = "0" if outcome in SUCCEEDED else "1"
    if outcome == "not-target":
        message = f"PlatformId = {platform_id} Version = {version} szCSDVersion = {csd}"
    elif outcome == "error":
        message = "CreateFile"
    elif outcome == "completed":
        message = f"partial catalog of {RESIDUE_SIZES[machine.before]} bytes completed"
    else:
        message = ""
    return (platform_id, version, csd, outcome, status, message)


def line_key(fields: list[str]) -> tuple[str, ...]:
    """The same fields of a line. The system's text after an error's call is
    Wine's own wording: it must be there, but is not compared."""
    *platform, outcome, status, message = fields[2:]
    if outcome == "error":
        call, colon, text = message.partition(": ")
        message = call if colon and text.strip() else message
    return (*platform, outcome, status, message)


def round_outcome(machine: Machine, round_number: int) -> str:
    return "present" if round_number == 2 and machine.outcome in WRITTEN else machine.outcome


def check_run(outcomes: list[Outcome], round_number: int, named: bool, log: bytes,
              before: dict[str, tuple | None]) -> list[str]:
    """Everything one round of the fleet must show: `log` holds the lines of
    this round only, `before` each catalog path before it."""
    problems = []
    for o in outcomes:
        m = o.node.machine
        outcome = round_outcome(m, round_number)
        where = f"round {round_number}, {m.name} ({o.node.arch}, expects {outcome})"
        if o.run.named("MessageBoxA"):
            problems.append(f"{where}: a box was shown\n{o.run.describe()}")
        if o.run.status != m.status or not o.run.named("ExitProcess"):
            problems.append(f"{where}: script status {o.run.status}, expected {m.status}\n"
                            f"{o.run.describe()}")
        if outcome in WRITTEN:
            if snapshot(o.node.catalog) is None or o.node.catalog.read_bytes() != OPTIONS.image:
                problems.append(f"{where}: the catalog file is not the image")
        elif snapshot(o.node.catalog) != before[m.name]:
            problems.append(f"{where}: the catalog path changed")

    lines, shape = log_lines(log)
    problems += [f"round {round_number}: {p}" for p in shape]
    if len(lines) + len(shape) != len(outcomes):
        problems.append(f"round {round_number}: {len(lines) + len(shape)} lines for "
                        f"{len(outcomes)} machines")
    for fields in lines:
        if not TIME_FIELD.match(fields[0]):
            problems.append(f"round {round_number}: time {fields[0]!r} is not ISO 8601")
    if named:
        by_name = collections.defaultdict(list)
        for fields in lines:
            by_name[fields[1]].append(fields)
        for o in outcomes:
            m = o.node.machine
            found = by_name.pop(m.name, [])
            wanted = expected_key(m, round_outcome(m, round_number))
            if len(found) != 1:
                problems.append(f"round {round_number}, {m.name}: {len(found)} lines")
            elif line_key(found[0]) != wanted:
                problems.append(f"round {round_number}, {m.name}: fields {found[0][2:]}, "
                                f"expected {list(wanted)}")
        for name in by_name:
            problems.append(f"round {round_number}: a line of no machine of the fleet: {name!r}")
    else:
        wanted = collections.Counter(expected_key(o.node.machine,
                                                  round_outcome(o.node.machine, round_number))
                                     for o in outcomes)
        got = collections.Counter(line_key(fields) for fields in lines)
        if got != wanted:
            problems.append(f"round {round_number}: lines {dict(got)}, expected {dict(wanted)}")
    return problems


def contention(outcomes: list[Outcome]) -> str:
    """What the machines met at the log: opens refused (sharing), locks
    refused, pauses; and the order in which their lines went in."""
    parts = []
    for o in outcomes:
        log_opens = [c for c in o.run.named("CreateFileA")
                     if c.args[0].text and c.args[0].text.endswith(LOG_NAME)]
        refused = sum(1 for c in log_opens if c.retval in (0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF))
        locks = o.run.named("LockFile")
        lock_refused = sum(1 for c in locks if c.retval == 0)
        pauses = len(o.run.named("Sleep"))
        if refused or lock_refused or pauses:
            parts.append(f"{o.node.machine.name}: {refused} opens refused, "
                         f"{lock_refused} locks refused, {pauses} pauses")
    return "; ".join(parts) or "no machine had to wait"


class Options:
    image: bytes


OPTIONS = Options()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--exe-i686", type=pathlib.Path, required=True)
    parser.add_argument("--exe-x86_64", type=pathlib.Path, required=True)
    parser.add_argument("--image-writer", type=pathlib.Path, required=True)
    parser.add_argument("--template", type=pathlib.Path, required=True)
    parser.add_argument("--work", type=pathlib.Path, required=True)
    parser.add_argument("--i686-machines", type=int, default=3,
                        help="how many machines run the i686 build (the rest x86_64)")
    args = parser.parse_args()

    exes = {"i686": args.exe_i686.resolve(), "x86_64": args.exe_x86_64.resolve()}
    for exe in exes.values():
        if not exe.is_file():
            print(f"fleet_test: {exe} is missing: build it first (scripts/build.sh win32 win64)",
                  file=sys.stderr)
            return 1
    if not (args.template / wineprefix.TEMPLATE_MARK).is_file():
        print(f"fleet_test: {args.template} is not a complete template prefix: make it with "
              f"scripts/wine/wineprefix.py template {args.template}", file=sys.stderr)
        return 1
    try:
        for arch in wineprefix.ARCHES:
            wineprefix.check_installed(arch)
    except wineprefix.WineError as error:
        print(f"fleet_test: {error}", file=sys.stderr)
        return 1

    args.work.mkdir(parents=True, exist_ok=True)
    work = pathlib.Path(tempfile.mkdtemp(prefix="fleet-", dir=args.work.resolve()))
    nodes: list[Node] = []
    try:
        image_file = work / "image.bin"
        subprocess.run([str(args.image_writer), str(image_file)], check=True)
        OPTIONS.image = image_file.read_bytes()

        share = work / "logs"
        share.mkdir()
        netlogon = {}
        for arch, exe in exes.items():
            netlogon[arch] = work / f"scripts-{arch}"
            netlogon[arch].mkdir()
            shutil.copy(exe, netlogon[arch] / EXE_NAME)
            shutil.copy(STARTUP_SCRIPT, netlogon[arch] / STARTUP_SCRIPT.name)

        # The i686 build takes some of each kind of machine: the first ones.
        archs = ["i686" if i < args.i686_machines else "x86_64" for i in range(len(FLEET))]
        nodes = [Node(m, arch, work / m.name.lower(), netlogon[arch])
                 for m, arch in zip(FLEET, archs)]
        began = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            list(pool.map(lambda n: set_up(n, args.template.resolve(), share), nodes))
        print(f"fleet: {len(nodes)} machines set up in {time.monotonic() - began:.0f} s "
              f"({sum(n.arch == 'i686' for n in nodes)} run the i686 build)")
        named = os.geteuid() == 0
        if not named:
            print("fleet: not root, so every machine has the host's name; lines are matched "
                  "by their other fields")

        log = share / LOG_NAME
        problems: list[str] = []
        log_before = b""
        for round_number in (1, 2):
            catalogs_before = {n.machine.name: snapshot(n.catalog) for n in nodes}
            # The second round meets the log held by another writer.
            outcomes, seconds = run_fleet(nodes, log if round_number == 2 else None)
            data = log.read_bytes() if log.exists() else b""
            if data[:len(log_before)] != log_before:
                problems.append(f"round {round_number}: the lines of round 1 were changed")
            round_log = data[len(log_before):]
            log_before = data
            slowest = max(outcomes, key=lambda o: o.seconds)
            print(f"fleet: round {round_number}: {len(nodes)} machines at once in {seconds:.0f} s "
                  f"(slowest {slowest.node.machine.name}, {slowest.node.arch}, "
                  f"{slowest.seconds:.0f} s)")
            print(f"fleet: round {round_number}: at the log: {contention(outcomes)}")
            order = [line.split(b"\t")[1].decode("latin-1")
                     for line in round_log.split(b"\r\n")[:-1] if b"\t" in line]
            print(f"fleet: round {round_number}: lines in the order {' '.join(order)}")
            problems += check_run(outcomes, round_number, named, round_log, catalogs_before)
            if round_number == 2 and not any(c.retval == 0 for o in outcomes
                                             for c in o.run.named("LockFile")):
                problems.append("round 2: no machine met the log held")
        for problem in problems:
            print(f"FAIL: {problem}")
        print(f"fleet: {'passed' if not problems else f'{len(problems)} problems'}")
        return 1 if problems else 0
    finally:
        for node in nodes:
            wineprefix.stop(node.prefix)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
