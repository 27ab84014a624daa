#!/usr/bin/env python3
"""report_texts prints catalog-report's texts as the program shows them: its
exit-status rule is the end of catalog-report --help, and each attention title
it prints stands in the summary or the page of a fleet that needs every kind of
attention (or, for "no machine seen", of a folder with no log). Anything but
one known word is a usage error.

A file owned by another machine's account, and one by an ordinary user, need
accounts made for the run (machine_accounts.py), which needs root: otherwise
the title of the first is not looked for, and after every other check the test
ends with status 77 (skipped), saying so.

A log replaced between the listing and the reading is made by a file mounted
over one of the folder's logs, in a user and mount namespace of the report's
own (unshare); where the system gives none, that title is not checked, and
the check says so.

Usage: check_report_texts.py CATALOG_REPORT REPORT_TEXTS
"""

import contextlib
import os
import pwd
import subprocess
import sys
import tempfile

import machine_accounts
from log_line import line

NOW = "2026-12-13T18:00:00+01:00"
# The words of the title of a log replaced while the report ran.
REPLACED = "replaced since they were listed"


def in_mount_namespace(cover, covered, command):
    """The command, run with `cover` mounted over `covered` where the system
    gives a user and mount namespace; None where it does not."""
    namespace = ["unshare", "--user", "--map-root-user", "--mount"]
    try:
        if subprocess.run(namespace + ["true"], capture_output=True).returncode != 0:
            return None
    except FileNotFoundError:
        return None
    return namespace + ["sh", "-c", 'mount --bind "$0" "$1" && shift && exec "$@"', cover,
                        covered] + command


def main(argv):
    program, texts = argv[1], argv[2]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    help_text = subprocess.run([program, "--help"], capture_output=True, check=True).stdout
    rule = subprocess.run([texts, "statuses"], capture_output=True, check=True).stdout
    check(rule.startswith(b"Exit status:") and help_text.endswith(b"\n" + rule),
          "the status rule ends the help:\n%s\n%s" % (rule.decode(), help_text.decode()))

    titles = subprocess.run([texts, "attention"], capture_output=True,
                            check=True).stdout.decode().splitlines()
    check(len(titles) > 0 and all(titles), "one title a line: %r" % titles)
    other_machine = machine_accounts.run_name("texts-") + "$"
    ordinary_user = machine_accounts.run_name("texts-u")
    accounts = [other_machine.lower(), ordinary_user.lower()]
    can_make = machine_accounts.CAN_MAKE
    made = machine_accounts.accounts(accounts) if can_make else contextlib.nullcontext()
    with made, tempfile.TemporaryDirectory() as folder:
        logs = os.path.join(folder, "logs")
        os.makedirs(logs)
        machines = {
            "PC-A": [line("2026-12-13T17:00:00+01:00", "PC-A", "error")],
            "PC-B": [line("2026-12-13T17:00:00+01:00", "PC-B", "usage")],
            "PC-C": [line("2026-12-13T17:00:00+01:00", "PC-C", "missing")],
            "PC-D": [line("2026-11-01T17:00:00+01:00", "PC-D", "present")],
            "PC-E": [line("2026-12-13T19:00:00+01:00", "PC-E", "created")],
            # Two lines of another machine, two not understood, the second
            # the file's last.
            "PC-F": [line("2026-12-13T17:00:00+01:00", "PC-F", "present"),
                     line("2026-12-13T17:00:00+01:00", "PC-Z", "present"),
                     line("2026-12-13T17:00:00+01:00", "PC-Z", "present"),
                     "junk\r\n", "more junk\r\n"],
            "PC-I": [line("2026-12-13T17:00:00+01:00", "PC-I", "usage-asked")],
            # PC-G.log made by another machine's account; PC-H.log owned by an
            # ordinary user, who cannot vouch for it.
            "PC-G": [line("2026-12-13T17:00:00+01:00", "PC-G", "present")],
            "PC-H": [line("2026-12-13T17:00:00+01:00", "PC-H", "present")],
        }
        # PC-J's log under PC-L's name too; a second log of PC-A; and PC-K's
        # log, over which another file is mounted.
        machines["PC-J"] = [line("2026-12-13T17:00:00+01:00", "PC-J", "present")]
        machines["pc-a"] = [line("2026-12-13T16:00:00+01:00", "PC-A", "error")]
        machines["PC-K"] = [line("2026-12-13T17:00:00+01:00", "PC-K", "present")]
        for name, lines in machines.items():
            with open(os.path.join(logs, name + ".log"), "w", newline="") as out:
                out.write("".join(lines))
        if can_make:
            os.chown(os.path.join(logs, "PC-G.log"), pwd.getpwnam(accounts[0]).pw_uid, -1)
            os.chown(os.path.join(logs, "PC-H.log"), pwd.getpwnam(accounts[1]).pw_uid, -1)
        else:
            titles = [title for title in titles if "another machine" not in title]
        os.link(os.path.join(logs, "PC-J.log"), os.path.join(logs, "PC-L.log"))
        cover = os.path.join(folder, "cover.log")
        with open(cover, "w", newline="") as out:
            out.write(line("2026-12-13T17:00:00+01:00", "PC-K", "present"))
        expect = os.path.join(folder, "expected.txt")
        with open(expect, "w") as out:
            out.write("\n".join(list(machines) + ["PC-U"]) + "\n")
        # A machine that the list does not name.
        with open(os.path.join(logs, "PC-R.log"), "w", newline="") as out:
            out.write(line("2026-12-13T17:00:00+01:00", "PC-R", "present"))
        page = os.path.join(folder, "fleet.html")
        command = [program, "--expect", expect, "--stale", "30", "--now", NOW, "--html", page,
                   logs]
        mounted = in_mount_namespace(cover, os.path.join(logs, "PC-K.log"), command)
        if mounted is None:
            print("SKIP: no user and mount namespace (unshare): %r is not checked" % REPLACED)
            titles = [title for title in titles if REPLACED not in title]
        run = subprocess.run(mounted or command, capture_output=True)
        check(run.returncode == 1, "status %d, not 1: %s" % (run.returncode, run.stderr))
        with open(page, "rb") as data:
            shown = run.stdout.decode() + data.read().decode()
        if mounted is not None:
            # In the namespace the accounts made for the run map to no user:
            # the owners' titles come from a run outside it.
            shown += subprocess.run(command, capture_output=True).stdout.decode()
        empty = os.path.join(folder, "empty")
        os.makedirs(empty)
        shown += subprocess.run([program, empty], capture_output=True).stdout.decode()
        for title in titles:
            check(title in shown, "%r is shown" % title)

    for arguments in ([], ["titles"], ["attention", "statuses"]):
        run = subprocess.run([texts] + arguments, capture_output=True)
        check(run.returncode == 2 and run.stdout == b"" and run.stderr.startswith(b"usage: "),
              "%s: status %d, %r" % (arguments, run.returncode, run.stderr))

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    if not can_make:
        print("check_report_texts: skipped: a file owned by another machine needs an account "
              "made for the run, which needs root (uid %d); every other check passed"
              % os.geteuid())
        return 77
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
