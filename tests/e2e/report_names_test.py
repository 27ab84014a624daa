#!/usr/bin/env python3
r"""catalog-report.exe under Wine on the names a Windows folder can hold: each
log is listed and opened by its wide name, as the file system names it, so
the file read is the file listed.

- PC-Ω.log, a name outside the ANSI code page, beside a real PC-O.log: the
  ANSI listing gave PC-Ω.log as PC-O.log and read PC-O's log in its place.
  Now it is the log of "PC-Ω", no computer's name, whose line for PC-O is a
  line in the wrong file (as one in "a b.log" would be); PC-O's state is its
  own log's.
- CON.log, NUL.log, AUX.log, PRN.log, COM1.log and LPT1.log, made on the Linux
  side: files, each the log of its machine, not the devices that Win32 reads
  in such names; the folder named in several spellings (drive-relative, with
  .., with /, through a share's UNC path) is the same folder of files.
- A folder named outside the ANSI code page on the command line (C:\Ωlogs),
  with the --expect file and the CSV in it: found, read and written.
- Each run's history (--history) beside its CSV: a row a day from the runs'
  day to --now's, the last row the counts of the CSV's outcomes.

The x86_64 build runs every case; the i686 build (under qemu-user, about
10 s a run, where the kernel cannot run 32-bit programs) one that has them
all. Each build runs in its own clone of the e2e
tests' template prefix (made by `wineprefix.py template`), the share
\\fileserver\logs being the prefix's drive C.

usage: report_names_test.py --exe-i686 EXE --exe-x86_64 EXE --template DIR --work DIR
                            [unittest options]
"""

from __future__ import annotations

import argparse
import concurrent.futures
import csv
import dataclasses
import datetime
import pathlib
import shutil
import sys
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "scripts" / "wine"))
sys.path.insert(0, str(REPO / "tests" / "report"))
import log_line  # noqa: E402
import wineprefix  # noqa: E402

_parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
for _arch in wineprefix.ARCHES:
    _parser.add_argument(f"--exe-{_arch}", type=pathlib.Path, required=True,
                         help=f"catalog-report.exe of the {_arch} build")
_parser.add_argument("--template", type=pathlib.Path, required=True,
                     help="the template prefix, made by wineprefix.py template")
_parser.add_argument("--work", type=pathlib.Path, required=True,
                     help="a folder for the prefixes, on the template's file system")
ARGS, UNITTEST_ARGS = _parser.parse_known_args()

RUN_TIME = datetime.datetime(2025, 3, 1, 8, 0, 0, tzinfo=datetime.timezone.utc)
NOW = "2025-03-03T00:00:00+00:00"  # two days after the runs: none stale
SHARE = ("fileserver", "logs")  # \\fileserver\logs: the prefix's drive C

DEVICE_NAMES = ("CON", "NUL", "AUX", "PRN", "COM1", "LPT1")

# The folders in drive C: {folder: {file name: (time, computer its line
# names, outcome)}}. The line in PC-Ω.log is PC-O's latest, were it believed.
FOLDERS = {
    "omega": {"PC-Ω.log": (RUN_TIME + datetime.timedelta(hours=1), "PC-O", "error"),
              "PC-O.log": (RUN_TIME, "PC-O", "created")},
    "devices": {f"{name}.log": (RUN_TIME, name, "created") for name in DEVICE_NAMES},
    "Ωlogs": {"PC-0001.log": (RUN_TIME, "PC-0001", "not-target")},
}
EXPECTED = ("Ωlogs", "expected-Ω.txt", "PC-0001\n")  # folder, name, text
OUTPUT_FOLDER = "out"

OMEGA_WRONG_FILE = r"C:\omega\PC-Ω.log:1: a line of PC-O in the log of PC-Ω: no machine's run"


