#!/usr/bin/env python3
"""catalog-report.exe under Wine judges a folder's NAME.log by the owner that
GetSecurityInfo and LookupAccountSidW give, as far as Wine keeps owners.

Wine keeps no Windows owner of a file: it makes one from the Unix owner. A
file of the Unix user that runs Wine is owned by that user's SID
(S-1-5-21-0-0-0-1000), which Wine names COMPUTER\\$USER; a file of any other
Unix user is owned by ANONYMOUS LOGON (S-1-5-7); an owner set with
SetSecurityInfo is accepted and forgotten. So the Administrators group,
SYSTEM and a domain's machine accounts cannot be had, but with USER set to a
machine account's name (pc-0001$) the files Wine's user owns are that
machine's:

- as pc-0001$: PC-0001.log is its own and read; PC-0002.log is named as
  another machine's, none of its lines read (PC-0002 unseen), status 1;
- as an ordinary user: both files read, "ownership not checked: 2 files",
  status 0; as root, a third file given to another Unix user (ANONYMOUS
  LOGON) is read and counted too.

usage: report_owners_test.py --exe CATALOG_REPORT_EXE --arch {i686|x86_64}
                             --template DIR --work DIR [unittest options]
"""

from __future__ import annotations

import os
import pathlib
import shutil
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parents[1] / "tests/report"))
import log_line  # noqa: E402
import wine_case  # noqa: E402  # puts scripts/wine on the path, for wineprefix
import wineprefix  # noqa: E402

_parser = wine_case.command_line(__doc__.split("\n\n")[0])
_parser.add_argument("--exe", type=pathlib.Path, required=True, help="catalog-report.exe")
_parser.add_argument("--arch", choices=wineprefix.ARCHES, required=True)
ARGS, UNITTEST_ARGS = _parser.parse_known_args()

NOW = "2026-12-13T18:00:00+00:00"
MACHINES = ["PC-0001", "PC-0002"]
NOBODY = 65534  # a Unix user other than the one that runs Wine


class ReportOwners(unittest.TestCase):
    @classmethod
    def setUpClass(cls) -> None:
        cls.prefix = wine_case.fresh_prefix(ARGS.template, ARGS.work)
        drive = cls.prefix / "drive_c"
        shutil.copyfile(ARGS.exe, drive / "catalog-report.exe")
        (drive / "expected.txt").write_text("\r\n".join(MACHINES) + "\r\n")
        cls.logs = drive / "logs"
        cls.logs.mkdir()
        for name in MACHINES:
            (cls.logs / f"{name}.log").write_text(
                log_line.line("2026-12-13T10:00:00+00:00", name, "present"), newline="")

    @classmethod
    def tearDownClass(cls) -> None:
        wineprefix.stop(cls.prefix)
        shutil.rmtree(ARGS.work, ignore_errors=True)

    def report(self, user: str) -> tuple[int, str]:
        run = wineprefix.run_console(
            self.prefix, self.prefix / "drive_c/catalog-report.exe", ARGS.arch,
            arguments=("--now", NOW, "--expect", "C:\\expected.txt", "C:\\logs"),
            variables={"USER": user})
        return run.status, (run.out + run.err).replace("\r\n", "\n")

    def test_a_machine_accounts_files(self) -> None:
        status, said = self.report("pc-0001$")
        self.assertEqual(status, 1, said)
        self.assertRegex(said, r"catalog-report: C:\\logs\\PC-0002\.log: owned by [^\\\s]+\\"
                               r"pc-0001\$, not by PC-0002\$ or an administrator: its lines are"
                               r" no machine's run", said)
        self.assertIn("files owned by another machine: no machine's run (1):\n", said)
        self.assertIn("1 machine seen in 1 line of 2 files, 1 expected but unseen", said)
        self.assertIn("unseen: expected, never reported (1):\n  PC-0002\n", said)
        self.assertNotIn("ownership not checked", said)

    def test_an_ordinary_users_files(self) -> None:
        other = self.logs / "PC-0003.log"
        expected = self.logs.parent / "expected.txt"
        if os.geteuid() == 0:
            other.write_text(log_line.line("2026-12-13T10:00:00+00:00", "PC-0003", "present"),
                             newline="")
            os.chown(other, NOBODY, -1)
            expected.write_text("\r\n".join(MACHINES + ["PC-0003"]) + "\r\n")
        try:
            status, said = self.report("alice")
        finally:
            other.unlink(missing_ok=True)
            expected.write_text("\r\n".join(MACHINES) + "\r\n")
        files = 3 if os.geteuid() == 0 else 2
        self.assertEqual(status, 0, said)
        self.assertIn(f"{files} machines seen in {files} lines of {files} files", said)
        self.assertIn(f"ownership not checked: {files} files (owned by neither a machine's "
                      "account nor an administrator)\n", said)
        self.assertNotIn("no machine's run", said)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], *UNITTEST_ARGS])
