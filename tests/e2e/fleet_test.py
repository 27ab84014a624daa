#!/usr/bin/env python3
r"""A fleet repaired at once: many machines, each its own Wine prefix set up as
one Windows version and state and with its own time zone, run
deploy/startup.cmd all at the same moment, each appending its line to its own
file in the log folder on one share. The whole fleet runs the script twice,
then once more with the log pointed at one shared file that another writer
holds for the first seconds.

usage: fleet_test.py --exe-i686 EXE --exe-x86_64 EXE --image-writer PROGRAM
                     --template DIR --work DIR [--i686-machines N]
                     [--keep-logs DIR]

Each machine is a clone of the template prefix (made by `wineprefix.py
template`) under --work, which must be on the template's file system. The
startup script and the executable lie in a folder mapped as drive N: (the
policy's script folder); the share \\fileserver\logs is one host folder behind
every machine, and the script's log folder \\fileserver\logs\catalog\ a folder
in it. Run as root, every machine gets its own computer name (a UTS namespace
for its Wine server; host names in small letters, one of them longer than 15
characters); otherwise all carry the host's name and lines are matched to
machines by their other fields. Each machine's Wine runs with its own TZ: UTC,
or a zone whose offset is whole hours (America/New_York) or not
(Asia/Kolkata, America/St_Johns, Asia/Kathmandu).

Checked in every round: no box anywhere (relay trace), each script's exit
status, each machine's catalog file (created or completed byte for byte and
then left alone; or left alone, or absent, throughout), exactly one whole line
per machine with the fields right for that machine (the repaired ones
"present" from the second round on), its time YYYY-MM-DDThh:mm:ss+hh:mm with
the offset of the machine's zone, which turned to UTC falls within the round,
and no line of an earlier round changed.

Rounds 1 and 2, the log folder: the folder holds exactly one file per machine,
named <COMPUTERNAME>.log as Wine's GetComputerNameA gives the name (the host
name in capitals, cut to 15 characters), with that machine's lines only, one
after round 1 and two after round 2; nothing else is in the folder or the
share; no machine waited (no open or lock refused, no pause).

Round 3, one shared file (a copy of the script whose LOG names
\\fileserver\logs\catalog.log): the test locks the file's lock byte until the
relay traces, read as the tools run, show that half the fleet has paused 3 s
or more before the log. One line per machine in that file, and
the folder's files unchanged. From each machine's relay trace: one pause after
each refused open or lock, and the last attempt taken; the pause before
attempt k+1 (k from 0) at most min(2000, 50 * 2^k) ms; at most 10 attempts and
1.5 more per second of pauses (the former fixed 50 ms pause made 20 a second);
pauses not all the same once there are 3, one over 100 ms once there are 7;
no two machines with 3 or more drew the same pauses; and at least half the
fleet paused 3 s or more (met the log held).

After round 2, catalog-report reads the log folder, expecting every machine
and one more that never ran: the host build on the host folder, and the i686
catalog-report.exe under Wine, in one machine's prefix, through the folder's
UNC path. Both must give one CSV row per machine with its latest outcome,
status, platform fields and 2 runs, the one that never ran as unseen with 0
runs, and exit status 1.
"""

from __future__ import annotations

import argparse
import collections
import concurrent.futures
import contextlib
import csv
import ctypes
import dataclasses
import datetime
import fcntl
import io
import os
import pathlib
import re
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zoneinfo

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "scripts" / "wine"))
sys.path.insert(0, str(REPO / "tests" / "report"))
import log_line  # noqa: E402
import relay  # noqa: E402
import run_result  # noqa: E402
import wineprefix  # noqa: E402
from path_snapshot import snapshot  # noqa: E402

STARTUP_SCRIPT = REPO / "deploy" / "startup.cmd"
# The copy of the script for the shared-file round: the same script, its LOG
# naming one file instead of the folder.
SHARED_LOG_SCRIPT = "startup-shared-log.cmd"
EXE_NAME = "catalog-restore.exe"
CATALOG_RELATIVE = pathlib.PurePosixPath("Registration", "R0000000000cd.clb")
LOG_SHARE = ("fileserver", "logs")  # \\fileserver\logs, one host folder
LOG_FOLDER = "catalog"  # startup.cmd's LOG, \\fileserver\logs\catalog\, a folder in it
SHARED_LOG = "catalog.log"  # the shared-file round's log, \\fileserver\logs\catalog.log
SCRIPT_DRIVE = "n:"
# How far (seconds) a line's time may lie outside its round: the time is cut
# to whole seconds, and the round's moments are taken around the scripts.
TIME_SLACK = 2
# The outcomes that leave the whole image at the catalog path.
WRITTEN = ("created", "completed")
# The size of the residue that each state leaves at the catalog path, as a
# completing run's line names it.
RESIDUE_SIZES = {"empty_file": 0}
# The backoff of a writer that finds a shared log held, in milliseconds.
BACKOFF_BASE, BACKOFF_CAP = 50, 2000
# A machine paused this long in all (ms) met the log held by the test, not only
# another machine's write.
LONG_WAIT = 3000


