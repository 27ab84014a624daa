#!/usr/bin/env python3
"""The check that keeps the pages true to the programs finds a block that
differs from the program's output, keeps the first lines when asked, leaves
other blocks alone, and finds a message that the troubleshooting page lacks."""

from __future__ import annotations

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts/docs"))

import pages  # noqa: E402

PAGE = """# A page

<!-- output: tool --help -->
```text
old help
```

<!-- output: tool summary, first 2 lines -->
```text
one
...
```

```text
not marked: left alone
```
"""


class Blocks(unittest.TestCase):
    def test_a_block_is_rewritten_from_the_programs_output(self) -> None:
        sources = {"tool --help": lambda: "new help\nsecond line\n",
                   "tool summary": lambda: "one\ntwo\nthree\n"}
        new = pages.refreshed(PAGE, sources, {})
        self.assertIn("```text\nnew help\nsecond line\n```", new)
        self.assertIn("```text\none\ntwo\n...\n```", new)
        self.assertIn("not marked: left alone", new)
        self.assertEqual(pages.refreshed(new, sources, {}), new)

    def test_a_page_that_matches_is_unchanged(self) -> None:
        sources = {"tool --help": lambda: "old help\n", "tool summary": lambda: "one\n"}
        new = pages.refreshed(PAGE, sources, {})
        self.assertIn("```text\nold help\n```", new)
        self.assertIn("```text\none\n```", new)

    def test_an_unknown_output_name_stops_the_check(self) -> None:
        with self.assertRaises(SystemExit):
            pages.refreshed(PAGE, {"tool --help": lambda: ""}, {})


class Troubleshooting(unittest.TestCase):
    def test_a_text_without_an_entry_is_named(self) -> None:
        page = "### CreateFile\n**`CreateFile: …`** the work file...\n"
        self.assertEqual(pages.missing_entries(["CreateFile:", "MoveFileEx:"], page),
                         ["MoveFileEx:"])


if __name__ == "__main__":
    unittest.main()
