"""What the end-to-end tests that run in one prefix of their own share: their
command line (--template, --work, and the unittest options after them) and
the prefix, cloned afresh from the template into WORK/prefix."""

from __future__ import annotations

import argparse
import pathlib
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts/wine"))
import wineprefix  # noqa: E402


def command_line(description: str) -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--template", type=pathlib.Path, required=True,
                        help="the template prefix, made by wineprefix.py template")
    parser.add_argument("--work", type=pathlib.Path, required=True,
                        help="a folder for the prefix, emptied first")
    return parser


def fresh_prefix(template: pathlib.Path, work: pathlib.Path) -> pathlib.Path:
    """WORK/prefix, a clone of the template; what a killed run left there is
    stopped and removed first. The caller stops it (wineprefix.stop)."""
    if not wineprefix.is_complete_template(template):
        sys.exit(f"{template} is not a complete template prefix: make it with "
                 f"scripts/wine/wineprefix.py template {template}")
    prefix = work / "prefix"
    wineprefix.stop(prefix)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    wineprefix.clone(template.resolve(), prefix)
    return prefix
