#!/usr/bin/env python3
"""The fleet that the pages show: 500 machines of a Windows 2000 domain through
three weeks of a rollout, as their own log files in a folder, with the list
of machines that should report.

  2026-11-23  the audit policy: every machine that starts appends a /verify
              line (present, missing, partial, not-target, error); a
              workstation starts on four workdays in ten, none at weekends
  2026-11-25  the servers restart once, for their patches, and not again: they
              keep their audit line
  2026-11-30  the repair policy: each start appends a repair line (created or
              completed once, present after; not-target; error); a few
              repairs fail at their first starts (a file in use, access
              denied) and succeed at a later one, three fail at every start
  2026-12-14  the report (Monday 08:00), with two machines of the list that
              never reported and one that stopped reporting after its first
              audit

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
AUDIT_DAY = datetime.date(2026, 11, 23)
SERVER_RESTART_DAY = datetime.date(2026, 11, 25)
REPAIR_DAY = datetime.date(2026, 11, 30)
LAST_WORKDAY = datetime.date(2026, 12, 11)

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
# Repairs that fail at every start where the audit found the catalog missing.
REPAIR_ERRORS = {MISSING[3]: log_line.CREATE_FILE_ACCESS_DENIED,
                 MISSING[20]: log_line.CREATE_FILE_ACCESS_DENIED,
                 MISSING[11]: log_line.MOVE_FILE_EX_SHARING_VIOLATION}
# Repairs that fail at their first starts, each as many times as given,
# then succeed: the errors tail off.
PASSING_ERRORS = {machine: (1 + n % 3, log_line.MOVE_FILE_EX_SHARING_VIOLATION if n % 3
                            else log_line.CREATE_FILE_ACCESS_DENIED)
                  for n, machine in enumerate(m for m in MISSING + PARTIAL
                                              if m % 3 == 0 and m not in REPAIR_ERRORS)}
# Servers that rarely restart: one audit, and not yet the repair.
SERVERS = {MISSING[7], PARTIAL[2], 144}
# A machine taken away after its first audit: its last run is old.
GONE = 452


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


def repair(machine: int, found: str, attempt: int) -> tuple[str, str | None]:
    """What the repair policy's `attempt`-th run (from 0) on the machine does."""
    if machine in REPAIR_ERRORS:
        return "error", REPAIR_ERRORS[machine]
    failures, message = PASSING_ERRORS.get(machine, (0, None))
    if attempt < failures:
        return "error", message
    if attempt > failures and found in ("missing", "partial"):
        return "present", ""
    return {"missing": ("created", ""),
            "partial": ("completed", log_line.completed_catalog(8192)),
            "error": ("error", "CreateFile: " + NO_FOLDER),
            "present": ("present", ""),
            "not-target": ("not-target", None)}[found]


def starts(machine: int) -> list[datetime.date]:
    """The days a machine starts: four workdays in ten, the servers once."""
    if machine in SERVERS:
        return [SERVER_RESTART_DAY]
    days = []
    day, workday = AUDIT_DAY, 0
    while day <= LAST_WORKDAY:
        if day.weekday() < 5:
            if (machine * 31 + workday * 17) % 10 < 4:
                days.append(day)
            workday += 1
        day += datetime.timedelta(days=1)
    return days[:1] if machine == GONE else days


def runs_of(machine: int) -> list[tuple]:
    """The machine's runs, as log_line.lines() takes them."""
    computer = name(machine)
    found, message, platform = audit(machine)
    runs = []
    attempt = 0
    for day in starts(machine):
        time = datetime.datetime.combine(day, datetime.time(7, 30), ZONE) + datetime.timedelta(
            minutes=machine % 90, seconds=machine % 60)
        if day < REPAIR_DAY:
            runs.append((time, computer, found, message, platform))
        else:
            outcome, text = repair(machine, found, attempt)
            runs.append((time, computer, outcome, text, platform))
            attempt += 1
    return runs


def write(folder: pathlib.Path) -> None:
    logs = folder / "logs"
    logs.mkdir(parents=True, exist_ok=True)
    runs = {name(machine): runs_of(machine) for machine in range(1, MACHINES + 1)}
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
