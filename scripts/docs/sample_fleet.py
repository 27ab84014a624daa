#!/usr/bin/env python3
"""The fleet that the pages show: 500 machines of a Windows 2000 domain through
one rollout, as their own log files in a folder, with the list of machines
that should report.

  2026-12-08  the audit policy: every machine that starts appends a /verify
              line (present, missing, partial, not-target, error)
  2026-12-10  the repair policy: the machines that start again append a repair
              line (created, completed, present, not-target, error); a few
              servers never restart and keep their audit line
  2026-12-14  the report, with two machines of the list that never reported
              and one that stopped reporting long ago

usage: sample_fleet.py FOLDER     writes FOLDER/logs/*.log and FOLDER/machines.txt, and
                                  prints the report's options (REPORT_OPTIONS) on one line
"""

from __future__ import annotations

import datetime
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests/report"))

import log_line  # noqa: E402

# The moment the pages' report is made for, and the options it is made with.
NOW = "2026-12-14T08:00:00+01:00"
STALE_DAYS = "7"
# catalog-report's options for the pages' report, run in FOLDER before its logs.
REPORT_OPTIONS = ["--expect", "machines.txt", "--stale", STALE_DAYS, "--now", NOW]

ZONE = datetime.timezone(datetime.timedelta(hours=1))
AUDIT_DAY = datetime.datetime(2026, 12, 8, 7, 30, tzinfo=ZONE)
REPAIR_DAY = datetime.datetime(2026, 12, 10, 7, 30, tzinfo=ZONE)
LONG_AGO = datetime.datetime(2026, 11, 20, 7, 30, tzinfo=ZONE)

MACHINES = 500
UNSEEN = ["LAB-07", "LAB-08"]
SERVICE_PACK_2 = ("2", "5.0", "Service Pack 2")
WINDOWS_XP = ("2", "5.1", "Service Pack 1")
NO_FOLDER = "The system cannot find the path specified."

# What the audit finds, machine by machine; every other machine is sound.
MISSING = [m for m in range(1, MACHINES + 1) if m % 13 == 5]
PARTIAL = [m for m in range(1, MACHINES + 1) if m % 61 == 7]
NOT_TARGET = {m: SERVICE_PACK_2 for m in range(1, MACHINES + 1) if m % 25 == 0}
NOT_TARGET.update({m: WINDOWS_XP for m in range(1, MACHINES + 1) if m % 40 == 3})
NO_REGISTRATION_FOLDER = [77, 311]
# What the repair meets where the audit found the catalog missing.
REPAIR_ERRORS = {MISSING[3]: log_line.CREATE_FILE_ACCESS_DENIED,
                 MISSING[20]: log_line.CREATE_FILE_ACCESS_DENIED,
                 MISSING[11]: log_line.MOVE_FILE_EX_SHARING_VIOLATION}
# Servers that rarely restart: they ran the audit and not yet the repair.
NEVER_RESTARTED = {MISSING[7], PARTIAL[2], 144}
# A machine taken away before the rollout: its last run is old.
GONE = 450


def name(machine: int) -> str:
    return "PC-%04d" % machine


def audit(machine: int) -> tuple[str, str | None, tuple | None]:
    """What the audit finds on a machine: outcome, message, platform."""
    if machine in NOT_TARGET:
        return "not-target", None, NOT_TARGET[machine]
    if machine in MISSING:
        return "missing", log_line.CATALOG_FILE_MISSING, None
    if machine in PARTIAL:
        return "partial", log_line.partial_catalog(8192), None
    if machine in NO_REGISTRATION_FOLDER:
        return "error", "GetFileAttributes: " + NO_FOLDER, None
    return "present", log_line.CATALOG_FILE_PRESENT, None


def repair(machine: int, found: str) -> tuple[str, str | None]:
    """What the repair run that follows the audit does."""
    if machine in REPAIR_ERRORS:
        return "error", REPAIR_ERRORS[machine]
    return {"missing": ("created", ""),
            "partial": ("completed", log_line.completed_catalog(8192)),
            "error": ("error", "CreateFile: " + NO_FOLDER),
            "present": ("present", ""),
            "not-target": ("not-target", None)}[found]


def write(folder: pathlib.Path) -> None:
    logs = folder / "logs"
    logs.mkdir(parents=True, exist_ok=True)
    # Each machine's runs, as log_line.lines() takes them.
    runs: dict[str, list[tuple]] = {}
    for machine in range(1, MACHINES + 1):
        computer = name(machine)
        minutes = datetime.timedelta(minutes=machine % 90, seconds=machine % 60)
        if machine == GONE:
            runs[computer] = [(LONG_AGO + minutes, computer, "present", "")]
            continue
        found, message, platform = audit(machine)
        runs[computer] = [(AUDIT_DAY + minutes, computer, found, message, platform)]
        if machine not in NEVER_RESTARTED:
            outcome, text = repair(machine, found)
            runs[computer].append((REPAIR_DAY + minutes, computer, outcome, text, platform))
    composed = iter(list(log_line.lines(run for machine_runs in runs.values()
                                        for run in machine_runs)))
    for computer, machine_runs in runs.items():
        lines = [next(composed) for _ in machine_runs]
        (logs / f"{computer}.log").write_bytes("".join(lines).encode("ascii"))
    expected = [name(machine) for machine in range(1, MACHINES + 1)] + UNSEEN
    (folder / "machines.txt").write_text("".join(f"{n}\n" for n in expected))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write(pathlib.Path(sys.argv[1]))
    print(" ".join(REPORT_OPTIONS))