@dataclasses.dataclass(frozen=True)
class Case:
    """A run and what it must give: its status, the summary's first line,
    each machine's latest outcome in the CSV (written to `csv`, a path in
    drive C) and the lines on standard error."""
    name: str
    paths: tuple[str, ...]
    status: int
    summary: str
    outcomes: dict[str, str]
    warnings: tuple[str, ...] = ()
    csv: str = ""  # default: C:\out\<name>.csv
    expect: bool = False  # with --expect C:\Ωlogs\expected-Ω.txt
    on_i686: bool = False

    @property
    def csv_path(self) -> str:
        return self.csv or f"C:\\{OUTPUT_FOLDER}\\{self.name}.csv"

    @property
    def history_path(self) -> str:
        return self.csv_path.removesuffix(".csv") + "-history.csv"

    @property
    def arguments(self) -> tuple[str, ...]:
        expect = ("--expect", f"C:\\{EXPECTED[0]}\\{EXPECTED[1]}") if self.expect else ()
        return ("--now", NOW, *expect, "--csv", self.csv_path, "--history", self.history_path,
                *self.paths)


DEVICE_OUTCOMES = {name: "created" for name in DEVICE_NAMES}
CASES = [
    Case("best_fit_name", (r"C:\omega",), 1,
         "catalog-report: 1 machine seen in 1 line of 2 files",
         {"PC-O": "created"}, (OMEGA_WRONG_FILE,)),
    Case("device_names", (r"C:\devices",), 0,
         f"catalog-report: {len(DEVICE_NAMES)} machines seen in {len(DEVICE_NAMES)} lines of "
         f"{len(DEVICE_NAMES)} files", DEVICE_OUTCOMES),
    # Every spelling names the same files, each read once.
    Case("device_names_spelled", (r"C:devices", "C:\\omega\\..\\devices\\", "C:/devices",
                                  r"\\{}\{}\devices".format(*SHARE),
                                  r"\\{}\{}\devices\CON.log".format(*SHARE)), 0,
         f"catalog-report: {len(DEVICE_NAMES)} machines seen in {len(DEVICE_NAMES)} lines of "
         f"{len(DEVICE_NAMES)} files", DEVICE_OUTCOMES),
    Case("folder_outside_the_code_page", (r"C:\Ωlogs",), 0,
         "catalog-report: 1 machine seen in 1 line of 1 file, 0 expected but unseen",
         {"PC-0001": "not-target"},
         csv=r"C:\Ωlogs\report-Ω.csv", expect=True),
    Case("all_at_once", (r"C:\Ωlogs", r"C:\omega", r"C:\devices"), 1,
         f"catalog-report: {len(DEVICE_NAMES) + 2} machines seen in {len(DEVICE_NAMES) + 2} "
         f"lines of {len(DEVICE_NAMES) + 3} files, 0 expected but unseen",
         {"PC-0001": "not-target", "PC-O": "created", **DEVICE_OUTCOMES}, (OMEGA_WRONG_FILE,),
         csv=r"C:\Ωlogs\all-Ω.csv", expect=True, on_i686=True),
]


@dataclasses.dataclass
class Shown:
    status: int
    out: str
    err: str
    csv: str | None  # the CSV file's text; None when it was not written
    history: str | None  # the --history file's text, likewise

    def whole(self) -> str:
        return (f"status {self.status}\nstandard output:\n{self.out}standard error:\n{self.err}"
                f"CSV:\n{self.csv}history:\n{self.history}")


def host_path(prefix: pathlib.Path, windows_path: str) -> pathlib.Path:
    """The host file behind a path in drive C."""
    assert windows_path.startswith("C:\\"), windows_path
    return prefix.joinpath("drive_c", *windows_path[3:].split("\\"))


