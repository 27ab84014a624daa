"""What is at a path, to tell afterwards whether a run left it alone: its
kind, size, modification time, inode and bytes (a folder's: its sorted names).
"""

from __future__ import annotations

import dataclasses
import os
import pathlib


@dataclasses.dataclass(frozen=True)
class Snapshot:
    kind: str  # "directory" or "file"
    size: int
    mtime_ns: int
    inode: int
    content: bytes


def snapshot(path: pathlib.Path) -> Snapshot | None:
    """None when nothing is there (not even a dangling link)."""
    if not os.path.lexists(path):
        return None
    st = path.lstat()
    if path.is_dir():
        return Snapshot("directory", st.st_size, st.st_mtime_ns, st.st_ino,
                        b"\0".join(sorted(p.name.encode() for p in path.iterdir())))
    return Snapshot("file", st.st_size, st.st_mtime_ns, st.st_ino, path.read_bytes())
