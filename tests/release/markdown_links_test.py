#!/usr/bin/env python3
"""The link checker of the release's pages (markdown_links.py) on a small
release of its own: each line of the table is written into a page and must be
found broken, or not, with the reason; links in code are no links. The
command line says so in its status.

usage: markdown_links_test.py
"""

from __future__ import annotations

import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import markdown_links  # noqa: E402

# The fixture: a release folder, and a file beside it (outside the release).
FILES = ["release/README.md", "release/docs/page.md", "release/docs/picture.png",
         "release/docs/my page.md", "release/deploy/startup.cmd", "outside.md"]

# (page in the release, the line written in it, each link on it: (target as
# written, why it is broken or None)).
CASES = [
    ("README.md", "[page](docs/page.md)", [("docs/page.md", None)]),
    ("README.md", "[a section](docs/page.md#the-log)", [("docs/page.md#the-log", None)]),
    ("README.md", "[this page](#top)", [("#top", None)]),
    ("README.md", "![a box](docs/picture.png)", [("docs/picture.png", None)]),
    ("README.md", "[`deploy/startup.cmd`](deploy/startup.cmd)", [("deploy/startup.cmd", None)]),
    ("README.md", '[with a title](docs/page.md "The page")', [("docs/page.md", None)]),
    ("README.md", "[in angle brackets](<docs/my page.md>)", [("docs/my page.md", None)]),
    ("README.md", "[escaped](docs/my%20page.md)", [("docs/my%20page.md", None)]),
    ("README.md", "[the folder](deploy/)", [("deploy/", None)]),
    ("README.md", "[web](https://example.com/nowhere.md) and [mail](mailto:admin@example.com)",
     [("https://example.com/nowhere.md", None), ("mailto:admin@example.com", None)]),
    ("docs/page.md", "[up](../deploy/startup.cmd) and [beside](page.md#x)",
     [("../deploy/startup.cmd", None), ("page.md#x", None)]),
    ("README.md", "`[code span](nowhere.md)` and ``[two ticks `](nowhere.md)``", []),
    ("README.md", r"\[not a link\](nowhere.md)", []),
    ("README.md", "[missing page](docs/missing.md)",
     [("docs/missing.md", "no docs/missing.md in release/")]),
    ("README.md", "[missing, anchored](docs/missing.md#part)",
     [("docs/missing.md#part", "no docs/missing.md in release/")]),
    ("docs/page.md", "![beside the README](README.md)",
     [("README.md", "no docs/README.md in release/")]),
    ("docs/page.md", "[outside](../../outside.md)",
     [("../../outside.md", "leads outside release/")]),
    ("README.md", "[letter case](Docs/page.md)", [("Docs/page.md", "no Docs/page.md in release/")]),
    ("README.md", "[![box](docs/picture.png)](docs/gone.md)",
     [("docs/picture.png", None), ("docs/gone.md", "no docs/gone.md in release/")]),
    ("README.md", "[ref]: docs/gone.md", [("docs/gone.md", "no docs/gone.md in release/")]),
]


class MarkdownLinks(unittest.TestCase):
    def setUp(self) -> None:
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        for name in FILES:
            path = pathlib.Path(work.name, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("# a page\n")
        self.root = pathlib.Path(work.name, "release")

    def test_each_link_found_and_judged(self) -> None:
        for page, line, expected in CASES:
            with self.subTest(line):
                (self.root / page).write_text(f"# a page\n\n{line}\n")
                links, broken = markdown_links.check(self.root)
                why = {b.link: b.why for b in broken}
                self.assertEqual([(link.target, why.get(link)) for link in links], expected)
                self.assertTrue(all((link.page, link.line) == (page, 3) for link in links))
                (self.root / page).write_text("# a page\n")

    def test_fenced_code_holds_no_links(self) -> None:
        (self.root / "README.md").write_text(
            "```\n[in a fence](nowhere.md)\n```\n"
            "~~~~text\n```\n[in a longer fence](nowhere.md)\n~~~~\n"
            "[after the fences](nowhere.md)\n")
        _, broken = markdown_links.check(self.root)
        self.assertEqual([(b.link.line, b.link.target) for b in broken], [(8, "nowhere.md")])

    def test_command_line_status(self) -> None:
        for text, status in [("[good](docs/page.md)\n", 0), ("[bad](docs/missing.md)\n", 1)]:
            with self.subTest(text):
                (self.root / "README.md").write_text(text)
                output = io.StringIO()
                sys.argv = ["markdown_links.py", str(self.root)]
                with contextlib.redirect_stdout(output), contextlib.redirect_stderr(output):
                    self.assertEqual(markdown_links.main(), status)
                self.assertIn("1 links checked", output.getvalue())
                if status:
                    self.assertIn("README.md:1: docs/missing.md: no docs/missing.md",
                                  output.getvalue())


if __name__ == "__main__":
    unittest.main()
