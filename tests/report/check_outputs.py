#!/usr/bin/env python3
"""catalog-report's outputs read back by Python's own readers, on one small
fleet written in code page 1252 and one --expect list.

csv:  the csv module reads the header, one row per machine sorted by name
      without letter case, texts with commas (with quotes or without), quotes
      and markup intact, unseen machines with empty fields and 0 runs; the
      same CSV on standard output with --csv -, the summary then on standard
      error.
html: html.parser finds no script element, no external resource, the
      declared charset, hostile log texts present as text (and adding no
      element or attribute), the chart's columns and the table folded under
      it holding the --history rows, the machines that need attention in
      their table, every machine in the full table; --charset and --html -.

Usage: check_outputs.py CATALOG_REPORT csv|html
"""

import csv
import io
import os
import subprocess
import sys
import tempfile
from html.parser import HTMLParser

import log_line
from log_line import line

CSV_HEADER = ["computer", "outcome", "status", "time", "platform", "version", "service_pack",
              "message", "runs", "expected"]
# Words typed on a command line come back in the message, with the tool's
# quotes around them.
CSV_HOSTILE = log_line.not_understood("C:\\WINNT\\Registration,<b>&amp;</b>")
HTML_HOSTILE = log_line.not_understood("<script>alert(1)</script>")
# A comma alone forces the quotes too.
COMMA_ONLY = log_line.CREATE_FILE_INVALID_NAME
SERVICE_PACK_BETA = "Service Pack 1, \"beta\""
# Within what a computer name can hold: an apostrophe and entities.
HOSTILE_NAME = "PC-'&lt;i&gt;"
HOSTILE_PACK = "Service Pack 1' onmouseover='alert(3)"
MESSAGE_1252 = log_line.not_understood("/caf\u00e9-\u20ac & &amp;")

# The fleet's lines, and the machines that should report.
LINES = [
    line("2026-12-13T18:20:48+01:00", "pc-b", "created"),
    line("2026-12-13T10:00:00", "PC-A", "created"),
    line("2026-12-13T12:20:53-05:00", "PC-A", "usage", CSV_HOSTILE),
    line("2026-12-13T19:00:00+01:00", "PC-B", "present", platform=("2", "5.0", SERVICE_PACK_BETA)),
    line("2026-12-13T19:00:00+01:00", "Pc-C", "not-target"),
    line("2026-12-13T19:00:01+01:00", "PC-D", "error", COMMA_ONLY),
    line("2026-12-13T12:20:53-05:00", "PC-E", "usage", HTML_HOSTILE),
    line("2026-12-13T18:20:48+01:00", HOSTILE_NAME, "created", platform=("2", "5.0", HOSTILE_PACK)),
    line("2026-12-13T18:20:48+01:00", "PC-F", "usage", MESSAGE_1252),
    line("2026-12-01T18:20:48+01:00", "PC-G", "present", log_line.CATALOG_FILE_PRESENT),
    line("2026-12-13T18:20:48+01:00", "PC-H", "partial", log_line.partial_catalog(0)),
]
# Every machine seen but PC-B, which is not expected, and two never seen.
EXPECTED = ["PC-A", "pc-0", "PC-E", "PC-Z", HOSTILE_NAME, "Pc-C", "PC-D", "PC-F", "PC-G", "PC-H"]
# Every machine seen or expected, in the order of the rows: by name without
# letter case.
ROWS = [HOSTILE_NAME, "pc-0", "PC-A", "PC-B", "Pc-C", "PC-D", "PC-E", "PC-F", "PC-G", "PC-H",
        "PC-Z"]
NOW = ["--stale", "7", "--now", "2026-12-14T00:00:00+00:00"]


