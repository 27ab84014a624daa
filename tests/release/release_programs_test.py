#!/usr/bin/env python3
"""Every program of the release, unpacked from its zip, starts under Wine
and answers: catalog-restore.exe /? shows its "Usage" box (information icon)
and ends with status 0; catalog-report.exe and catalog-inspect.exe print
their usage (--help) and the project's version (--version), status 0; and
catalog-report.exe reads a small log folder (three machines' NAME.log files,
a run in error among them) and prints its summary, status 1.

The x86_64 build runs all of these. The i686 build, which on a kernel
without 32-bit support runs under qemu-user at about 10 s a start, runs one
of each program's, enough to show that it starts and does its work.

Each build runs in its own clone of the e2e tests' template prefix (made by
`wineprefix.py template`) with one Wine server for all its runs; the two
builds run side by side.

usage: release_programs_test.py --source DIR --win32 DIR --win64 DIR --version VERSION
                                --template DIR --work DIR [unittest options]
"""

from __future__ import annotations

import concurrent.futures
import dataclasses
import datetime
import pathlib
import re
import shutil
import sys
import time
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parents[1] / "scripts/wine"))
sys.path.insert(0, str(HERE.parents[1] / "tests/report"))
import assembled  # noqa: E402
import log_line  # noqa: E402
import wineprefix  # noqa: E402

_parser = assembled.command_line(__doc__.split("\n\n")[0])
_parser.add_argument("--template", type=pathlib.Path, required=True,
                     help="the template prefix, made by wineprefix.py template")
ARGS, UNITTEST_ARGS = _parser.parse_known_args()

MB_ICONMASK = 0xF0
MB_ICONINFORMATION = 0x40


def _zone(hours: int, minutes: int = 0) -> datetime.timezone:
    return datetime.timezone(datetime.timedelta(hours=hours, minutes=minutes))


# The log folder catalog-report reads, as C:\logs in the prefix: {computer:
# its runs in order, (time, outcome)}, in three time zones.
LOGS = {
    "PC-0001": [(datetime.datetime(2025, 3, 1, 8, 0, 5, tzinfo=_zone(1)), "created"),
                (datetime.datetime(2025, 3, 2, 8, 1, 0, tzinfo=_zone(1)), "present")],
    "PC-0002": [(datetime.datetime(2025, 3, 1, 9, 0, 0, tzinfo=_zone(5, 30)), "not-target")],
    "PC-0003": [(datetime.datetime(2025, 3, 1, 7, 30, 0, tzinfo=_zone(-5)), "error")],
}
LOG_FOLDER = "C:\\logs"
NOW = "2025-03-03T00:00:00+00:00"  # a day after the last run: none stale, no clock ahead


@dataclasses.dataclass(frozen=True)
class Run:
    """A run of a program of the release and what it must show: its status
    and, as a regular expression, the first line of its output (of its one
    box's text for the GUI program, whose box caption is "Usage")."""
    program: str
    arguments: tuple[str, ...]
    status: int
    first_line: str
    on_i686: bool  # run on the i686 build too

    @property
    def name(self) -> str:
        return " ".join([self.program, *self.arguments])


VERSION = re.escape(ARGS.version)
RUNS = [
    Run("catalog-restore.exe", ("/?",), 0, r"catalog-restore \[/verify\] .*", True),
    Run("catalog-report.exe", ("--help",), 0, r"Usage: catalog-report .*", False),
    Run("catalog-report.exe", ("--version",), 0, rf"catalog-report {VERSION}", False),
    Run("catalog-report.exe", ("--now", NOW, LOG_FOLDER), 1,
        r"catalog-report: 3 machines seen in 4 lines of 3 files", True),
    Run("catalog-inspect.exe", ("--help",), 0, r"Usage: catalog-inspect .*", False),
    Run("catalog-inspect.exe", ("--version",), 0, rf"catalog-inspect {VERSION}", True),
]
GUI_PROGRAMS = {"catalog-restore.exe"}