@dataclasses.dataclass(frozen=True)
class Machine:
    name: str  # the host name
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
    # The first run's outcome; the later runs' is "present" after "created"
    # or "completed" and the same otherwise.
    outcome: str = "created"
    # Platform id, version and service-pack text as the line gives them.
    logged: tuple[str, str, str] | None = None
    # The machine's time zone, its Wine's TZ.
    zone: str = "UTC"

    @property
    def platform(self) -> tuple[str, str, str]:
        return self.logged or ("2", self.version, self.csd)

    @property
    def status(self) -> int:
        return log_line.status_of(self.outcome)

    @property
    def computer_name(self) -> str:
        """The name GetComputerNameA gives under Wine: the host name in
        capitals, cut to 15 characters."""
        return self.name.upper()[:15]


FLEET = [
    Machine("fleet-01"),
    Machine("fleet-02", before="empty_file", outcome="completed", zone="Asia/Kolkata"),
    Machine("fleet-03", csd="Service Pack 2", outcome="not-target", zone="America/St_Johns"),
    Machine("fleet-04"),
    Machine("fleet-05", before="image", outcome="present", zone="America/New_York"),
    Machine("fleet-06", before="no_registration", outcome="error"),
    Machine("fleet-07", version="5.1", build="2600", outcome="not-target",
            zone="Asia/Kathmandu"),
    Machine("fleet-08", wine_version="win98", outcome="not-target", logged=("1", "4.10", " A ")),
    Machine("fleet-09", version="4.0", build="1381", csd="Service Pack 6", outcome="not-target",
            zone="Asia/Kolkata"),
    Machine("fleet-10", version="5.2", build="3790", csd="Service Pack 1",
            outcome="not-target"),
    Machine("fleet-11", before="directory", outcome="present", zone="America/New_York"),
    Machine("fleet-12", csd="", outcome="not-target"),
    Machine("fleet-13", csd="Service Pack 1a", zone="America/St_Johns"),
    Machine("fleet-14-longer-name", csd="Service Pack 3", outcome="not-target"),
]


@dataclasses.dataclass
class Node:
    """A machine of the fleet as set up: its prefix and which build it runs."""

    machine: Machine
    arch: str
    prefix: pathlib.Path
    scripts: pathlib.Path  # the folder mapped as N:, with the scripts and the build

    @property
    def catalog(self) -> pathlib.Path:
        return wineprefix.windows_dir(self.prefix) / CATALOG_RELATIVE

    @property
    def trace(self) -> pathlib.Path:
        """The relay trace of the script running now, written as it runs."""
        return self.prefix.with_name(self.prefix.name + ".trace")


@dataclasses.dataclass
class Outcome:
    node: Node
    run: run_result.RunResult
    seconds: float


@dataclasses.dataclass
class Round:
    number: int
    outcomes: list[Outcome]
    began: float  # the wall clock (seconds since the epoch) as the scripts were started
    ended: float  # and once the last one had ended


# Each prefix's time zone. Wine takes its time zone from the TZ of the process
# that starts it; wineprefix.py hands its runs this process's environment, so
# that environment gets each prefix's TZ here.
ZONES: dict[pathlib.Path, str] = {}
_wine_environment = wineprefix.environment


def _environment_with_zone(prefix: pathlib.Path, trace: bool = False) -> dict[str, str]:
    env = _wine_environment(prefix, trace)
    zone = ZONES.get(prefix.resolve())
    if zone:
        env["TZ"] = zone
    return env


wineprefix.environment = _environment_with_zone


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
    ZONES[node.prefix.resolve()] = m.zone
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


def shared_log_script(script: str) -> str:
    """startup.cmd with its LOG naming the shared file. The script must name
    the log folder that the test maps."""
    folder = "\\\\" + "\\".join(LOG_SHARE + (LOG_FOLDER,)) + "\\"
    found = re.findall(r"^set LOG=(.*)$", script, re.MULTILINE)
    if found != [folder]:
        raise ValueError(f"{STARTUP_SCRIPT} sets LOG to {found}, expected once to {folder}")
    shared = "\\\\" + "\\".join(LOG_SHARE + (SHARED_LOG,))
    return script.replace(f"set LOG={folder}", f"set LOG={shared}")


