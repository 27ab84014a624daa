#!/usr/bin/env python3
"""deploy/prepare-logs.cmd run by Wine's cmd, as an administrator runs it on
the file server, with a test double of cacls first on PATH (fake_cacls/,
which records each call and fails for the account GHOST$ as cacls fails for
an account that does not exist; it changes no rights, which Wine's files do
not keep):

- net group's output: each machine without a file gets one, empty, and one
  cacls call that lets DOMAIN\\NAME$ write it, made after the file; a file
  already there is left as it is, bytes and rights (no call); a file whose
  account cacls refuses is deleted again; status 1, with the counts.
- run again on the same list: nothing made, the refused account tried again.
- one name a line (comments, a DNS name, a quoted name), the folder ending in
  a backslash, the domain the user's (Wine's %USERDOMAIN%, its computer
  name): the names made, status 0.
- a command line, a list or a folder that is wrong: status 2, said on
  standard error, nothing made and cacls never called.

usage: prepare_logs_test.py --template DIR --work DIR [unittest options]
"""

from __future__ import annotations

import dataclasses
import pathlib
import shutil
import subprocess
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parents[1]
sys.path.insert(0, str(HERE))
import wine_case  # noqa: E402  # puts scripts/wine on the path, for wineprefix
import wineprefix  # noqa: E402

ARGS, UNITTEST_ARGS = wine_case.command_line(__doc__.split("\n\n")[0]).parse_known_args()

SCRIPT = "C:\\deploy\\prepare-logs.cmd"
NET_GROUP = (
    "The request will be processed at a domain controller for domain corp.example.\r\n\r\n"
    "Group name     Domain Computers\r\n"
    "Comment        All workstations and servers joined to the domain\r\n\r\n"
    "Members\r\n\r\n" + "-" * 79 + "\r\n"
    "PC-0001$                 PC-0002$                 PC-0003$\r\n"
    "GHOST$\r\n"
    "The command completed successfully.\r\n\r\n")
PLAIN_LIST = "# the lab\r\npc-0004.corp.example\r\n\"PC-0005\"\r\n  PC-0001   # by the door\r\n"
OLD_LINE = b"a line PC-0002 wrote before\r\n"


@dataclasses.dataclass
class Run:
    status: int
    out: str
    err: str
    calls: list[str]  # of cacls, in order


