#!/usr/bin/env python3
"""A folder's NAME.log judged by its owner, with real accounts made for the
run: machine A's account (a$) and B's (b$) as a share mounted with machine
accounts mapped to users names them, an ordinary user (u), and root.

A makes B.log before B first reports and writes a `present` line for B into
it: the report names the file, believes no line of it (B stays unseen) and
ends with status 1. B.log owned by b$ or by root is read as ever; owned by an
ordinary user or by a uid that names no account it is read too, and the
summary says once how many files that holds. A shared log (a file given with
--shared) is never judged by its owner.

Needs root to make accounts and give files away: otherwise it says so and
ends with status 77 (skipped).

usage: file_owners_test.py CATALOG_REPORT
"""

from __future__ import annotations

import dataclasses
import os
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import log_line  # noqa: E402
import machine_accounts  # noqa: E402

A = machine_accounts.run_name("own-a")
B = machine_accounts.run_name("own-b")
ACCOUNT_A = A.lower() + "$"
ACCOUNT_B = B.lower() + "$"
USER = A.lower() + "u"
NO_ACCOUNT = 4242424  # a uid that names no account
NOW = "2026-12-13T18:00:00+00:00"


def run_line(computer: str, outcome: str = "present") -> str:
    return log_line.line("2026-12-13T10:00:00+00:00", computer, outcome)


@dataclasses.dataclass
class Case:
    name: str
    owner_of_b: str | int  # an account's name, or a uid
    status: int
    says: list[str]
    never: list[str] = dataclasses.field(default_factory=list)
    shared: bool = False  # B.log given with --shared, not its folder


NOT_CHECKED = "ownership not checked: 1 file (owned by neither a machine's account nor an " \
              "administrator)"
CASES = [
    Case("another machine's account made it", ACCOUNT_A, 1,
         [f"{B}.log: owned by {ACCOUNT_A}, not by {B}$ or an administrator: its lines are no "
          f"machine's run; find out how {ACCOUNT_A} came to make it",
          "files owned by another machine: no machine's run (1):\n",
          f"{B}.log  owned by {ACCOUNT_A}, not by {B}$ or an administrator, 2 lines\n",
          "1 machine seen in 1 line of 2 files, 1 expected but unseen",
          f"unseen: expected, never reported (1):\n  {B}\n"],
         [NOT_CHECKED, "lines in the wrong file"]),
    Case("its own account", ACCOUNT_B, 0,
         ["2 machines seen in 3 lines of 2 files, 0 expected but unseen"],
         ["no machine's run", "ownership not checked"]),
    Case("root", "root", 0,
         ["2 machines seen in 3 lines of 2 files, 0 expected but unseen"],
         ["no machine's run", "ownership not checked"]),
    Case("an ordinary user", USER, 0,
         ["2 machines seen in 3 lines of 2 files, 0 expected but unseen", NOT_CHECKED],
         ["no machine's run"]),
    Case("a uid that names no account", NO_ACCOUNT, 0,
         ["2 machines seen in 3 lines of 2 files", NOT_CHECKED],
         ["no machine's run"]),
    Case("a shared log is not judged by its owner", ACCOUNT_A, 0,
         ["1 machine seen in 2 lines of 1 file"],
         ["no machine's run", "ownership not checked"], shared=True),
]


def run_case(case: Case, report: str, uids: dict[str, int], folder: pathlib.Path) -> list[str]:
    logs = folder / "logs"
    logs.mkdir()
    (logs / f"{A}.log").write_text(run_line(A), newline="")
    # What A wrote into the file it made for B: two runs of B that never were.
    b_log = logs / f"{B}.log"
    b_log.write_text(run_line(B) + run_line(B, "created"), newline="")
    os.chown(logs / f"{A}.log", uids[ACCOUNT_A], -1)
    owner = case.owner_of_b
    os.chown(b_log, owner if isinstance(owner, int) else uids.get(owner, 0), -1)
    expected = folder / "expected.txt"
    expected.write_text(f"{A}\n{B}\n")
    target = ["--shared", str(b_log)] if case.shared else ["--expect", str(expected), str(logs)]
    done = subprocess.run([report, "--now", NOW, *target], capture_output=True, text=True)
    said = done.stdout + done.stderr
    problems = []
    if done.returncode != case.status:
        problems.append(f"status {done.returncode}, not {case.status}")
    problems += [f"does not say {text!r}" for text in case.says if text not in said]
    problems += [f"says {text!r}" for text in case.never if text in said]
    if problems:
        problems.append("it said:\n" + said)
    return problems


def main(argv: list[str]) -> int:
    if not machine_accounts.CAN_MAKE:
        print("file_owners_test: skipped: making accounts and giving files to them needs root "
              f"(uid {os.geteuid()})")
        return 77
    report = argv[1]
    failures = 0
    with machine_accounts.accounts([ACCOUNT_A, ACCOUNT_B, USER]) as uids:
        uids["root"] = 0
        for case in CASES:
            with tempfile.TemporaryDirectory() as folder:
                problems = run_case(case, report, uids, pathlib.Path(folder))
            print(f"{'FAIL' if problems else 'ok'}: B.log owned by {case.name}")
            for problem in problems:
                print("  " + problem)
            failures += bool(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