def run_script(node: Node, script: str, start: threading.Barrier) -> Outcome:
    """A startup script as Group Policy would run it, traced."""
    start.wait()
    began = time.monotonic()
    run = wineprefix.run_script(node.prefix, SCRIPT_DRIVE.upper() + "\\" + script,
                                node.scripts / EXE_NAME, trace_file=node.trace)
    return Outcome(node, run, time.monotonic() - began)


# The byte that a writer of the log locks while it appends its line (offset
# 4 GiB); Wine's file locks are the system's, so this process can hold it too.
LOCK_OFFSET = 1 << 32


# How long the holder of the log holds it at most: a guard against a fleet
# that never pauses, far beyond what a round takes.
LONGEST_HOLD = 600

# The inotify events of a file written to, or closed after writing.
IN_MODIFY = 0x2
IN_CLOSE_WRITE = 0x8


class TraceWatch:
    """Wakes its waiter when a trace file in the watched folders is written to
    or closed, or when one of the runs ends: the moments at which what the
    traces show can have changed."""

    def __init__(self, folders: set[pathlib.Path], runs: list[concurrent.futures.Future]):
        libc = ctypes.CDLL(None, use_errno=True)
        self.inotify = libc.inotify_init1(os.O_CLOEXEC)
        if self.inotify < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1 failed")
        for folder in folders:
            if libc.inotify_add_watch(self.inotify, bytes(folder),
                                      IN_MODIFY | IN_CLOSE_WRITE) < 0:
                raise OSError(ctypes.get_errno(), f"cannot watch {folder}")
        self.ended, self.end_signal = os.pipe()
        # A run may end after the watch is closed: its signal then goes
        # nowhere, never to a descriptor that has been reused meanwhile.
        self.lock = threading.Lock()
        self.closed = False
        for run in runs:
            run.add_done_callback(self._signal_end)

    def _signal_end(self, _: concurrent.futures.Future) -> None:
        with self.lock:
            if not self.closed:
                os.write(self.end_signal, b".")

    def wait(self, timeout: float) -> None:
        """Waits for a change, at most timeout seconds, and takes in what
        came meanwhile."""
        ready, _, _ = select.select([self.inotify, self.ended], [], [], max(timeout, 0))
        for fd in ready:
            os.read(fd, 1 << 16)

    def close(self) -> None:
        with self.lock:
            self.closed = True
            for fd in (self.inotify, self.ended, self.end_signal):
                os.close(fd)


def paused_so_far(node: Node) -> list[int]:
    """The pauses that the machine's tool has begun so far in this round."""
    return waits(wineprefix.calls_so_far(node.trace, node.scripts / EXE_NAME)).pauses


def hold_log(file, nodes: list[Node], runs: list[concurrent.futures.Future]) -> str:
    """Another writer holding the log, whose lock byte `file` holds locked:
    keeps it until half the fleet has paused LONG_WAIT or more before the log
    (their tools' relay traces show the pauses begun), then all go for the
    log at about the same moment. It lets go sooner only when every script
    has ended or after LONGEST_HOLD; the backoff's check then finds too few
    long waits. It looks at the traces again each time one is written or a
    script ends. Returns how long it held the log and why it let go."""
    began = time.monotonic()
    wanted = len(nodes) // 2
    watch = TraceWatch({n.trace.parent for n in nodes}, runs)
    try:
        while True:
            long_waits = sum(sum(paused_so_far(n)) >= LONG_WAIT for n in nodes)
            if long_waits >= wanted:
                why = f"{long_waits} machines had paused {LONG_WAIT / 1000:.0f} s or more"
                break
            if all(r.done() for r in runs):
                why = f"every script ended, {long_waits} machines having paused long"
                break
            if time.monotonic() - began > LONGEST_HOLD:
                why = f"it was held {LONGEST_HOLD} s, {long_waits} machines having paused long"
                break
            watch.wait(LONGEST_HOLD - (time.monotonic() - began))
    finally:
        watch.close()
    fcntl.lockf(file, fcntl.LOCK_UN, 1, LOCK_OFFSET)
    return f"{time.monotonic() - began:.0f} s from the start, until {why}"


