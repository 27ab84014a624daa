#!/usr/bin/env python3
"""Keeps the pages true to the programs. A page shows a program's own output
in a block marked by a comment before its fence:

    <!-- output: catalog-report --help -->
    ```text
    ...what the program prints...
    ```

(`, first N lines` after the name keeps the first N lines and a line "...").
`refresh` rewrites every such block in README.md and docs/*.md from the host
build's programs; `check` says which blocks differ from what the programs print
now, and which of the programs' messages and attention titles the
troubleshooting page lacks.

usage: pages.py refresh|check [--build DIR]   (DIR: the host build, build/host)
"""

from __future__ import annotations

import argparse
import difflib
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts/docs"))

import sample_fleet  # noqa: E402

PAGES = [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]
TROUBLESHOOTING = ROOT / "docs/troubleshooting.md"
MARK = re.compile(r"^<!-- output: (?P<name>[^,>]+?)(?:, first (?P<lines>\d+) lines)? -->\n"
                  r"(?P<fence>```[a-z]*)\n(?P<body>.*?)^```$", re.MULTILINE | re.DOTALL)


def run(command: list[str], cwd: pathlib.Path | None = None) -> str:
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True, check=False)
    if result.returncode not in (0, 1):
        raise SystemExit(f"pages: {' '.join(command)} exited {result.returncode}:\n{result.stderr}")
    return result.stdout


def sample_report(build: pathlib.Path, options: list[str]) -> str:
    """What catalog-report writes to standard output for the sample fleet,
    with the report's moment fixed."""
    # The sample's lines come from the same build's log_lines, unless named.
    os.environ.setdefault("LOG_LINES", str(build / "tests/tools/log_lines"))
    with tempfile.TemporaryDirectory() as folder:
        sample_fleet.write(pathlib.Path(folder))
        return run([str(build / "src/report/catalog-report"), *sample_fleet.REPORT_OPTIONS,
                    *options, "logs"], cwd=pathlib.Path(folder))


def sample_summary(build: pathlib.Path) -> str:
    """catalog-report's summary of the sample fleet, as the administrator runs
    it on the share."""
    command = (f"C:\\> catalog-report.exe --expect machines.txt --stale {sample_fleet.STALE_DAYS}"
               " \\\\fileserver\\logs\\catalog\\")
    return command + "\n" + sample_report(build, [])


def sample_history(build: pathlib.Path) -> str:
    """The sample fleet's history, as --history - writes it."""
    return sample_report(build, ["--history", "-"])


def outputs(build: pathlib.Path) -> dict[str, callable]:
    """Each block's name and how to get its text."""
    return {
        "catalog-restore /?": lambda: run([str(build / "tests/tools/tool_texts"), "usage"]),
        "catalog-report --help": lambda: run([str(build / "src/report/catalog-report"), "--help"]),
        "catalog-inspect --help":
            lambda: run([str(build / "src/inspect/catalog-inspect"), "--help"]),
        "catalog-report summary": lambda: sample_summary(build),
        "catalog-report history": lambda: sample_history(build),
    }


def block_text(text: str, lines: str | None) -> str:
    if not text.endswith("\n"):
        text += "\n"
    if lines is not None and text.count("\n") > int(lines):
        text = "".join(text.splitlines(keepends=True)[:int(lines)]) + "...\n"
    return text


def refreshed(page: str, sources: dict[str, callable], cache: dict[str, str]) -> str:
    def replace(match: re.Match) -> str:
        name = match["name"].strip()
        if name not in sources:
            raise SystemExit(f"pages: no program output named {name!r}; known: {', '.join(sources)}")
        if name not in cache:
            cache[name] = sources[name]()
        head = match.group(0)[:match.start("body") - match.start()]
        return head + block_text(cache[name], match["lines"]) + "```"
    return MARK.sub(replace, page)


def defined_texts(build: pathlib.Path) -> list[str]:
    """Every message the tool defines and every attention title of the report,
    from the programs' own tables."""
    texts = run([str(build / "tests/tools/tool_texts"), "messages"]).splitlines()
    texts += run([str(build / "tests/tools/report_texts"), "attention"]).splitlines()
    return [text.strip() for text in texts if text.strip()]


def missing_entries(texts: list[str], page: str) -> list[str]:
    """The texts that the troubleshooting page lacks."""
    return [text for text in texts if text not in page]


def main() -> int:
    parser = argparse.ArgumentParser(description="Keeps the pages true to the programs.")
    parser.add_argument("action", choices=["refresh", "check"])
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build/host")
    args = parser.parse_args()
    sources = outputs(args.build.resolve())
    cache: dict[str, str] = {}
    stale = 0
    for path in PAGES:
        page = path.read_text()
        new = refreshed(page, sources, cache)
        if new == page:
            continue
        if args.action == "refresh":
            path.write_text(new)
            print(f"pages: refreshed {path.relative_to(ROOT)}")
            continue
        stale += 1
        print(f"{path.relative_to(ROOT)}: a program's output differs from the page's block:")
        sys.stdout.writelines(difflib.unified_diff(page.splitlines(keepends=True),
                                                   new.splitlines(keepends=True),
                                                   "page", "program", n=1))
    if args.action == "refresh":
        return 0
    missing = missing_entries(defined_texts(args.build.resolve()), TROUBLESHOOTING.read_text())
    for text in missing:
        print(f"docs/troubleshooting.md: no entry for {text!r}, which the programs can show")
    if stale:
        print("Run scripts/docs/pages.py refresh (after building the host preset) and commit the"
              " pages.")
    if missing:
        print("Add an entry for each text above to docs/troubleshooting.md: what it means, what"
              " to check, what to do.")
    return 1 if stale or missing else 0


if __name__ == "__main__":
    sys.exit(main())
