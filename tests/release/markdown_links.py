#!/usr/bin/env python3
"""The relative links of the Markdown pages in a folder, and those that lead
nowhere: every page (*.md at any depth) is read for inline links and images,
[text](target) and ![text](target), and for reference definitions,
[name]: target. A target with a scheme (https:, mailto:) is not followed; an
anchor (#...) is dropped, and a target that is only an anchor is the page
itself. The rest, %-escapes decoded, is taken relative to the page's folder
and must name a file or folder inside the folder checked, in the exact
letter case where the file system tells case (as a web server reads it).
Fenced code blocks and code spans hold no links.

usage: markdown_links.py FOLDER    prints each broken link as PAGE:LINE: TARGET: why,
                                   exit 1 when there is one
"""

from __future__ import annotations

import dataclasses
import pathlib
import re
import sys
import urllib.parse

_FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
_CODE_SPAN = re.compile(r"(`+)(?!`).*?(?<!`)\1(?!`)")
_SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")
_REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(\S+)")
_INLINE = re.compile(r"\]\(")


@dataclasses.dataclass(frozen=True)
class Link:
    page: str  # the page's path in the folder, with "/"
    line: int
    target: str  # as written


@dataclasses.dataclass(frozen=True)
class Broken:
    link: Link
    why: str

    def __str__(self) -> str:
        return f"{self.link.page}:{self.link.line}: {self.link.target}: {self.why}"


def _destination(text: str) -> str | None:
    """The link destination at the start of text (what follows "]("): in
    angle brackets, or up to a blank or the parenthesis that closes it."""
    text = text.lstrip()
    if text.startswith("<"):
        end = text.find(">")
        return text[1:end] if end > 0 else None
    depth = 0
    for i, c in enumerate(text):
        if c == "(":
            depth += 1
        elif c == ")":
            if depth == 0:
                return text[:i]
            depth -= 1
        elif c.isspace():
            return text[:i]
    return None  # not closed on this line: no link


def page_links(text: str, page: str) -> list[Link]:
    """The link targets of one page, outside code, in order."""
    links = []
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        opened = _FENCE.match(line)
        if fence:
            if opened and opened.group(1)[0] == fence[0] and len(opened.group(1)) >= len(fence):
                fence = None
            continue
        if opened:
            fence = opened.group(1)
            continue
        line = _CODE_SPAN.sub(lambda m: "x" * len(m.group(0)), line)
        reference = _REFERENCE.match(line)
        if reference:
            links.append(Link(page, number, reference.group(1).strip("<>")))
            continue
        for opening in _INLINE.finditer(line):
            if line[opening.start() - 1:opening.start()] == "\\":
                continue  # an escaped bracket is text
            target = _destination(line[opening.end():])
            if target:
                links.append(Link(page, number, target))
    return links


def why_broken(root: pathlib.Path, link: Link) -> str | None:
    """None when the link leads to a file or folder inside root (or is not
    followed); else why not."""
    if _SCHEME.match(link.target):
        return None
    path = urllib.parse.unquote(link.target.split("#", 1)[0])
    if not path:
        return None  # an anchor on the page itself
    page_folder = (root / link.page).parent
    resolved = pathlib.Path(page_folder, path).resolve()
    if not resolved.is_relative_to(root.resolve()):
        return f"leads outside {root.name}/"
    if not resolved.exists():
        return f"no {resolved.relative_to(root.resolve()).as_posix()} in {root.name}/"
    return None


def check(root: pathlib.Path) -> tuple[list[Link], list[Broken]]:
    """Every link of every page under root, and the broken ones."""
    links: list[Link] = []
    for page in sorted(root.rglob("*.md")):
        name = page.relative_to(root).as_posix()
        links += page_links(page.read_text(encoding="utf-8"), name)
    broken = [Broken(link, why) for link in links if (why := why_broken(root, link))]
    return links, broken


def main() -> int:
    if len(sys.argv) != 2 or not pathlib.Path(sys.argv[1]).is_dir():
        print(__doc__, file=sys.stderr)
        return 2
    links, broken = check(pathlib.Path(sys.argv[1]))
    for problem in broken:
        print(problem)
    print(f"{len(links)} links checked, {len(broken)} broken", file=sys.stderr)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