def run_fleet(number: int, nodes: list[Node], script: str,
              held_log: pathlib.Path | None) -> Round:
    start = threading.Barrier(len(nodes) + 1)
    with concurrent.futures.ThreadPoolExecutor(len(nodes) + 1) as pool, \
            contextlib.ExitStack() as stack:
        holder = None
        if held_log:
            # Held before any machine starts.
            held = stack.enter_context(open(held_log, "r+b"))
            fcntl.lockf(held, fcntl.LOCK_EX, 1, LOCK_OFFSET)
        for n in nodes:
            n.trace.unlink(missing_ok=True)  # an earlier round's
        runs = [pool.submit(run_script, n, script, start) for n in nodes]
        start.wait()
        if held_log:
            holder = pool.submit(hold_log, held, nodes, runs)
        began = time.time()
        outcomes = [r.result() for r in runs]
        ended = time.time()
        if holder:
            print(f"fleet: round {number}: the log was held for {holder.result()}")
    return Round(number, outcomes, began, ended)


def log_lines(log: bytes) -> tuple[list[list[str]], list[str]]:
    """The log's lines split into fields, and what is wrong with its shape."""
    problems = []
    text = log.decode("latin-1")
    if text and not text.endswith(log_line.LINE_END):
        problems.append(f"the log does not end with a line break: ...{text[-80:]!r}")
    lines = []
    for number, raw in enumerate(text.split(log_line.LINE_END)[:-1], 1):
        fields = log_line.fields(raw)
        if fields is None:
            problems.append(f"line {number} is not eight tab-separated fields: {raw!r}")
        else:
            lines.append(fields)
    return lines, problems


def new_lines(before: dict[str, bytes], now: dict[str, bytes],
              folder: bool) -> tuple[list[tuple[str, list[str]]], list[str]]:
    """The lines that the files gained since `before` ({file name: content}),
    each with its file's name, and what is wrong: a file changed otherwise or
    gone, a line of the wrong shape, and in the log folder a line in the file
    of another name than its computer's."""
    lines, problems = [], []
    for name in sorted(before.keys() - now.keys()):
        problems.append(f"{name} is gone")
    for name, data in sorted(now.items()):
        old = before.get(name, b"")
        if data[:len(old)] != old:
            problems.append(f"{name}: the lines of the earlier rounds were changed")
        fields_list, shape = log_lines(data[len(old):])
        problems += [f"{name}: {p}" for p in shape]
        for fields in fields_list:
            computer = fields[log_line.COMPUTER]
            if folder and computer + ".log" != name:
                problems.append(f"{name}: a line of computer {computer!r}, which goes to "
                                f"{computer}.log")
            lines.append((name, fields))
    return lines, problems


# A machine the report is told to expect that never ran: listed as unseen.
NEVER_SEEN = "FLEET-99"
CSV_HEADER = ["computer", "outcome", "status", "time", "platform", "version", "service_pack",
              "message", "runs", "expected"]


def check_report(rows: list[list[str]], status: int, round_number: int) -> list[str]:
    """What catalog-report made of the log folder after round_number rounds:
    one row per machine with its latest outcome, its fields and its number of
    runs, the expected machine that never ran as unseen, and status 1 (some
    machine is in error, one is unseen)."""
    problems = []
    if status != 1:
        problems.append(f"catalog-report ended with status {status}, expected 1")
    if not rows or rows[0] != CSV_HEADER:
        return problems + [f"catalog-report's CSV header is {rows[:1]}"]
    by_name = {row[0]: row for row in rows[1:]}
    expected = {m.computer_name: m for m in FLEET}
    if sorted(by_name) != sorted(list(expected) + [NEVER_SEEN]):
        problems.append(f"catalog-report's machines are {sorted(by_name)}")
    for name, machine in expected.items():
        row = by_name.get(name)
        outcome = round_outcome(machine, round_number)
        want = [outcome, str(log_line.status_of(outcome)), *machine.platform]
        if row is None or row[1:3] + row[4:7] != want or row[8] != str(round_number):
            problems.append(f"catalog-report's row for {name} is {row}, expected outcome, status, "
                            f"platform {want} and {round_number} runs")
    if by_name.get(NEVER_SEEN, [])[1:] != ["unseen", "", "", "", "", "", "", "0", "yes"]:
        problems.append(f"catalog-report's row for {NEVER_SEEN} is {by_name.get(NEVER_SEEN)}")
    return problems


def run_report_host(report: pathlib.Path, folder: pathlib.Path,
                    work: pathlib.Path) -> tuple[list[list[str]], int]:
    """The host catalog-report on the log folder, with every machine and one
    more expected; its CSV rows and its exit status."""
    expect = work / "expected-machines.txt"
    expect.write_text("# the fleet\n" + "".join(f"{m.computer_name}\n" for m in FLEET)
                      + f"\n{NEVER_SEEN}\n")
    done = subprocess.run([str(report), "--expect", str(expect), "--csv", "-", str(folder)],
                          capture_output=True, text=True, timeout=60)
    return list(csv.reader(io.StringIO(done.stdout))), done.returncode


