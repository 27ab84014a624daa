#!/usr/bin/env python3
"""Compares two builds of a Windows executable byte for byte.

Each run of differing bytes is printed with its file offset, the PE field or
region it falls in (a header field, a data directory such as the resource
table, or a section) and both builds' bytes. Exits 0 when the files are the
same, 1 when they differ, 2 when one cannot be read.

usage: compare_executables.py FIRST SECOND [FIRST SECOND ...]
"""

from __future__ import annotations

import dataclasses
import hashlib
import sys

import pe_layout

MOST_RUNS_SHOWN = 24
MOST_BYTES_SHOWN = 16


@dataclasses.dataclass
class Run:
    offset: int
    length: int
    name: str
    is_field: bool


def differing_runs(first: bytes, second: bytes, region_of) -> list[Run]:
    """Each run of differing bytes in the length the
    two files share. A header field that differs is one run over the whole
    field; elsewhere a run ends where the bytes agree again or the region
    changes."""
    runs: list[Run] = []
    offset, shared = 0, min(len(first), len(second))
    while offset < shared:
        if first[offset] == second[offset]:
            offset += 1
            continue
        region = region_of(offset)
        if region.is_field:
            runs.append(Run(region.start, region.size, region.name, True))
            offset = region.start + region.size
            continue
        run_end = offset
        while run_end < min(region.start + region.size, shared) and first[run_end] != second[run_end]:
            run_end += 1
        name = f"{region.name} +{offset - region.start:#x}"
        runs.append(Run(offset, run_end - offset, name, False))
        offset = run_end
    return runs


def shown(data: bytes, run: Run) -> str:
    """A header field as its little-endian number, other bytes in hex."""
    part = data[run.offset:run.offset + min(run.length, MOST_BYTES_SHOWN)]
    if run.is_field and run.length in (1, 2, 4, 8):
        return f"{int.from_bytes(part, 'little'):#0{2 + 2 * run.length}x}"
    return part.hex() + ("..." if run.length > MOST_BYTES_SHOWN else "")


def describe_differences(first: bytes, second: bytes) -> list[str]:
    """Lines that say where and how two files differ; empty when they are equal."""
    if first == second:
        return []
    lines = []
    try:
        region_of = pe_layout.read(first).region_of
    except pe_layout.FormatError as error:
        lines.append(f"the first file cannot be laid out as PE ({error}): offsets only")
        region_of = lambda offset: pe_layout.Region(0, len(first), "file", False)  # noqa: E731
    if len(first) != len(second):
        lines.append(f"sizes differ: {len(first)} and {len(second)} bytes")
    runs = differing_runs(first, second, region_of)
    lines.append(f"{len(runs)} runs of differing bytes in the first "
                 f"{min(len(first), len(second))} bytes:")
    for run in runs[:MOST_RUNS_SHOWN]:
        lines.append(f"  offset {run.offset:#07x}, {run.length} bytes, {run.name}: "
                     f"{shown(first, run)} -> {shown(second, run)}")
    if len(runs) > MOST_RUNS_SHOWN:
        lines.append(f"  ... and {len(runs) - MOST_RUNS_SHOWN} more runs")
    return lines


def compare(first_path: str, second_path: str) -> bool:
    with open(first_path, "rb") as file:
        first = file.read()
    with open(second_path, "rb") as file:
        second = file.read()
    lines = describe_differences(first, second)
    if not lines:
        digest = hashlib.sha256(first).hexdigest()
        print(f"same: {first_path} and {second_path} ({len(first)} bytes, SHA-256 {digest})")
        return True
    print(f"DIFFERENT: {first_path} and {second_path}")
    for line in lines:
        print(f"  {line}")
    return False


def main() -> int:
    paths = sys.argv[1:]
    if not paths or len(paths) % 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        results = [compare(paths[i], paths[i + 1]) for i in range(0, len(paths), 2)]
    except OSError as error:
        print(f"compare_executables: {error}", file=sys.stderr)
        return 2
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
