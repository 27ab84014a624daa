"""Puts a file at a path at the moment some process opens another file in the
same folder, before that open goes on: a race that a program meets when
another process creates a file between two of its calls, made to happen at
a chosen instant rather than by luck.

It uses fanotify permission events (Linux, root): every open in the folder
waits for this watcher's answer. On the first open of the trigger file the
watcher moves a prepared file into place (a rename opens nothing, so it does
not wait on itself), then lets the open go on; every other open is let go at
once. Closing the watcher lets any open still waiting go on.
"""

from __future__ import annotations

import ctypes
import os
import pathlib
import select
import struct
import threading

_FAN_CLOEXEC = 0x1
_FAN_CLASS_CONTENT = 0x4
_FAN_MARK_ADD = 0x1
_FAN_OPEN_PERM = 0x10000
_FAN_EVENT_ON_CHILD = 0x08000000
_FAN_ALLOW = 0x1
_AT_FDCWD = -100
# struct fanotify_event_metadata: event_len, vers, reserved, metadata_len,
# mask, fd, pid.
_EVENT = struct.Struct("IBBHQii")
_RESPONSE = struct.Struct("iI")


class AppearOnOpen:
    """Moves `prepared` to `target` when `trigger` is first opened; `target`
    and `trigger` are in the same folder, `prepared` on the same file system
    outside it. Use as a context manager; `appeared` tells whether it did."""

    def __init__(self, trigger: pathlib.Path, prepared: pathlib.Path, target: pathlib.Path):
        self.trigger = os.path.realpath(trigger)
        self.prepared, self.target = prepared, target
        self.appeared = False
        self.error: OSError | None = None
        self._libc = ctypes.CDLL(None, use_errno=True)
        self._libc.fanotify_mark.argtypes = [ctypes.c_int, ctypes.c_uint, ctypes.c_uint64,
                                             ctypes.c_int, ctypes.c_char_p]
        self._fd = -1
        self._stop_read, self._stop_write = -1, -1
        self._thread: threading.Thread | None = None

    def __enter__(self) -> "AppearOnOpen":
        self._fd = self._libc.fanotify_init(_FAN_CLOEXEC | _FAN_CLASS_CONTENT, os.O_RDONLY)
        if self._fd < 0:
            raise OSError(ctypes.get_errno(), "fanotify_init (needs root)")
        folder = os.fsencode(os.path.dirname(self.trigger))
        if self._libc.fanotify_mark(self._fd, _FAN_MARK_ADD, _FAN_OPEN_PERM | _FAN_EVENT_ON_CHILD,
                                    _AT_FDCWD, folder) != 0:
            error = ctypes.get_errno()
            os.close(self._fd)
            raise OSError(error, f"fanotify_mark on {folder.decode()}")
        self._stop_read, self._stop_write = os.pipe()
        self._thread = threading.Thread(target=self._answer, daemon=True)
        self._thread.start()
        return self

    def __exit__(self, *_: object) -> None:
        os.write(self._stop_write, b"x")
        assert self._thread is not None
        self._thread.join()
        for fd in (self._fd, self._stop_read, self._stop_write):
            os.close(fd)
        if self.error is not None:
            raise self.error

    def _answer(self) -> None:
        while True:
            ready, _, _ = select.select([self._fd, self._stop_read], [], [])
            if self._stop_read in ready:
                return
            data = os.read(self._fd, 4096)
            for offset in range(0, len(data), _EVENT.size):
                event_len, _, _, _, _, event_fd, _ = _EVENT.unpack_from(data, offset)
                assert event_len == _EVENT.size, "fanotify event with extra information"
                try:
                    path = os.readlink(f"/proc/self/fd/{event_fd}")
                    if path == self.trigger and not self.appeared:
                        os.rename(self.prepared, self.target)
                        self.appeared = True
                except OSError as error:
                    self.error = error
                finally:
                    # Every open is let go, whatever happened here.
                    os.write(self._fd, _RESPONSE.pack(event_fd, _FAN_ALLOW))
                    os.close(event_fd)