def run_report_wine(report: pathlib.Path, node: "Node", work: pathlib.Path) -> tuple[list[list[str]], int]:
    """The Windows catalog-report in one machine's prefix, reading the log
    folder through its UNC path, with the same machines expected."""
    expect = node.prefix / "drive_c" / "expected-machines.txt"
    shutil.copyfile(work / "expected-machines.txt", expect)
    loader = wineprefix.WINE32 if node.arch == "i686" else wineprefix.WINE64
    with tempfile.TemporaryFile() as out:
        status = subprocess.run(
            [loader, str(report), "--expect", "C:\\expected-machines.txt", "--csv", "-",
             "\\\\" + "\\".join(LOG_SHARE) + "\\" + LOG_FOLDER + "\\"],
            env=wineprefix.environment(node.prefix), stdin=subprocess.DEVNULL, stdout=out,
            stderr=subprocess.DEVNULL, timeout=300).returncode
        out.seek(0)
        text = out.read().decode("latin-1")
    return list(csv.reader(io.StringIO(text))), status


def folder_files(folder: pathlib.Path) -> tuple[dict[str, bytes], list[str]]:
    """The files in a folder as the file system names them, and whatever else
    is in it."""
    files, others = {}, []
    if folder.is_dir():
        for entry in sorted(folder.iterdir()):
            if entry.is_file() and not entry.is_symlink():
                files[entry.name] = entry.read_bytes()
            else:
                others.append(entry.name)
    return files, others


def expected_key(machine: Machine, outcome: str) -> tuple[str, ...]:
    """Platform id, version, service-pack text, outcome, status and message
    that a machine's line must hold; of an error's message only the call."""
    platform_id, version, csd = machine.platform
    if outcome == "not-target":
        message = log_line.not_target_message(machine.platform)
    elif outcome == "error":
        message = "CreateFile"
    elif outcome == "completed":
        message = log_line.completed_catalog(RESIDUE_SIZES[machine.before])
    else:
        message = ""
    return (platform_id, version, csd, outcome, str(log_line.status_of(outcome)), message)


def line_key(fields: list[str]) -> tuple[str, ...]:
    """The same fields of a line. The system's text after an error's call is
    Wine's own wording: it must be there, but is not compared."""
    *platform, outcome, status, message = fields[log_line.PLATFORM:]
    if outcome == "error":
        call, colon, text = message.partition(": ")
        message = call if colon and text.strip() else message
    return (*platform, outcome, status, message)


def round_outcome(machine: Machine, round_number: int) -> str:
    return "present" if round_number >= 2 and machine.outcome in WRITTEN else machine.outcome


def zone_offsets(zone: str, rnd: Round) -> set[str]:
    """The zone's offset from UTC as a line gives it, +hh:mm or -hh:mm, at the
    round's start and at its end (two, should daylight saving begin or end
    between them)."""
    offsets = set()
    for moment in (rnd.began, rnd.ended):
        minutes = round(datetime.datetime.fromtimestamp(moment, zoneinfo.ZoneInfo(zone))
                        .utcoffset().total_seconds() / 60)
        offsets.add(f"{'-' if minutes < 0 else '+'}{abs(minutes) // 60:02}:{abs(minutes) % 60:02}")
    return offsets


def time_problem(field: str, offsets: set[str], rnd: Round) -> str | None:
    """What is wrong with a line's time, given the offsets its machine may be
    at: its form, its offset, or the moment it names outside the round."""
    offset = field[log_line.LOCAL_TIME_LENGTH:]
    if not log_line.is_log_time(field) or not offset:
        return f"time {field!r} is not YYYY-MM-DDThh:mm:ss+hh:mm"
    if offset not in offsets:
        return f"time {field!r}: offset {offset}, expected {' or '.join(sorted(offsets))}"
    moment = datetime.datetime.fromisoformat(field).timestamp()
    if not rnd.began - TIME_SLACK <= moment <= rnd.ended + TIME_SLACK:
        return (f"time {field!r} is {moment - rnd.began:+.0f} s from the round's start, "
                f"which lasted {rnd.ended - rnd.began:.0f} s")
    return None


