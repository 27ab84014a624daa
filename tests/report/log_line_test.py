#!/usr/bin/env python3
"""log_line.py, the client of tests/tools/log_lines, writes lines as
catalog-restore does: a text reaches the line's home whole (tabs, line
breaks, backslashes, characters beyond ASCII) and loses there what the tool's
texts lose; a datetime becomes the time the tool writes for it; a time the
tool never writes is refused; many runs in one process give the lines that
each gives alone; a missing program is named with the way to build it; and
catalog-report reads every outcome's line, with the defaults, back as it was
written.

Usage: log_line_test.py CATALOG_REPORT   (LOG_LINES: the program log_lines)
"""

import csv
import datetime
import io
import os
import subprocess
import sys
import tempfile

import log_line


def main(argv):
    program = argv[1]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    # Texts as the line holds them.
    for written, held in [
            ("CreateFile: The system cannot find\r\nthe path specified.\r\n",
             "CreateFile: The system cannot find the path specified."),
            ("\ttab\t\tand \"quotes\", commas,\r\nand <b>markup</b>\n",
             " tab and \"quotes\", commas, and <b>markup</b>"),
            ("C:\\WINNT\\x41 \\ caf\u00e9 \u20ac", "C:\\WINNT\\x41 \\ caf\u00e9 \u20ac"),
            ("m" * 400, "m" * log_line.LONGEST_MESSAGE)]:
        got = log_line.line("2026-12-13T18:20:48", "PC-1", "error", written)
        check(got == "2026-12-13T18:20:48\tPC-1\t2\t5.0\tService Pack 1\terror\t1\t" + held +
              "\r\n", "message %r written %r" % (written, got))
    got = log_line.fields(log_line.line("2026-12-13T18:20:48", "PC\x01ONE-TOO-LONG-NAME", "present",
                                        platform=("2", "5.0", "SP\r\n1")))
    check(got[log_line.COMPUTER] == "PC ONE-TOO-LONG" and got[log_line.SERVICE_PACK] == "SP 1",
          "computer and service pack as the line holds them: %r" % got)

    # Times: a datetime with its zone's offset, without one when it has none.
    for moment, text in [
            (datetime.datetime(2026, 12, 13, 22, 50, 48,
                               tzinfo=datetime.timezone(datetime.timedelta(hours=5, minutes=30))),
             "2026-12-13T22:50:48+05:30"),
            (datetime.datetime(987, 1, 2, 3, 4, 5,
                               tzinfo=datetime.timezone(datetime.timedelta(hours=-3, minutes=-30))),
             "0987-01-02T03:04:05-03:30"),
            (datetime.datetime(2026, 12, 13, 17, 20, 48, tzinfo=datetime.timezone.utc),
             "2026-12-13T17:20:48+00:00"),
            (datetime.datetime(2026, 12, 13, 17, 20, 48), "2026-12-13T17:20:48")]:
        got = log_line.fields(log_line.line(moment, "PC-1", "created"))[log_line.TIME]
        check(got == text, "%r written %r, not %r" % (moment, got, text))
    for time in ("2026-12-13T18:20:48+01:00", "2026-12-13T18:20:48"):
        check(log_line.is_log_time(time), "%r refused" % time)
    for time in ("2026-02-30T10:00:00", "2026-12-13T17:20:48Z", "2026-12-13T17:20:48-00:00",
                 "2026-12-13T17:20:48+01:60", "2026-12-13 17:20:48", ""):
        check(not log_line.is_log_time(time), "%r taken for a time the tool writes" % time)

    # Many runs in one process, in order; a run the tool cannot write stops
    # the batch and names its place.
    runs = [("2026-12-13T18:20:%02d+01:00" % (n % 60), "PC-%d" % n,
             list(log_line.OUTCOMES)[n % len(log_line.OUTCOMES)]) for n in range(2000)]
    batch = list(log_line.lines(runs))
    check(len(batch) == len(runs), "%d lines for %d runs" % (len(batch), len(runs)))
    check(all(batch[n] == log_line.line(*runs[n]) for n in (0, 1, 999, 1999)),
          "a batch's lines are those of single runs")
    try:
        list(log_line.lines(runs[:3] + [("2026-12-13T25:00:00", "PC", "created")]))
        check(False, "a bad time in a batch is refused")
    except ValueError as refused:
        check("line 4: not a time the tool writes" in str(refused), "refused: %s" % refused)
    try:
        log_line.line("2026-12-13T18:20:48", "PC", "fixed")
        check(False, "an unknown outcome is refused")
    except ValueError as refused:
        check("no outcome is named fixed" in str(refused), "refused: %s" % refused)

    # Without the program, the way to build it.
    child = subprocess.run(
        [sys.executable, "-c", "import log_line; log_line.line('2026-12-13T18:20:48', 'PC', "
         "'created')"], capture_output=True, text=True, cwd=os.path.dirname(__file__),
        env=dict(os.environ, LOG_LINES="/nonexistent/log_lines"))
    check(child.returncode != 0 and "log_lines not found at /nonexistent/log_lines: build the "
          "host preset (scripts/build.sh host)" in child.stderr,
          "a missing program named: %s" % child.stderr[-400:])

    # catalog-report reads every outcome's line back as written.
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "fleet.log")
        outcomes = list(log_line.OUTCOMES)
        with open(log, "w", newline="") as out:
            for number, outcome in enumerate(outcomes):
                out.write(log_line.line("2026-12-13T18:20:%02d+01:00" % number, "PC-%d" % number,
                                        outcome))
        child = subprocess.run([program, "--csv", "-", "--shared", log], capture_output=True,
                               text=True)
        check("lines not understood: 0" in child.stderr,
              "every line understood: %s" % child.stderr)
        rows = {row[0]: row for row in csv.reader(io.StringIO(child.stdout))}
        for number, outcome in enumerate(outcomes):
            word, status = log_line.OUTCOMES[outcome]
            want = [word, str(status), "2026-12-13T18:20:%02d+01:00" % number,
                    *log_line.default_platform(outcome), log_line.default_message(outcome), "1",
                    ""]
            got = rows.get("PC-%d" % number, [])[1:]
            check(got == want, "%s read back as %s, not %s" % (outcome, got, want))
        check(log_line.default_message("not-target") ==
              log_line.not_target_message(log_line.SERVICE_PACK_2),
              "not-target's default message is its platform's")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