class PrepareLogs(unittest.TestCase):
    @classmethod
    def setUpClass(cls) -> None:
        cls.prefix = wine_case.fresh_prefix(ARGS.template, ARGS.work)
        cls.drive = cls.prefix / "drive_c"
        (cls.drive / "deploy").mkdir()
        shutil.copyfile(REPO / "deploy/prepare-logs.cmd", cls.drive / "deploy/prepare-logs.cmd")
        shutil.copytree(HERE / "fake_cacls", cls.drive / "fake")
        wineprefix.start(cls.prefix)

    @classmethod
    def tearDownClass(cls) -> None:
        wineprefix.stop(cls.prefix)
        shutil.rmtree(ARGS.work, ignore_errors=True)

    def setUp(self) -> None:
        self.logs = self.drive / "logs"
        shutil.rmtree(self.logs, ignore_errors=True)
        self.logs.mkdir()

    def cmd(self, *arguments: str) -> subprocess.CompletedProcess:
        env = wineprefix.environment(self.prefix)
        env["WINEPATH"] = "C:\\fake"  # before the system's folders on PATH
        return subprocess.run([wineprefix.WINE64, "cmd", "/c", *arguments], cwd=self.drive,
                              env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=300)

    def prepare(self, *arguments: str) -> Run:
        calls = self.drive / "fake/calls.txt"
        calls.unlink(missing_ok=True)
        done = self.cmd(SCRIPT, *arguments)
        recorded = calls.read_bytes().decode("latin-1").splitlines() if calls.exists() else []
        return Run(done.returncode, done.stdout.decode("latin-1").replace("\r\n", "\n"),
                   done.stderr.decode("latin-1").replace("\r\n", "\n"),
                   # Wine's %* ends in a blank.
                   [" ".join(call.split()) for call in recorded])

    def files(self) -> dict[str, bytes]:
        return {path.name: path.read_bytes() for path in sorted(self.logs.iterdir())}

    def write_list(self, text: str, encoding: str = "latin-1", name: str = "machines.txt") -> str:
        (self.drive / name).write_bytes(text.encode(encoding))
        return "C:\\" + name

    def test_net_group_output_then_again(self) -> None:
        machines = self.write_list(NET_GROUP)
        (self.logs / "PC-0002.log").write_bytes(OLD_LINE)
        first = self.prepare(machines, "C:\\logs", "CORP")
        self.assertEqual(first.status, 1, first)
        self.assertEqual(first.calls, [
            '"C:\\logs\\PC-0001.log" /E /G "CORP\\PC-0001$:W" there',
            '"C:\\logs\\PC-0003.log" /E /G "CORP\\PC-0003$:W" there',
            '"C:\\logs\\GHOST.log" /E /G "CORP\\GHOST$:W" there'], first)
        self.assertEqual(self.files(), {"PC-0001.log": b"", "PC-0002.log": OLD_LINE,
                                        "PC-0003.log": b""})
        for said in ["PC-0001.log: made, written by CORP\\PC-0001$\n",
                     "PC-0002.log: there already, left as it is\n",
                     "prepare-logs: 2 made, 1 there already, 1 failed\n"]:
            self.assertIn(said, first.out, first)
        self.assertIn("cacls could not let CORP\\GHOST$ write \"C:\\logs\\GHOST.log\", so it is "
                      "deleted again", first.err, first)

        again = self.prepare(machines, "C:\\logs", "CORP")
        self.assertEqual(again.status, 1, again)
        self.assertEqual(again.calls, ['"C:\\logs\\GHOST.log" /E /G "CORP\\GHOST$:W" there'])
        self.assertIn("prepare-logs: 0 made, 3 there already, 1 failed\n", again.out, again)
        self.assertEqual(self.files(), {"PC-0001.log": b"", "PC-0002.log": OLD_LINE,
                                        "PC-0003.log": b""})

    def test_one_name_a_line_in_the_users_domain(self) -> None:
        domain = self.cmd("echo", "%USERDOMAIN%").stdout.decode("latin-1").strip()
        self.assertTrue(domain and "%" not in domain, domain)
        machines = self.write_list(PLAIN_LIST)
        run = self.prepare(machines, "C:\\logs\\")
        self.assertEqual(run.status, 0, run)
        self.assertEqual(run.calls, [
            f'"C:\\logs\\pc-0004.log" /E /G "{domain}\\pc-0004$:W" there',
            f'"C:\\logs\\PC-0005.log" /E /G "{domain}\\PC-0005$:W" there',
            f'"C:\\logs\\PC-0001.log" /E /G "{domain}\\PC-0001$:W" there'], run)
        self.assertEqual(self.files(), {"PC-0001.log": b"", "PC-0005.log": b"",
                                        "pc-0004.log": b""})
        self.assertIn("prepare-logs: 3 made, 0 there already, 0 failed\n", run.out, run)

    def test_wrong_command_lines_make_nothing(self) -> None:
        machines = self.write_list(NET_GROUP)
        cases = [
            ((), "usage: prepare-logs.cmd MACHINES FOLDER [DOMAIN]"),
            ((machines,), "usage: prepare-logs.cmd MACHINES FOLDER [DOMAIN]"),
            ((machines, "C:\\logs", "CORP", "more"), "usage: prepare-logs.cmd"),
            (("C:\\no-such-list.txt", "C:\\logs"),
             'cannot read the machine list "C:\\no-such-list.txt": there is no such file'),
            ((machines, "C:\\no-such-folder"), '"C:\\no-such-folder" is no folder: make it first'),
            ((self.write_list("# nobody yet\r\n\r\n", name="nobody.txt"), "C:\\logs"),
             '"C:\\nobody.txt" names no machine'),
        ]
        for arguments, said in cases:
            with self.subTest(arguments=arguments):
                run = self.prepare(*arguments)
                self.assertEqual((run.status, run.calls, run.out), (2, [], ""), run)
                self.assertIn(said, run.err, run)
                self.assertEqual(self.files(), {})


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], *UNITTEST_ARGS])