def check_round(rnd: Round, named: bool, lines: list[tuple[str, list[str]]], log_file,
                before: dict[str, tuple | None]) -> list[str]:
    """Everything one round of the fleet must show: `lines` are the lines this
    round wrote, each with the name of its file, `log_file(machine)` the file
    a machine's line must be in, `before` each catalog path before the round."""
    problems = []
    where = f"round {rnd.number}"
    for o in rnd.outcomes:
        m = o.node.machine
        outcome = round_outcome(m, rnd.number)
        who = f"{where}, {m.name} ({o.node.arch}, expects {outcome})"
        if o.run.named("MessageBoxA"):
            problems.append(f"{who}: a box was shown\n{o.run.describe()}")
        if o.run.status != m.status or not o.run.named("ExitProcess"):
            problems.append(f"{who}: script status {o.run.status}, expected {m.status}\n"
                            f"{o.run.describe()}")
        if outcome in WRITTEN:
            if snapshot(o.node.catalog) is None or o.node.catalog.read_bytes() != OPTIONS.image:
                problems.append(f"{who}: the catalog file is not the image")
        elif snapshot(o.node.catalog) != before[m.name]:
            problems.append(f"{who}: the catalog path changed")

    if len(lines) != len(rnd.outcomes):
        problems.append(f"{where}: {len(lines)} whole lines for {len(rnd.outcomes)} machines")
    if named:
        by_name = collections.defaultdict(list)
        for file_name, fields in lines:
            by_name[fields[log_line.COMPUTER]].append((file_name, fields))
        for o in rnd.outcomes:
            m = o.node.machine
            found = by_name.pop(m.computer_name, [])
            wanted = expected_key(m, round_outcome(m, rnd.number))
            if len(found) != 1:
                problems.append(f"{where}, {m.name}: {len(found)} lines named "
                                f"{m.computer_name!r}")
                continue
            file_name, fields = found[0]
            if file_name != log_file(m):
                problems.append(f"{where}, {m.name}: its line is in {file_name}, "
                                f"expected {log_file(m)}")
            if line_key(fields) != wanted:
                problems.append(f"{where}, {m.name}: fields {fields[log_line.PLATFORM:]}, "
                                f"expected {list(wanted)}")
            wrong_time = time_problem(fields[log_line.TIME], zone_offsets(m.zone, rnd), rnd)
            if wrong_time:
                problems.append(f"{where}, {m.name} ({m.zone}): {wrong_time}")
        for name in by_name:
            problems.append(f"{where}: a line of no machine of the fleet: {name!r}")
    else:
        # One name for all: the lines must match the machines as a whole, each
        # with the offset of a machine of its kind.
        def key(machine: Machine) -> tuple[str, ...]:
            return (*expected_key(machine, round_outcome(machine, rnd.number)),
                    min(zone_offsets(machine.zone, rnd)))
        wanted = collections.Counter(key(o.node.machine) for o in rnd.outcomes)
        got = collections.Counter(
            (*line_key(fields), fields[log_line.TIME][log_line.LOCAL_TIME_LENGTH:])
            for _, fields in lines)
        if got != wanted:
            problems.append(f"{where}: lines {dict(got)}, expected {dict(wanted)}")
        any_offset = set().union(*(zone_offsets(m.zone, rnd) for m in FLEET))
        for _, fields in lines:
            wrong_time = time_problem(fields[log_line.TIME], any_offset, rnd)
            if wrong_time:
                problems.append(f"{where}: {wrong_time}")
    return problems


@dataclasses.dataclass
class Waits:
    """A machine's attempts at the log, from its relay trace."""

    attempts: int  # opens of the log
    opens_refused: int
    locks_refused: int
    pauses: list[int]  # milliseconds, in order

    @property
    def refusals(self) -> int:
        return self.opens_refused + self.locks_refused


def waits(calls: list[relay.Call]) -> Waits:
    """What the calls of a run, ended or still going, show of its attempts."""
    def named(function: str) -> list[relay.Call]:
        return [c for c in calls if c.function == function]

    opens = [c for c in named("CreateFileA")
             if c.args[0].text and c.args[0].text.lower().endswith(".log")]
    return Waits(len(opens),
                 sum(1 for c in opens if c.retval in (0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF)),
                 sum(1 for c in named("LockFile") if c.retval == 0),
                 [c.args[0].u32 for c in named("Sleep")])


def longest_pause(attempt: int) -> int:
    """The longest pause before attempt k + 1: min(cap, base * 2^k)."""
    return min(BACKOFF_CAP, BACKOFF_BASE << min(attempt, 16))