def check_csv(run, folder, check):
    csv_path = os.path.join(folder, "fleet.csv")
    child = run(["--csv", csv_path])
    check(child.returncode == 1, "exit status %d, not 1 (error, unseen)" % child.returncode)
    check(b"latest outcome:" in child.stdout, "the summary on standard output")
    with open(csv_path, "rb") as data:
        raw = data.read()
    check(raw.count(b"\r\n") == 1 + len(ROWS) and raw.count(b"\n") == 1 + len(ROWS),
          "CR LF line ends, a line a row")
    with open(csv_path, newline="", encoding="cp1252") as data:
        rows = list(csv.reader(data, strict=True))
    check(rows[0] == CSV_HEADER, "header %r" % rows[0])
    by_name = {row[0]: row for row in rows[1:]}
    expected_rows = [
        ["pc-0", "unseen", "", "", "", "", "", "", "0", "yes"],
        ["PC-A", "usage", "1", "2026-12-13T12:20:53-05:00", "", "", "", CSV_HOSTILE, "2", "yes"],
        ["PC-B", "present", "0", "2026-12-13T19:00:00+01:00", "2", "5.0", SERVICE_PACK_BETA, "",
         "2", "no"],
        ["Pc-C", "not-target", "1", "2026-12-13T19:00:00+01:00", *log_line.SERVICE_PACK_2,
         log_line.not_target_message(log_line.SERVICE_PACK_2), "1", "yes"],
        ["PC-D", "error", "1", "2026-12-13T19:00:01+01:00", "2", "5.0", "Service Pack 1",
         COMMA_ONLY, "1", "yes"],
        ["PC-Z", "unseen", "", "", "", "", "", "", "0", "yes"],
    ]
    for want in expected_rows:
        check(by_name.get(want[0]) == want, "row %r, not %r" % (by_name.get(want[0]), want))
    check([row[0] for row in rows[1:]] == ROWS, "rows %s" % [row[0] for row in rows[1:]])

    # --csv -: the same bytes on standard output, the summary on standard error.
    child = run(["--csv", "-"])
    check(child.stdout == raw, "--csv - writes the same CSV to standard output")
    check(b"latest outcome:" in child.stderr, "--csv -: the summary on standard error")
    rows = list(csv.reader(io.StringIO(child.stdout.decode("cp1252"), newline="")))
    check(rows[1 + ROWS.index("PC-A")][7] == CSV_HOSTILE, "the hostile message read back intact")


