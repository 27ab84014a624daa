#!/usr/bin/env python3
"""The SHA-256 of the i686 catalog-restore.exe that README.md states, with the
toolchain it was built with, in a block of the section "Verify what you run":

    catalog-restore.exe (i686), version 1.0.0
    SHA-256    <64 hexadecimal digits>
    GCC        ...          (the lines of toolchain.py)

usage: readme_hash.py check EXE VERSION
           exit 0 when the stated version and hash are the executable's; 1 when
           not, or when the block is missing or malformed; 77 (a skipped test)
           when this machine's toolchain is not the stated one, so the hash
           cannot be compared here
       readme_hash.py update
           builds the win32 preset and rewrites the block from its executable
           and this machine's toolchain
"""

from __future__ import annotations

import hashlib
import pathlib
import re
import subprocess
import sys

import toolchain

ROOT = pathlib.Path(__file__).resolve().parents[2]
README = ROOT / "README.md"
BUILT_EXE = ROOT / "build/win32/src/restore/catalog-restore.exe"
FIRST_LINE = "catalog-restore.exe (i686), version "
HASH_LABEL = "SHA-256"
UPDATE = "scripts/release/readme_hash.py update"
SKIPPED = 77


def find_block(text: str) -> tuple[int, int]:
    """Start and end (character offsets) of the block's lines in the README."""
    starts = [m.start() for m in re.finditer(rf"^{re.escape(FIRST_LINE)}", text, re.MULTILINE)]
    if len(starts) != 1:
        raise ValueError(f"README.md holds {len(starts)} lines starting {FIRST_LINE!r}, "
                         "expected one (in the section \"Verify what you run\")")
    end = text.find("\n```", starts[0])
    if end < 0:
        raise ValueError(f"README.md: the block starting {FIRST_LINE!r} has no closing ```")
    return starts[0], end + 1


def make_block(version: str, digest: str) -> str:
    lines = [f"{FIRST_LINE}{version}", f"{HASH_LABEL:<10} {digest}", *toolchain.lines()]
    return "\n".join(lines) + "\n"


def sha256(path: pathlib.Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def check(exe: pathlib.Path, version: str) -> int:
    text = README.read_text()
    try:
        start, end = find_block(text)
    except ValueError as error:
        print(f"{error}\nTo write it: {UPDATE}", file=sys.stderr)
        return 1
    stated = text[start:end].splitlines()
    here = toolchain.lines()
    if stated[2:] != here:
        print("The README states the hash of catalog-restore.exe for another toolchain than this "
              "machine's, so it cannot be compared here (not a failure).\n"
              "stated:\n  " + "\n  ".join(stated[2:]) + "\nhere:\n  " + "\n  ".join(here))
        return SKIPPED
    digest = sha256(exe)
    expected = make_block(version, digest).splitlines()[:2]
    if stated[:2] == expected:
        print(f"README.md states the SHA-256 of {exe} ({digest}), version {version}, "
              "with this toolchain")
        return 0
    print(f"README.md states\n  {stated[0]}\n  {stated[1]}\nbut the built executable {exe} is\n"
          f"  {expected[0]}\n  {expected[1]}\n"
          "The README's hash follows every change of the executable. If you changed it, run\n"
          f"  {UPDATE}\n"
          "(it builds the win32 preset and rewrites the README's block) and commit README.md "
          "with your change.\nIf you did not, the win32 build may be older than the sources: "
          "scripts/build.sh win32.", file=sys.stderr)
    return 1


def update() -> int:
    subprocess.run([str(ROOT / "scripts/build.sh"), "win32"], check=True)
    cache = (ROOT / "build/win32/CMakeCache.txt").read_text()
    version = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.+)$", cache, re.MULTILINE).group(1)
    text = README.read_text()
    try:
        start, end = find_block(text)
    except ValueError as error:
        print(error, file=sys.stderr)
        return 1
    block = make_block(version, sha256(BUILT_EXE))
    README.write_text(text[:start] + block + text[end:])
    print(f"README.md now states:\n{block}", end="")
    return 0


def main() -> int:
    if sys.argv[1:2] == ["check"] and len(sys.argv) == 4:
        return check(pathlib.Path(sys.argv[2]), sys.argv[3])
    if sys.argv[1:] == ["update"]:
        return update()
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