def check_backoff(rnd: Round) -> list[str]:
    """What the machines' traces must show of the backoff against a held log."""
    problems = []
    where = f"round {rnd.number}"
    drawn = collections.defaultdict(list)
    long_waits = 0
    for o in rnd.outcomes:
        name, w = o.node.machine.name, waits(o.run.calls)
        who = f"{where}, {name} ({o.node.arch})"
        paused = sum(w.pauses) / 1000
        long_waits += paused * 1000 >= LONG_WAIT
        if len(w.pauses) != w.refusals or w.attempts != w.refusals + 1:
            problems.append(f"{who}: {w.attempts} attempts, {w.refusals} refused, "
                            f"{len(w.pauses)} pauses: expected one pause after each refusal "
                            f"and the last attempt taken")
        over = [f"{p} ms before attempt {k + 2}" for k, p in enumerate(w.pauses)
                if p > longest_pause(k)]
        if over:
            problems.append(f"{who}: pauses over their bound: {', '.join(over)}")
        if w.attempts > 10 + 1.5 * paused:
            problems.append(f"{who}: {w.attempts} attempts in {paused:.1f} s of pauses, more "
                            f"than 10 + 1.5 a second (a 50 ms pause makes 20 a second)")
        if len(w.pauses) >= 3 and len(set(w.pauses)) == 1:
            problems.append(f"{who}: all {len(w.pauses)} pauses of {w.pauses[0]} ms")
        if len(w.pauses) >= 7 and max(w.pauses) <= longest_pause(1):
            problems.append(f"{who}: {len(w.pauses)} pauses that do not grow: "
                            f"{w.pauses[:12]}{' ...' if len(w.pauses) > 12 else ''}")
        if len(w.pauses) >= 3:
            drawn[tuple(w.pauses)].append(name)
    for pauses, names in drawn.items():
        if len(names) > 1:
            problems.append(f"{where}: {' and '.join(names)} drew the same pauses {list(pauses)}")
    if long_waits < len(rnd.outcomes) // 2:
        problems.append(f"{where}: {long_waits} machines paused {LONG_WAIT / 1000:.0f} s or "
                        f"more, expected half the fleet to meet the log held")
    return problems


def contention(rnd: Round) -> str:
    """What the machines met at the log: opens refused (sharing), locks
    refused, pauses; and what a pause of a fixed 50 ms would have made of the
    same time."""
    parts = []
    for o in rnd.outcomes:
        w = waits(o.run.calls)
        if w.refusals or w.pauses:
            paused = sum(w.pauses)
            parts.append(f"{o.node.machine.name}: {w.attempts} attempts ({w.opens_refused} "
                         f"opens refused, {w.locks_refused} locks refused), {len(w.pauses)} "
                         f"pauses of {' '.join(map(str, w.pauses))} ms, {paused / 1000:.1f} s "
                         f"in all (a 50 ms pause: {paused // 50 + 1} attempts)")
    return "".join(f"\n  {p}" for p in parts) or " no machine had to wait"


class Options:
    image: bytes