class Page(HTMLParser):
    """The elements, their attributes, and the text inside each table cell."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = []
        self.attributes = []
        self.tables = []  # per table: rows of cell texts
        self.cell = None
        self.texts = []
        self.in_chart = False
        self.titles = []  # the chart's columns' <title> texts
        self.title = None

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        self.attributes.extend(attrs)
        if tag == "table":
            self.tables.append([])
        elif tag == "tr":
            self.tables[-1].append([])
        elif tag in ("td", "th"):
            self.cell = []
        elif tag == "svg":
            self.in_chart = True
        elif tag == "title" and self.in_chart:
            self.title = []

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.tables[-1][-1].append("".join(self.cell))
            self.cell = None
        elif tag == "svg":
            self.in_chart = False
        elif tag == "title" and self.title is not None:
            self.titles.append("".join(self.title))
            self.title = None

    def handle_data(self, data):
        self.texts.append(data)
        if self.cell is not None:
            self.cell.append(data)
        if self.title is not None:
            self.title.append(data)


def parsed(text):
    page = Page()
    page.feed(text)
    page.close()
    return page


def check_html(run, folder, check):
    page_path = os.path.join(folder, "fleet.html")
    history_path = os.path.join(folder, "history.csv")
    child = run(["--html", page_path, "--history", history_path])
    check(child.returncode == 1, "exit status %d, not 1" % child.returncode)
    with open(page_path, "rb") as data:
        page = parsed(data.read().decode("cp1252"))

    check("script" not in page.tags, "no script element")
    check(set(page.tags) <= {"html", "head", "meta", "title", "style", "body", "h1", "h2", "p",
                             "div", "span", "ul", "li", "i", "b", "table", "tr", "th", "td",
                             "svg", "g", "rect", "line", "text", "polygon", "details", "summary"},
          "only the page's own elements: %s" % sorted(set(page.tags)))
    names = {name for name, _ in page.attributes}
    check(names <= {"lang", "charset", "class", "style", "title", "width", "height", "viewbox",
                    "role", "aria-label", "x", "y", "x1", "y1", "x2", "y2", "fill", "points",
                    "text-anchor"},
          "only the page's own attributes: %s" % sorted(names))
    check(not any(name in ("src", "href") for name, _ in page.attributes), "no external resource")
    check(("charset", "windows-1252") in page.attributes, "declares windows-1252")
    text = "".join(page.texts)
    for hostile in (HTML_HOSTILE, CSV_HOSTILE, HOSTILE_NAME, HOSTILE_PACK, MESSAGE_1252,
                    "& &amp;"):
        check(hostile in text, "%r shows as text" % hostile)

    # The chart: a column a day from the first run to --now (PC-G's older
    # run, after the others in the file, takes effect with them), each with the
    # --history row of its day, in its <title> and in the table under it.
    with open(history_path, newline="") as data:
        history_rows = list(csv.reader(data))
    history, attention, groups, full = page.tables
    check(len(history_rows) == 1 + 2, "%d days, not 2" % (len(history_rows) - 1))
    check(history == history_rows, "the table under the chart is the history: %s" % history)
    check(page.titles == ["\n".join([row[0]] + ["%s: %s" % (word, count) for word, count
                                                in zip(history_rows[0][1:], row[1:])])
                          for row in history_rows[1:]],
          "a column's title is its day's counts: %s" % page.titles[:2])
    # By their outcomes (usage, error, partial) and unseen: 7 of the 9 that
    # need attention now, PC-G's staleness and PC-B's not being expected
    # judged at the report's moment only.
    check("Still needing attention at the end of 2026-12-14, the last day shown: 7 machines."
          in text, "the last day still needs attention")
    attention_rows = {row[0]: row for row in attention[1:]}
    check(sorted(attention_rows) ==
          sorted(["PC-A", "pc-0", "PC-B", "PC-D", "PC-E", "PC-F", "PC-G", "PC-H", "PC-Z"]),
          "needs attention: %s" % sorted(attention_rows))
    check(attention_rows["PC-E"][3] == HTML_HOSTILE, "PC-E's message in its row")
    check(attention_rows["PC-G"][1] == "presentstale", "PC-G stale")
    check(attention_rows["PC-B"][1] == "presentnot expected", "PC-B not expected")
    check(attention_rows["PC-Z"][1] == "unseen", "PC-Z unseen")
    check(attention_rows["PC-H"][1] == "partial", "PC-H due a repair")
    check("partial 1 (a repair is due)" in text, "the legend says a repair is due")
    check([row[0] for row in full[1:]] == ROWS,
          "every machine in the full table, in name order: %s" % [row[0] for row in full[1:]])
    check(sorted(row[2] for row in groups[1:]) ==
          sorted([CSV_HOSTILE, HTML_HOSTILE, MESSAGE_1252, COMMA_ONLY]),
          "errors grouped by message")

    # Another code page, declared as given; standard output with --html -.
    child = run(["--charset", "cp850", "--html", "-"])
    page = parsed(child.stdout.decode("cp850"))
    check(("charset", "cp850") in page.attributes, "declares --charset")
    check(b"latest outcome:" in child.stderr, "--html -: the summary on standard error")


def main(argv):
    program, output = argv[1], argv[2]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "fleet.log")
        with open(log, "w", newline="", encoding="cp1252") as out:
            out.write("".join(LINES))
        expect = os.path.join(folder, "expected.txt")
        with open(expect, "w") as out:
            out.write("".join(name + "\n" for name in EXPECTED))

        def run(options):
            return subprocess.run([program, "--expect", expect, *NOW, *options, "--shared", log],
                                  capture_output=True)

        {"csv": check_csv, "html": check_html}[output](run, folder, check)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