@dataclasses.dataclass
class Shown:
    """What a run showed: its status, the first line of its output or box,
    the whole of what it showed (for a failure message) and its wall time."""
    status: int
    first_line: str
    whole: str
    seconds: float


def show(prefix: pathlib.Path, exe: pathlib.Path, arch: str, run: Run) -> Shown:
    began = time.monotonic()
    if run.program in GUI_PROGRAMS:
        result = wineprefix.run(prefix, exe, arch, arguments=run.arguments)
        # The usage box is longer than the trace shows a text: its start is enough.
        boxes = result.boxes_as_traced()
        whole = result.report()
        usage = [box for box in boxes if box.caption == "Usage"
                 and box.style & MB_ICONMASK == MB_ICONINFORMATION]
        first_line = usage[0].text.split("\r\n")[0] if len(boxes) == 1 and usage else (
            f"not one Usage box with the information icon: {len(boxes)} boxes")
        return Shown(result.status, first_line, whole, time.monotonic() - began)
    result = wineprefix.run_console(prefix, exe, arch, arguments=run.arguments)
    whole = f"standard output:\n{result.out}standard error:\n{result.err}"
    first_line = result.out.splitlines()[0].rstrip("\r") if result.out else "(no output)"
    return Shown(result.status, first_line, whole, time.monotonic() - began)


def run_build(arch: str, release: pathlib.Path, work: pathlib.Path) -> dict[str, Shown]:
    """Every run of the arch in one prefix with one Wine server, removed
    afterwards: {run name: shown}."""
    prefix = work / f"prefix-{arch}"
    folder = release / "x86_64" if arch == "x86_64" else release
    wineprefix.clone(ARGS.template.resolve(), prefix)
    try:
        logs = prefix / "drive_c" / "logs"
        logs.mkdir()
        for computer, runs in LOGS.items():
            (logs / f"{computer}.log").write_bytes("".join(
                log_line.line(moment, computer, outcome) for moment, outcome in runs).encode())
        began = time.monotonic()
        wineprefix.start(prefix)
        print(f"{arch}: prefix started in {time.monotonic() - began:.1f} s", flush=True)
        shown = {}
        for run in RUNS:
            if arch == "x86_64" or run.on_i686:
                shown[run.name] = show(prefix, folder / run.program, arch, run)
                print(f"{arch}: {run.name}: status {shown[run.name].status} "
                      f"in {shown[run.name].seconds:.1f} s", flush=True)
        return shown
    finally:
        wineprefix.stop(prefix)
        shutil.rmtree(prefix, ignore_errors=True)


class ReleasePrograms(unittest.TestCase):
    @classmethod
    def setUpClass(cls) -> None:
        for arch in wineprefix.ARCHES:
            wineprefix.stop(ARGS.work / f"prefix-{arch}")  # left by a run that was killed
        work = assembled.fresh_folder(ARGS.work)
        archive = assembled.assemble(ARGS, work / "dist")
        release = assembled.unpack(archive, work / "unpacked", ARGS.version)
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            builds = {arch: pool.submit(run_build, arch, release, work)
                      for arch in wineprefix.ARCHES}
            cls.shown = {arch: build.result() for arch, build in builds.items()}

    def test_each_program_starts_and_answers(self) -> None:
        for arch in wineprefix.ARCHES:
            for run in RUNS:
                if arch == "i686" and not run.on_i686:
                    continue
                with self.subTest(f"{arch}: {run.name}"):
                    shown = self.shown[arch][run.name]
                    self.assertEqual(shown.status, run.status, shown.whole)
                    self.assertRegex(shown.first_line, f"^{run.first_line}$", shown.whole)


if __name__ == "__main__":
    if not wineprefix.is_complete_template(ARGS.template):
        sys.exit(f"{ARGS.template} is not a complete template prefix: make it with "
                 f"scripts/wine/wineprefix.py template {ARGS.template}")
    unittest.main(argv=[sys.argv[0], *UNITTEST_ARGS])