OPTIONS = Options()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--exe-i686", type=pathlib.Path, required=True)
    parser.add_argument("--exe-x86_64", type=pathlib.Path, required=True)
    parser.add_argument("--image-writer", type=pathlib.Path, required=True)
    parser.add_argument("--report", type=pathlib.Path, required=True,
                        help="the host catalog-report, run on the log folder after round 2")
    parser.add_argument("--report-i686", type=pathlib.Path, required=True,
                        help="the i686 catalog-report.exe, run under Wine on the folder's UNC path")
    parser.add_argument("--template", type=pathlib.Path, required=True)
    parser.add_argument("--work", type=pathlib.Path, required=True)
    parser.add_argument("--i686-machines", type=int, default=3,
                        help="how many machines run the i686 build (the rest x86_64)")
    parser.add_argument("--keep-logs", type=pathlib.Path,
                        help="copy the share's logs (the folder and the shared file) here "
                             "at the end, to compare two builds of catalog-report on them")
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
        shared_script = shared_log_script(STARTUP_SCRIPT.read_text())
    except (wineprefix.WineError, ValueError) as error:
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
        folder = share / LOG_FOLDER
        folder.mkdir(parents=True)
        netlogon = {}
        for arch, exe in exes.items():
            netlogon[arch] = work / f"scripts-{arch}"
            netlogon[arch].mkdir()
            shutil.copy(exe, netlogon[arch] / EXE_NAME)
            shutil.copy(STARTUP_SCRIPT, netlogon[arch] / STARTUP_SCRIPT.name)
            (netlogon[arch] / SHARED_LOG_SCRIPT).write_text(shared_script)

        # The i686 build takes some of each kind of machine: the first ones.
        archs = ["i686" if i < args.i686_machines else "x86_64" for i in range(len(FLEET))]
        nodes = [Node(m, arch, work / m.name, netlogon[arch]) for m, arch in zip(FLEET, archs)]
        began = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            list(pool.map(lambda n: set_up(n, args.template.resolve(), share), nodes))
        print(f"fleet: {len(nodes)} machines set up in {time.monotonic() - began:.0f} s "
              f"({sum(n.arch == 'i686' for n in nodes)} run the i686 build; time zones "
              f"{', '.join(sorted({m.zone for m in FLEET}))})")
        named = os.geteuid() == 0
        if not named:
            print("fleet: not root, so every machine has the host's name; lines are matched "
                  "by their other fields")

        problems: list[str] = []
        files_before: dict[str, bytes] = {}
        for number in (1, 2, 3):
            shared = number == 3
            catalogs_before = {n.machine.name: snapshot(n.catalog) for n in nodes}
            log = share / SHARED_LOG
            if shared:
                log.touch()
            rnd = run_fleet(number, nodes, SHARED_LOG_SCRIPT if shared else STARTUP_SCRIPT.name,
                            log if shared else None)
            slowest = max(rnd.outcomes, key=lambda o: o.seconds)
            print(f"fleet: round {number}: {len(nodes)} machines at once in "
                  f"{rnd.ended - rnd.began:.0f} s (slowest {slowest.node.machine.name}, "
                  f"{slowest.node.arch}, {slowest.seconds:.0f} s), the log "
                  f"{'one shared file' if shared else 'a folder'}")
            print(f"fleet: round {number}: at the log:{contention(rnd)}")

            files, others = folder_files(folder)
            share_holds = sorted(p.name for p in share.iterdir())
            expected_share = sorted([LOG_FOLDER] + ([SHARED_LOG] if shared else []))
            if others or share_holds != expected_share:
                problems.append(f"round {number}: the share holds {share_holds} and the folder "
                                f"{sorted(files) + others}, expected the share {expected_share}")
            if shared:
                if files != files_before:
                    problems.append(f"round {number}: the log folder's files changed")
                lines, shape = new_lines({}, {SHARED_LOG: log.read_bytes()}, folder=False)
                print(f"fleet: round {number}: lines in the order "
                      f"{' '.join(fields[log_line.COMPUTER] for _, fields in lines)}")
                problems += [f"round {number}: {p}" for p in shape]
                problems += check_round(rnd, named, lines, lambda m: SHARED_LOG,
                                        catalogs_before)
                problems += check_backoff(rnd)
                continue

            print(f"fleet: round {number}: the log folder holds {' '.join(files)}")
            if named and sorted(files) != sorted(m.computer_name + ".log" for m in FLEET):
                problems.append(f"round {number}: the log folder holds {sorted(files)}, "
                                f"expected one <COMPUTERNAME>.log per machine")
            if not named and len(files) != 1:
                problems.append(f"round {number}: the log folder holds {sorted(files)}, "
                                f"expected one file for the one computer name")
            lines, shape = new_lines(files_before, files, folder=True)
            problems += [f"round {number}: {p}" for p in shape]
            problems += check_round(rnd, named, lines, lambda m: m.computer_name + ".log",
                                    catalogs_before)
            if named:
                problems += [f"round {number}: {o.node.machine.name} waited for its own file"
                             for o in rnd.outcomes if waits(o.run.calls) != Waits(1, 0, 0, [])]
            if named and number == 2:
                # The fleet's state as the report tool sees it: on the host, and
                # on Windows (i686, in the first i686 machine) through the share.
                rows, status = run_report_host(args.report, folder, work)
                problems += [f"host {p}" for p in check_report(rows, status, number)]
                i686 = next(n for n in nodes if n.arch == "i686")
                rows, status = run_report_wine(args.report_i686, i686, work)
                problems += [f"i686 {p}" for p in check_report(rows, status, number)]
                print(f"fleet: round {number}: catalog-report (host and i686 under Wine) read "
                      f"the folder: {len(rows) - 1} machines")
            files_before = files
        for problem in problems:
            print(f"FAIL: {problem}")
        print(f"fleet: {'passed' if not problems else f'{len(problems)} problems'}")
        return 1 if problems else 0
    finally:
        for node in nodes:
            wineprefix.stop(node.prefix)
        if args.keep_logs and (work / "logs").is_dir():
            shutil.copytree(work / "logs", args.keep_logs, dirs_exist_ok=True)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
