#!/usr/bin/env python3
"""The restore tool's one list of Windows calls, read from its header
(src/restore/platform/windows_calls.h), for the scripts and tests that must
agree with it: the calls Wine's relay trace shows, the executable's imports.

usage: windows_calls.py [--traced | --imports]   prints the list, one a line
"""

from __future__ import annotations

import dataclasses
import pathlib
import re
import sys

HEADER = pathlib.Path(__file__).resolve().parents[2] / "src" / "restore" / "platform" / \
    "windows_calls.h"
CALL = re.compile(r"CALL\(\s*(\w+)\s*,\s*(\w+)\s*,\s*(\w+)\s*,\s*\([^()]*\)\s*,\s*(\w+)\s*,"
                  r"\s*(\w+)\s*,\s*(\w+)\s*\)")
KINDS = {"Fails", "Never", "Startup"}
TRACES = {"Traced", "Untraced"}
DISKS = {"Changes", "Keeps"}


@dataclasses.dataclass(frozen=True)
class WindowsCall:
    dll: str  # kernel32 or user32
    name: str
    kind: str  # Fails, Never or Startup
    traced: bool
    changes_files: bool  # may change a file or a name on the disk

    @property
    def import_name(self) -> tuple[str, str]:
        """As a PE import table names it: (KERNEL32.dll, CreateFileA)."""
        return f"{self.dll.upper()}.dll", self.name


def read(header: pathlib.Path = HEADER) -> list[WindowsCall]:
    text = header.read_text()
    body = text[text.index("#define RESTORE_WINDOWS_CALLS"):]
    calls = []
    for dll, _, name, kind, trace, disk in CALL.findall(body):
        if kind not in KINDS or trace not in TRACES or disk not in DISKS:
            raise ValueError(f"{header}: {name}: kind {kind!r}, trace {trace!r} or disk {disk!r} "
                             "not known")
        calls.append(WindowsCall(dll, name, kind, trace == "Traced", disk == "Changes"))
    if not calls:
        raise ValueError(f"{header}: no CALL(...) lines found")
    return calls


def traced() -> list[str]:
    """The calls to trace, as Wine's RelayInclude names them: kernel32.CreateFileA."""
    return [f"{c.dll}.{c.name}" for c in read() if c.traced]


if __name__ == "__main__":
    if sys.argv[1:] == ["--traced"]:
        print("\n".join(traced()))
    elif sys.argv[1:] == ["--imports"]:
        print("\n".join(" ".join(c.import_name) for c in read()))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
