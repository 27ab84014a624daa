#!/usr/bin/env python3
"""catalog-report's page parsed by Python's html.parser: no script element, no
external resource, the declared charset, hostile log texts present as text
(and adding no element or attribute), the machines that need attention in
their table, every machine in the full table.

Usage: check_html.py CATALOG_REPORT
"""

import os
import subprocess
import sys
import tempfile

from html.parser import HTMLParser

import log_line
from log_line import line

# Words typed on a command line come back in the message.
HOSTILE_MESSAGE = log_line.not_understood("<script>alert(1)</script>")
# Within what a computer name can hold: an apostrophe and entities.
HOSTILE_NAME = "PC-'&lt;i&gt;"
HOSTILE_PACK = "Service Pack 1' onmouseover='alert(3)"
MESSAGE_1252 = log_line.not_understood("/caf\u00e9-\u20ac & &amp;")


class Page(HTMLParser):
    """The elements, their attributes, and the text inside each table cell."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = []
        self.attributes = []
        self.tables = []  # per table: rows of cell texts
        self.cell = None
        self.texts = []

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        self.attributes.extend(attrs)
        if tag == "table":
            self.tables.append([])
        elif tag == "tr":
            self.tables[-1].append([])
        elif tag in ("td", "th"):
            self.cell = []

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.tables[-1][-1].append("".join(self.cell))
            self.cell = None

    def handle_data(self, data):
        self.texts.append(data)
        if self.cell is not None:
            self.cell.append(data)


def main(argv):
    program = argv[1]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "fleet.log")
        with open(log, "w", newline="", encoding="cp1252") as out:
            out.write(line("2026-12-13T12:20:53-05:00", "PC-A", "usage", HOSTILE_MESSAGE))
            out.write(line("2026-12-13T18:20:48+01:00", HOSTILE_NAME, "created",
                           platform=("2", "5.0", HOSTILE_PACK)))
            out.write(line("2026-12-13T18:20:48+01:00", "PC-C", "usage", MESSAGE_1252))
            out.write(line("2026-12-01T18:20:48+01:00", "PC-D", "present",
                           log_line.CATALOG_FILE_PRESENT))
            out.write(line("2026-12-13T18:20:48+01:00", "PC-E", "partial",
                           log_line.partial_catalog(0)))
        expect = os.path.join(folder, "expected.txt")
        with open(expect, "w") as out:
            out.write("PC-A\nPC-Z\n")
        page_path = os.path.join(folder, "fleet.html")
        child = subprocess.run([program, "--expect", expect, "--stale", "7",
                                "--now", "2026-12-14T00:00:00+00:00", "--html", page_path, log],
                               capture_output=True)
        check(child.returncode == 1, "exit status %d, not 1" % child.returncode)
        with open(page_path, "rb") as data:
            raw = data.read()
        page = Page()
        page.feed(raw.decode("cp1252"))
        page.close()

        check("script" not in page.tags, "no script element")
        check(set(page.tags) <= {"html", "head", "meta", "title", "style", "body", "h1", "h2",
                                 "p", "div", "span", "ul", "li", "i", "b", "table", "tr", "th",
                                 "td"}, "only the page's own elements: %s" % sorted(set(page.tags)))
        names = {name for name, _ in page.attributes}
        check(names <= {"lang", "charset", "class", "style", "title"},
              "only the page's own attributes: %s" % sorted(names))
        check(not any(name in ("src", "href") for name, _ in page.attributes),
              "no external resource")
        check(("charset", "windows-1252") in page.attributes, "declares windows-1252")
        text = "".join(page.texts)
        for hostile in (HOSTILE_MESSAGE, HOSTILE_NAME, HOSTILE_PACK, MESSAGE_1252, "& &amp;"):
            check(hostile in text, "%r shows as text" % hostile)

        attention, groups, full = page.tables
        attention_rows = {row[0]: row for row in attention[1:]}
        check(sorted(attention_rows) == ["PC-A", "PC-C", "PC-D", "PC-E", "PC-Z"],
              "needs attention: %s" % sorted(attention_rows))
        check(attention_rows["PC-A"][3] == HOSTILE_MESSAGE, "PC-A's message in its row")
        check(attention_rows["PC-D"][1] == "presentstale", "PC-D stale")
        check(attention_rows["PC-Z"][1] == "unseen", "PC-Z unseen")
        check(attention_rows["PC-E"][1] == "partial", "PC-E due a repair")
        check("partial 1 (a repair is due)" in text, "the legend says a repair is due")
        check([row[0] for row in full[1:]] == [HOSTILE_NAME, "PC-A", "PC-C", "PC-D", "PC-E",
                                               "PC-Z"],
              "every machine in the full table, in name order")
        check(sorted(row[2] for row in groups[1:]) == sorted([HOSTILE_MESSAGE, MESSAGE_1252]),
              "errors grouped by message")

        # Another code page, declared as given; standard output with --html -.
        child = subprocess.run([program, "--charset", "cp850", "--html", "-", log],
                               capture_output=True)
        page = Page()
        page.feed(child.stdout.decode("cp850"))
        check(("charset", "cp850") in page.attributes, "declares --charset")
        check(b"latest outcome:" in child.stderr, "--html -: the summary on standard error")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
