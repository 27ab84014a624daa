#!/usr/bin/env python3
"""catalog-report's CSV read back by Python's csv module: the header, one row
per machine sorted by name without letter case, texts with commas (with quotes
or without), quotes and markup intact, unseen machines with empty fields and 0
runs; the same CSV on standard output with --csv -, the summary then on
standard error.

Usage: check_csv.py CATALOG_REPORT
"""

import csv
import io
import os
import subprocess
import sys
import tempfile

import log_line
from log_line import line

HEADER = ["computer", "outcome", "status", "time", "platform", "version", "service_pack",
          "message", "runs"]
# A word typed on a command line comes back in the message, with the tool's
# quotes around it.
HOSTILE = log_line.not_understood("C:\\WINNT\\Registration,<b>&amp;</b>")
# A comma alone forces the quotes too.
COMMA_ONLY = log_line.CREATE_FILE_INVALID_NAME
SERVICE_PACK_BETA = "Service Pack 1, \"beta\""


def main(argv):
    program = argv[1]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "fleet.log")
        with open(log, "w", newline="", encoding="cp1252") as out:
            out.write(line("2026-12-13T18:20:48+01:00", "pc-b", "created"))
            out.write(line("2026-12-13T10:00:00", "PC-A", "created"))
            out.write(line("2026-12-13T12:20:53-05:00", "PC-A", "usage", HOSTILE))
            out.write(line("2026-12-13T19:00:00+01:00", "PC-B", "present",
                           platform=("2", "5.0", SERVICE_PACK_BETA)))
            out.write(line("2026-12-13T19:00:00+01:00", "Pc-C", "not-target"))
            out.write(line("2026-12-13T19:00:01+01:00", "PC-D", "error", COMMA_ONLY))
        expect = os.path.join(folder, "expected.txt")
        with open(expect, "w") as out:
            out.write("PC-A\npc-0\n")
        csv_path = os.path.join(folder, "fleet.csv")
        child = subprocess.run([program, "--expect", expect, "--csv", csv_path, log],
                               capture_output=True)
        check(child.returncode == 1, "exit status %d, not 1 (error, unseen)" % child.returncode)
        check(b"latest outcome:" in child.stdout, "the summary on standard output")
        with open(csv_path, "rb") as data:
            raw = data.read()
        check(raw.count(b"\r\n") == 6 and raw.count(b"\n") == 6, "CR LF line ends, 6 lines")
        with open(csv_path, newline="", encoding="cp1252") as data:
            rows = list(csv.reader(data, strict=True))
        check(rows[0] == HEADER, "header %r" % rows[0])
        expected_rows = [
            ["pc-0", "unseen", "", "", "", "", "", "", "0"],
            ["PC-A", "usage", "1", "2026-12-13T12:20:53-05:00", "", "", "", HOSTILE, "2"],
            ["PC-B", "present", "0", "2026-12-13T19:00:00+01:00", "2", "5.0",
             SERVICE_PACK_BETA, "", "2"],
            ["Pc-C", "not-target", "1", "2026-12-13T19:00:00+01:00",
             *log_line.SERVICE_PACK_2, log_line.not_target_message(log_line.SERVICE_PACK_2),
             "1"],
            ["PC-D", "error", "1", "2026-12-13T19:00:01+01:00", "2", "5.0", "Service Pack 1",
             COMMA_ONLY, "1"],
        ]
        for got, want in zip(rows[1:], expected_rows):
            check(got == want, "row %r, not %r" % (got, want))
        check(len(rows) == 1 + len(expected_rows), "%d rows" % len(rows))

        # --csv -: the same bytes on standard output, the summary on standard error.
        child = subprocess.run([program, "--expect", expect, "--csv", "-", log],
                               capture_output=True)
        check(child.stdout == raw, "--csv - writes the same CSV to standard output")
        check(b"latest outcome:" in child.stderr, "--csv -: the summary on standard error")

        rows = list(csv.reader(io.StringIO(child.stdout.decode("cp1252"), newline="")))
        check(rows[2][7] == HOSTILE, "the hostile message read back intact")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
