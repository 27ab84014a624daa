"""Packs a folder into a zip that is the same bytes on every run: members in
sorted order under the folder's name, each with the one given time, Unix
permissions 644 (755 for .exe files), no extra fields, no directory entries,
and stored uncompressed, so that the bytes do not depend on the zlib at hand.
Used by assemble.py."""

from __future__ import annotations

import pathlib
import time
import zipfile

UNIX_SYSTEM = 3
REGULAR_FILE = 0o100000
ZIP_EARLIEST = 315532800  # 1980-01-01, the earliest time a zip member can carry


def pack(folder: pathlib.Path, archive: pathlib.Path | str, unix_time: int) -> int:
    """Writes the zip of the folder; returns how many files it holds."""
    stamp = time.gmtime(max(unix_time, ZIP_EARLIEST))[:6]
    files = sorted(p for p in folder.rglob("*") if p.is_file())
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_STORED) as output:
        for path in files:
            member = zipfile.ZipInfo(f"{folder.name}/{path.relative_to(folder).as_posix()}", stamp)
            member.create_system = UNIX_SYSTEM
            mode = 0o755 if path.suffix == ".exe" else 0o644
            member.external_attr = (REGULAR_FILE | mode) << 16
            member.compress_type = zipfile.ZIP_STORED
            output.writestr(member, path.read_bytes())
    return len(files)