def make_folders(prefix: pathlib.Path) -> None:
    drive = prefix / "drive_c"
    files = [(folder, name, run) for folder, logs in FOLDERS.items() for name, run in logs.items()]
    lines = log_line.lines([run for _, _, run in files])
    for (folder, name, _), line in zip(files, lines, strict=True):
        (drive / folder).mkdir(exist_ok=True)
        (drive / folder / name).write_bytes(line.encode())
    (drive / EXPECTED[0] / EXPECTED[1]).write_text(EXPECTED[2], encoding="utf-8")
    (drive / OUTPUT_FOLDER).mkdir()
    unc = prefix / "dosdevices" / "unc" / SHARE[0]
    unc.mkdir(parents=True)
    (unc / SHARE[1]).symlink_to(drive)


def run_build(arch: str, exe: pathlib.Path) -> dict[str, Shown]:
    """Every case of the arch in one prefix: {case name: shown}."""
    shown = {}
    prefix = ARGS.work / f"prefix-{arch}"
    with wineprefix.throwaway_clone(ARGS.template.resolve(), prefix):
        make_folders(prefix)
        for case in CASES:
            if arch == "i686" and not case.on_i686:
                continue
            result = wineprefix.run_console(prefix, exe, arch, arguments=case.arguments)
            written = host_path(prefix, case.csv_path)
            history = host_path(prefix, case.history_path)
            # Bytes as Latin-1 characters: the report writes UTF-8.
            shown[case.name] = Shown(
                result.status, result.out.encode("latin-1").decode("utf-8", "replace"),
                result.err.encode("latin-1").decode("utf-8", "replace"),
                written.read_text(encoding="utf-8") if written.is_file() else None,
                history.read_bytes().decode() if history.is_file() else None)
            print(f"{arch}: {case.name}: status {result.status}", flush=True)
    return shown


class WideNames(unittest.TestCase):
    @classmethod
    def setUpClass(cls) -> None:
        ARGS.work.mkdir(parents=True, exist_ok=True)
        exes = {"i686": ARGS.exe_i686, "x86_64": ARGS.exe_x86_64}
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            builds = {arch: pool.submit(run_build, arch, exe.resolve())
                      for arch, exe in exes.items()}
            cls.shown = {arch: build.result() for arch, build in builds.items()}

    def test_each_log_is_the_file_listed(self) -> None:
        for arch, shown_by_case in self.shown.items():
            for case in CASES:
                if case.name not in shown_by_case:
                    continue
                with self.subTest(f"{arch}: {case.name}"):
                    shown = shown_by_case[case.name]
                    self.assertEqual(shown.status, case.status, shown.whole())
                    self.assertEqual(shown.out.splitlines()[:1], [case.summary], shown.whole())
                    self.assertEqual(tuple(shown.err.splitlines()), case.warnings, shown.whole())
                    self.assertIsNotNone(shown.csv, shown.whole())
                    rows = list(csv.reader(shown.csv.splitlines()))[1:]
                    self.assertEqual({row[0]: row[1] for row in rows}, case.outcomes,
                                     shown.whole())
                    self.check_history(case, shown)

    def check_history(self, case: Case, shown: Shown) -> None:
        """A row a day, CR LF ended, from the runs' day to --now's; the last
        row counts the machines of the CSV by their outcome."""
        self.assertIsNotNone(shown.history, shown.whole())
        self.assertTrue(shown.history.endswith("\r\n"), shown.whole())
        table = list(csv.reader(shown.history.splitlines()))
        header, days = table[0], table[1:]
        self.assertEqual([day[0] for day in days], ["2025-03-01", "2025-03-02", "2025-03-03"],
                         shown.whole())
        last = dict(zip(header[1:], map(int, days[-1][1:]), strict=True))
        counted = {word: list(case.outcomes.values()).count(word) for word in header[1:]}
        if case.expect:
            counted["unseen"] = 0
        self.assertEqual(last, counted, shown.whole())


if __name__ == "__main__":
    if not wineprefix.is_complete_template(ARGS.template):
        sys.exit(f"{ARGS.template} is not a complete template prefix: make it with "
                 f"scripts/wine/wineprefix.py template {ARGS.template}")
    unittest.main(argv=[sys.argv[0], *UNITTEST_ARGS])
