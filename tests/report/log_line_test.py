#!/usr/bin/env python3
"""log_line.py writes lines as catalog-restore does: its outcomes with their
words and statuses are the table of src/log_format/log_line.h, its fields are
in the order of LogField there, its messages are those of the C++ tests'
tool_log_line.h (which its test holds against the whole tool's lines), its
texts lose what the tool's lose, and catalog-report reads every outcome's
line, with the defaults, back as it was written.

Usage: log_line_test.py CATALOG_REPORT LOG_LINE_H TOOL_LOG_LINE_H
"""

import csv
import io
import os
import re
import subprocess
import sys
import tempfile

import log_line


def main(argv):
    program, header, test_header = argv[1], argv[2], argv[3]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with open(header) as source:
        text = source.read()
    constants = dict(re.findall(r"inline constexpr int (\w+) = (\d+);", text))
    table = re.findall(r"\{RunOutcome::(\w+), \"([\w-]+)\", (\w+),", text)
    words = [(word, int(constants.get(status, status))) for _, word, status in table]
    check(words == list(log_line.OUTCOMES.values()),
          "outcomes %s, not the header's %s" % (list(log_line.OUTCOMES.values()), words))
    enum = re.search(r"enum LogField : unsigned \{([^}]*)\}", text).group(1)
    names = [re.sub(r"(?<!^)([A-Z])", r"_\1", name.strip()[:-len("Field")]).lower()
             for name in enum.split(",") if name.strip().endswith("Field")]
    check(list(log_line.FIELDS) == names, "fields %s, not the header's %s" % (
        list(log_line.FIELDS), names))

    with open(test_header) as source:
        text = source.read()
    def constant_name(name):
        return re.sub(r"(?<!^)([A-Z])", r"_\1", name).upper()

    messages = {constant_name(name): "".join(re.findall(r'"([^"]*)"', value))
                for name, value in re.findall(r"inline constexpr char (\w+)\[\] =([^;]*);", text)}
    messages.update((constant_name(name), value) for name, value in
                    re.findall(r"inline constexpr std::uint32_t (\w+) = (\d+);", text))
    shared = [name for name in dir(log_line) if name.isupper() and name in messages]
    check(len(shared) >= 5, "the messages found in both: %s" % shared)
    for name in shared:
        check(str(getattr(log_line, name)) == messages[name],
              "%s is %r, not tool_log_line.h's %r" % (name, getattr(log_line, name),
                                                       messages[name]))

    # What the tool writes of texts (tests/log_format/round_trip_test.cpp).
    for written, held in [
            ("CreateFile: The system cannot find\r\nthe path specified.\r\n",
             "CreateFile: The system cannot find the path specified."),
            ("\ttab\t\tand \"quotes\", commas,\r\nand <b>markup</b>\n", " tab and \"quotes\", "
             "commas, and <b>markup</b>"),
            ("m" * 400, "m" * log_line.LONGEST_MESSAGE)]:
        got = log_line.line("2026-12-13T18:20:48", "PC-1", "error", written)
        check(got.endswith("\t" + held + "\r\n"), "message %r written %r" % (written, got))
    for time in ("2026-02-30T10:00:00", "2026-12-13T17:20:48Z", "2026-12-13T17:20:48-00:00",
                 "2026-12-13T17:20:48+01:60", "2026-12-13 17:20:48"):
        check(not log_line.is_log_time(time), "%r taken for a time the tool writes" % time)

    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "fleet.log")
        outcomes = list(log_line.OUTCOMES)
        with open(log, "w", newline="") as out:
            for number, outcome in enumerate(outcomes):
                out.write(log_line.line("2026-12-13T18:20:%02d+01:00" % number, "PC-%d" % number,
                                        outcome))
        child = subprocess.run([program, "--csv", "-", log], capture_output=True, text=True)
        check(b"lines not understood: 0" in child.stderr.encode(),
              "every line understood: %s" % child.stderr)
        rows = {row[0]: row for row in csv.reader(io.StringIO(child.stdout))}
        for number, outcome in enumerate(outcomes):
            platform = log_line.default_platform(outcome)
            want = [log_line.OUTCOMES[outcome][0], str(log_line.status_of(outcome)),
                    "2026-12-13T18:20:%02d+01:00" % number, *platform,
                    log_line.default_message(outcome, platform), "1"]
            got = rows.get("PC-%d" % number, [])[1:]
            check(got == want, "%s read back as %s, not %s" % (outcome, got, want))

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
