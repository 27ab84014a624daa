#!/usr/bin/env python3
"""End to end: the real catalog-restore.exe under Wine, on a prefix that reports
the Windows version of each case, judged by its exit status, the files on disk
and the calls that Wine's relay trace shows (boxes, open, read, create, write,
flush, close, rename, delete).

usage: restore_e2e_test.py --arch {i686|x86_64} --exe EXE --image-writer PROGRAM
                           --template DIR --work DIR [--cases NAME,...]
                           [--kind {plain,as-root}] [-v]

Each case runs in its own clone of the template prefix (made by
`wineprefix.py template`), placed under --work, which must be on the template's
file system. The as-root cases (a full volume: a tmpfs mounted on the
Registration folder; a file appearing at the catalog path mid-run: fanotify)
need root; where they cannot run, they are skipped and the exit status is
SKIPPED (77), never 0.
"""

from __future__ import annotations

import argparse
import dataclasses
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts" / "wine"))
import run_result  # noqa: E402
import windows_calls  # noqa: E402
import wineprefix  # noqa: E402
from appear_on_open import AppearOnOpen  # noqa: E402
from path_snapshot import snapshot  # noqa: E402

CATALOG_RELATIVE = pathlib.PurePosixPath("Registration", "R0000000000cd.clb")
CATALOG_WINDOWS_PATH = "C:\\windows\\Registration\\R0000000000cd.clb"
# The work file that the image is written into before it takes the catalog's name.
WORK_RELATIVE = pathlib.PurePosixPath("Registration", "R0000000000cd.new")
WORK_WINDOWS_PATH = "C:\\windows\\Registration\\R0000000000cd.new"
STALE_WORK_FILE_SIZE = 8192
RESIDUE_SIZE = 8192  # a residue: the image's first bytes, as an interrupted write leaves them
APPEARED = b"put here by another process while the work file was written"
FILLER = "filler"  # what fills a full volume
IMAGE_SIZE = 15300
READ_PIECE = 2048  # what the program asks of each read of the file at the catalog path
# The reads of a whole image: seven pieces of 2,048 bytes, the last 964 bytes,
# then the read that finds the end.
WHOLE_IMAGE_READS = 9
DAMAGED_IMAGE_TEXT = ("Image: the built-in catalog image is damaged; use a fresh copy of "
                      "catalog-restore.exe")
INVALID_HANDLE_VALUES = (0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF)
INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF
FILE_ATTRIBUTE_DIRECTORY = 0x10
ERROR_PATH_NOT_FOUND = 3
ERROR_WRITE_FAULT = 29
ERROR_DISK_FULL = 112
ERROR_ALREADY_EXISTS = 183
GENERIC_READ = 0x80000000
OPEN_EXISTING = 3
CREATE_ALWAYS = 2
MOVEFILE_REPLACE_EXISTING = 0x1
MOVEFILE_WRITE_THROUGH = 0x8
MB_OK_ICONERROR = 0x10
MB_OK_ICONWARNING = 0x30
MB_OK_ICONINFORMATION = 0x40
SKIPPED = 77  # the exit status that CTest's SKIP_RETURN_CODE reports as a skip

# Wine's own message texts (English: wineprefix runs Wine in the C locale) for
# the codes the cases provoke. Windows words them differently.
WINE_MESSAGE_TEXTS = {
    ERROR_PATH_NOT_FOUND: "Path not found.\r\n",
    ERROR_WRITE_FAULT: "Write fault.\r\n",
    ERROR_DISK_FULL: "Disk full.\r\n",
    ERROR_ALREADY_EXISTS: "File already exists.\r\n",
}

# The calls of each kind of run, in order, as the relay trace shows them; the
# GetLastError reads are checked on their own. READS stands for the reads of
# the file at the catalog path, as many as the case says.
READS = "ReadFile..."
VERSION_READ = ["GetVersionExA"]
PATH_TESTED = VERSION_READ + ["GetWindowsDirectoryA", "GetFileAttributesA"]
CATALOG_READ = ["CreateFileA", READS]
REPORTED = ["FormatMessageA", "LocalFree", "MessageBoxA"]
WORK_FILE_FILLED = ["CreateFileA", "WriteFile", "FlushFileBuffers", "CloseHandle"]
RUN_STORIES = {
    "created": PATH_TESTED + WORK_FILE_FILLED + ["MoveFileExA"],
    # The residue is held open until the work file is on the disk and closed.
    "completed": PATH_TESTED + CATALOG_READ + WORK_FILE_FILLED + ["CloseHandle", "MoveFileExA"],
    "file_untouched": PATH_TESTED + CATALOG_READ + ["CloseHandle"],
    "directory_untouched": PATH_TESTED,
    "os_version": VERSION_READ + ["MessageBoxA"],
    # The image is checked before anything else is asked of the system.
    "image_damaged": VERSION_READ + ["MessageBoxA"],
    "create_error": PATH_TESTED + ["CreateFileA"] + REPORTED,
    "write_error": PATH_TESTED + ["CreateFileA", "WriteFile", "CloseHandle", "DeleteFileA"]
    + REPORTED,
    "move_error": PATH_TESTED + WORK_FILE_FILLED + ["MoveFileExA", "DeleteFileA"] + REPORTED,
}


# An audit's log, outside the Registration folder, which the audits compare.
AUDIT_LOG_WINDOWS_PATH = "C:\\audit.log"
# The calls that may change a file, from the one list of Windows calls.
CHANGING_CALLS = {c.name for c in windows_calls.read() if c.changes_files}


@dataclasses.dataclass(frozen=True)
class Audit:
    """A start state of the audits (/verify), run one after the other in one
    prefix, and what the audit finds there: the log's outcome word and the
    status, the box (its caption, text and icon) and, for a file at the
    catalog path, how often it is read. `repaired` names what the repair run
    that follows the audit leaves at the catalog path (image, the same), or
    None when no repair run follows."""
    name: str
    before: str  # nothing | prefix | image | changed | directory | stale_work_file | no_registration
    outcome: str
    status: int
    text: str
    icon: int
    prefix_size: int = 0
    reads: int | None = None
    repaired: str | None = None


AUDITS = [
    Audit("missing", "nothing", "missing", 2, "catalog file missing", MB_OK_ICONWARNING,
          repaired="image"),
    Audit("empty_residue", "prefix", "partial", 2, "partial catalog of 0 bytes",
          MB_OK_ICONWARNING, reads=1),
    Audit("residue_8192", "prefix", "partial", 2, "partial catalog of 8192 bytes",
          MB_OK_ICONWARNING, prefix_size=RESIDUE_SIZE, reads=5, repaired="image"),
    Audit("whole_image", "image", "present", 0, "catalog file present", MB_OK_ICONINFORMATION,
          reads=WHOLE_IMAGE_READS, repaired="the same"),
    Audit("changed_prefix", "changed", "present", 0, "catalog file present",
          MB_OK_ICONINFORMATION, prefix_size=RESIDUE_SIZE, reads=3),
    Audit("directory", "directory", "present", 0, "catalog file present", MB_OK_ICONINFORMATION),
    Audit("stale_work_file", "stale_work_file", "missing", 2, "catalog file missing",
          MB_OK_ICONWARNING),
    Audit("no_registration", "no_registration", "error", 1,
          "GetFileAttributes: " + WINE_MESSAGE_TEXTS[ERROR_PATH_NOT_FOUND], MB_OK_ICONERROR),
]


def os_version_text(platform: int, major: int, minor: int, csd: str) -> str:
    return f"PlatformId = {platform}\r\nVersion = {major}.{minor}\r\nszCSDVersion = {csd}"


@dataclasses.dataclass(frozen=True)
class Case:
    name: str
    # The Windows version the prefix reports: an NT version with its
    # service-pack text, or one of Wine's own versions (then the texts of
    # version and csd are only for the reader).
    csd: str = "Service Pack 1"
    version: str = "5.0"
    build: str = "2195"
    wine_version: str | None = None
    # What is at the catalog path before the run: nothing, the image's first
    # prefix_size bytes (prefix; the byte at changed_at, if given, changed to
    # another non-zero value), a directory, a work file left by a crashed run
    # (stale_work_file); or the Registration folder is missing, on a volume
    # too small for the image (full_volume) or on a volume already full
    # (filled_volume); or a file appears at the catalog path when the program
    # opens its work file (appears_meanwhile).
    before: str = "nothing"
    prefix_size: int = 0
    changed_at: int | None = None
    # The program run is a copy of the build with one byte of its image
    # flipped.
    damaged_image: bool = False
    # created | completed | untouched | os_version (box text)
    # | image_damaged | create_error (code) | write_error (code)
    # | move_error (code)
    expect: str = "created"
    # How often the file at the catalog path is read: pieces of 2,048 bytes
    # until a read finds the end, or until the piece that shows it is no
    # residue.
    reads: int | None = None
    box_text: str | None = None
    error_code: int | None = None

    @property
    def kind(self) -> str:
        needs_root = ("full_volume", "filled_volume", "appears_meanwhile")
        return "as-root" if self.before in needs_root else "plain"


CASES = [
    Case("sp1_creates_the_catalog"),
    Case("stale_work_file_is_replaced", before="stale_work_file"),
    Case("sp21_passes", csd="Service Pack 21"),
    Case("a_1_in_10_passes", csd="Service Pack 10"),
    Case("a_1_anywhere_in_the_wording_passes", csd="Update 1 rollup"),
    # Residues of an interrupted write: the first read finds the end of an
    # empty file, the fifth that of 8,192 bytes.
    Case("empty_residue_is_completed", before="prefix", prefix_size=0, expect="completed",
         reads=1),
    Case("residue_of_8192_bytes_is_completed", before="prefix", prefix_size=RESIDUE_SIZE,
         expect="completed", reads=5),
    # Not a residue: the reading stops with the piece that holds the change.
    Case("changed_prefix_is_left_alone", before="prefix", prefix_size=RESIDUE_SIZE,
         changed_at=RESIDUE_SIZE // 2, expect="untouched", reads=3),
    Case("directory_present_is_left_alone", before="directory", expect="untouched"),
    Case("damaged_image_writes_nothing", damaged_image=True, expect="image_damaged"),
    Case("damaged_image_leaves_a_residue_alone", before="prefix", prefix_size=RESIDUE_SIZE,
         damaged_image=True, expect="image_damaged"),
    Case("no_registration_folder", before="no_registration", expect="create_error",
         error_code=ERROR_PATH_NOT_FOUND),
    Case("sp2_is_refused", csd="Service Pack 2", expect="os_version",
         box_text=os_version_text(2, 5, 0, "Service Pack 2")),
    Case("empty_service_pack_text_is_refused", csd="", expect="os_version",
         box_text=os_version_text(2, 5, 0, "")),
    Case("version_5_1_is_refused", version="5.1", build="2600", expect="os_version",
         box_text=os_version_text(2, 5, 1, "Service Pack 1")),
    Case("version_4_0_is_refused", version="4.0", build="1381", expect="os_version",
         box_text=os_version_text(2, 4, 0, "Service Pack 1")),
    # Wine's own tables: Windows 98 reports platform id 1, version 4.10 and the
    # text " A "; Win32s reports platform id 0, version 3.10 and a text that
    # holds a 1, which the platform test refuses before the text is looked at.
    Case("platform_id_1_is_refused", wine_version="win98", expect="os_version",
         box_text=os_version_text(1, 4, 10, " A ")),
    Case("platform_id_0_is_refused", wine_version="win31", expect="os_version",
         box_text=os_version_text(0, 3, 10, "Win32s 1.3")),
    # The write stops when the volume fills: Wine reports success with a short
    # count, which carries no code of its own, so the tool reports a write fault.
    Case("full_volume_leaves_no_partial_file", before="full_volume", expect="write_error",
         error_code=ERROR_WRITE_FAULT),
    # No room at all: the write fails with the system's code for a full disk.
    Case("filled_volume_reports_disk_full", before="filled_volume", expect="write_error",
         error_code=ERROR_DISK_FULL),
    # The rename never replaces: what appeared stays, the work file goes.
    Case("file_appearing_meanwhile_is_left_alone", before="appears_meanwhile",
         expect="move_error", error_code=ERROR_ALREADY_EXISTS),
    # /verify from each start state of AUDITS, in one prefix.
    Case("audits_change_nothing", before="audits", expect="audits"),
]


class Options:
    arch: str
    exe: pathlib.Path
    image: bytes
    template: pathlib.Path
    work: pathlib.Path


OPTIONS = Options()


class RestoreEndToEnd(unittest.TestCase):
    maxDiff = None

    def setUp(self) -> None:
        self.prefix = pathlib.Path(tempfile.mkdtemp(prefix="case-", dir=OPTIONS.work)) / "prefix"
        wineprefix.clone(OPTIONS.template, self.prefix)
        self.windows = wineprefix.windows_dir(self.prefix)
        self.catalog = self.windows / CATALOG_RELATIVE
        self.work_file = self.windows / WORK_RELATIVE
        self.exe = OPTIONS.exe
        self.mounted: pathlib.Path | None = None
        self.appear: AppearOnOpen | None = None

    def tearDown(self) -> None:
        wineprefix.stop(self.prefix)
        if self.mounted:
            subprocess.run(["umount", str(self.mounted)], check=True)
        shutil.rmtree(self.prefix.parent)

    # The run and the facts every run must show.

    def run_exe(self, story: str, reads: int = 0) -> run_result.RunResult:
        """Runs the program and checks the calls that every run of this kind
        makes, in order: the version read, the catalog path's test and what
        follows from it, with `reads` reads where the story has them. A
        program that does nothing fails here."""
        if self.appear:
            with self.appear:
                run = wineprefix.run(self.prefix, self.exe, OPTIONS.arch)
        else:
            run = wineprefix.run(self.prefix, self.exe, OPTIONS.arch)
        self.last = run
        calls = [c.function for c in run.calls if c.function != "GetLastError"]
        expected = [name for step in RUN_STORIES[story]
                    for name in (["ReadFile"] * reads if step == READS else [step])]
        self.check(calls == expected + ["ExitProcess"],
                   f"the calls of a run that is {story}: {', '.join(expected)}, ExitProcess")
        self.check(run.calls[0].retval not in (None, 0), "the version was read")
        self.check(run.calls[-1].args[0].u32 == run.status, "the exit status is ExitProcess's")
        for box in run.boxes:
            self.assertEqual((box.owner, box.style), (0, MB_OK_ICONERROR),
                             f"box without owner, with OK and the error icon\n{run.describe()}")
        return run

    def check_catalog_tested(self, run: run_result.RunResult, found: str) -> None:
        """The catalog path's attributes were asked for and showed `found`:
        nothing, a file or a directory."""
        [test] = run.named("GetFileAttributesA")
        self.check(test.args[0].text == CATALOG_WINDOWS_PATH, "the catalog path was tested")
        attributes = test.retval
        seen = ("nothing" if attributes == INVALID_FILE_ATTRIBUTES else
                "directory" if attributes & FILE_ATTRIBUTE_DIRECTORY else "file")
        self.check(seen == found, f"the test found {found}, not {seen}")

    def check_catalog_read(self, run: run_result.RunResult, reads: int) -> int:
        """The file at the catalog path was opened for reading, with no
        sharing, and read `reads` times in pieces of 2,048 bytes, every read
        succeeding; returns its handle."""
        open_ = run.named("CreateFileA")[0]
        path, access, share, security, disposition, flags, template = open_.args
        self.assertEqual(
            (path.text, access.u32, share.u32, security.value, disposition.u32, flags.u32,
             template.value),
            (CATALOG_WINDOWS_PATH, GENERIC_READ, 0, 0, OPEN_EXISTING, 0x80, 0),
            "CreateFileA(catalog path, GENERIC_READ, no sharing, no security, OPEN_EXISTING, "
            "FILE_ATTRIBUTE_NORMAL, no template)")
        handle = open_.retval
        self.check(handle not in INVALID_HANDLE_VALUES, "the file at the catalog path is opened")
        self.check([(r.args[0].value, r.args[2].u32, r.args[4].value, r.retval not in (None, 0))
                    for r in run.named("ReadFile")] == [(handle, READ_PIECE, 0, True)] * reads,
                   f"{reads} reads of {READ_PIECE} bytes on that handle, no overlapped record, "
                   f"each succeeding")
        return handle

    def check(self, condition: bool, what: str) -> None:
        if not condition:
            self.fail(f"{what}\n{self.last.describe()}")

    def mount_small_volume(self, folder: pathlib.Path) -> None:
        """Mounts a tmpfs of two pages, less than the image needs, on folder;
        skips the case where that cannot be done."""
        if os.geteuid() != 0:
            self.skipTest("mounting a small tmpfs on the Registration folder needs root")
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=8k,mode=0755", "tmpfs",
                                  str(folder)], capture_output=True, text=True)
        if mounted.returncode != 0:
            self.skipTest(f"a tmpfs cannot be mounted here: {mounted.stderr.strip()}")
        self.mounted = folder

    def prepare(self, case: Case) -> None:
        wineprefix.set_version(self.prefix, case.csd, case.version, case.build,
                               case.wine_version)
        if case.damaged_image:
            self.exe = self.damaged_copy()
        registration = self.catalog.parent
        if case.before in ("no_registration", "audits"):
            self.assertFalse(registration.exists())
            return
        registration.mkdir()
        if case.before == "prefix":
            content = bytearray(OPTIONS.image[:case.prefix_size])
            if case.changed_at is not None:
                content[case.changed_at] = content[case.changed_at] % 255 + 1
            self.catalog.write_bytes(content)
        elif case.before == "directory":
            self.catalog.mkdir()
        elif case.before == "stale_work_file":
            self.work_file.write_bytes(b"w" * STALE_WORK_FILE_SIZE)
        elif case.before in ("full_volume", "filled_volume"):
            self.mount_small_volume(registration)
            if case.before == "filled_volume":
                (registration / FILLER).write_bytes(bytes(8192))
        elif case.before == "appears_meanwhile":
            if os.geteuid() != 0:
                self.skipTest("watching the opens in the Registration folder (fanotify) needs root")
            prepared = self.prefix.parent / "appearing"
            prepared.write_bytes(APPEARED)
            self.appear = AppearOnOpen(self.work_file, prepared, self.catalog)

    def damaged_copy(self) -> pathlib.Path:
        """A copy of the program, in the case's folder, with the byte in the
        middle of its image flipped."""
        program = bytearray(OPTIONS.exe.read_bytes())
        start = program.find(OPTIONS.image)
        self.assertNotEqual(start, -1, f"{OPTIONS.exe} carries the image verbatim")
        self.assertEqual(program.find(OPTIONS.image, start + 1), -1, "and only once")
        program[start + IMAGE_SIZE // 2] ^= 0xFF
        copy = self.prefix.parent / OPTIONS.exe.name
        copy.write_bytes(program)
        shutil.copymode(OPTIONS.exe, copy)
        return copy

    # What each kind of outcome must look like.

    def expect_image_written(self, reads: int | None) -> None:
        """The whole image reached the catalog path through the work file:
        from nothing (reads None) or over a residue read `reads` times, held
        until the work file was closed and then replaced. A second run then
        leaves the catalog alone."""
        completing = reads is not None
        folder_before = {p.name for p in self.catalog.parent.iterdir()}
        run = self.run_exe("completed" if completing else "created", reads or 0)
        self.check(run.status == 0 and not run.boxes, "status 0 and no box")
        self.check_catalog_tested(run, "file" if completing else "nothing")
        held = self.check_catalog_read(run, reads) if reads is not None else None
        self.check_work_file_filled(run, held)
        [move] = run.named("MoveFileExA")
        replace = MOVEFILE_REPLACE_EXISTING if completing else 0
        self.assertEqual((move.args[0].text, move.args[1].text, move.args[2].u32),
                         (WORK_WINDOWS_PATH, CATALOG_WINDOWS_PATH,
                          replace | MOVEFILE_WRITE_THROUGH),
                         "MoveFileExA(work file, catalog path, flags): written through; over "
                         "the residue when completing, never over anything there otherwise")
        self.check(move.retval not in (None, 0), "the rename succeeds")
        self.assertFalse(os.path.lexists(self.work_file), "no work file left")
        self.assertEqual({p.name for p in self.catalog.parent.iterdir()},
                         folder_before - {WORK_RELATIVE.name} | {CATALOG_RELATIVE.name},
                         "the catalog and nothing else new in the Registration folder")
        content = self.catalog.read_bytes()
        self.assertEqual(len(content), IMAGE_SIZE)
        if content != OPTIONS.image:
            first = next(i for i, (a, b) in enumerate(zip(content, OPTIONS.image)) if a != b)
            self.fail(f"the catalog file differs from DefaultCatalogImage from byte {first}")

        self.expect_untouched(WHOLE_IMAGE_READS)

    def check_work_file_filled(self, run: run_result.RunResult, held: int | None = None) -> int:
        """The work file was created (a stale one replaced), written in one
        write of the whole image, flushed and closed; then the file `held` at
        the catalog path, if any, was closed. Returns the work file's handle."""
        create = run.named("CreateFileA")[-1]
        path, access, share, security, disposition, flags, template = create.args
        self.assertEqual(
            (path.text, access.u32, share.u32, security.value, disposition.u32, flags.u32,
             template.value),
            (WORK_WINDOWS_PATH, 0xC0000000, 0, 0, CREATE_ALWAYS, 0x80, 0),
            "CreateFileA(work file, GENERIC_READ|GENERIC_WRITE, no sharing, no security, "
            "CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, no template)")
        handle = create.retval
        self.check(handle not in INVALID_HANDLE_VALUES, "the work file is created")
        [write] = run.named("WriteFile")
        self.assertEqual((write.args[0].value, write.args[2].u32, write.args[4].value),
                         (handle, IMAGE_SIZE, 0),
                         "one write of the whole image to the work file, no overlapped record")
        self.check(write.retval not in (None, 0), "the write succeeds")
        [flush] = run.named("FlushFileBuffers")
        self.assertEqual(flush.args[0].value, handle, "the work file is flushed")
        self.check(flush.retval not in (None, 0), "the flush succeeds")
        closes = [handle] if held is None else [handle, held]
        self.check([c.args[0].value for c in run.named("CloseHandle")] == closes,
                   "the work file is closed once" +
                   ("" if held is None else ", then the file at the catalog path"))
        return handle

    def expect_untouched(self, reads: int | None) -> None:
        """What is at the catalog path stays as it is: a directory is only
        tested, a file is read `reads` times and closed."""
        before = snapshot(self.catalog)
        assert before is not None
        if before.kind == "directory":
            run = self.run_exe("directory_untouched")
        else:
            assert reads is not None, "a case with a file at the catalog path says its reads"
            run = self.run_exe("file_untouched", reads)
        self.check(run.status == 0 and not run.boxes, "status 0 and no box")
        self.check_catalog_tested(run, before.kind)
        if before.kind == "file":
            held = self.check_catalog_read(run, reads)
            self.check([c.args[0].value for c in run.named("CloseHandle")] == [held],
                       "the file at the catalog path is closed")
        self.assertEqual(snapshot(self.catalog), before, "what was there is untouched")

    def expect_image_damaged(self) -> None:
        """The damaged image is noticed before anything is asked of the
        system: the Error box, status 1, nothing written."""
        registration, catalog = snapshot(self.catalog.parent), snapshot(self.catalog)
        run = self.run_exe("image_damaged")
        self.check(run.status == 1, "status 1")
        self.assertEqual([(b.caption, b.text) for b in run.boxes], [("Error", DAMAGED_IMAGE_TEXT)])
        self.assertEqual(snapshot(self.catalog.parent), registration,
                         "the Registration folder is as it was")
        self.assertEqual(snapshot(self.catalog), catalog, "the catalog path is as it was")

    def expect_os_version(self, text: str) -> None:
        run = self.run_exe("os_version")
        self.check(run.status == 1, "status 1")
        self.assertEqual([(b.caption, b.text) for b in run.boxes], [("OS Version", text)])
        self.assertFalse(os.path.lexists(self.catalog), "no catalog file")

    def expect_failure_report(self, api: str, code: int) -> None:
        """One "Error" box "API: system text", the text being what the
        system's message lookup delivered for the code, released after the box
        (the order is the run's story)."""
        run = self.last
        self.check(run.status == 1, "status 1")
        self.assertEqual([(b.caption, b.text) for b in run.boxes],
                         [("Error", f"{api}: {WINE_MESSAGE_TEXTS[code]}")],
                         "one Error box: the call's name and the system text for "
                         f"code {code}, its line break kept")
        [lookup] = run.named("FormatMessageA")
        flags, source, looked_up, language, _, size, arguments = lookup.args
        self.assertEqual((flags.u32, source.value, looked_up.u32, language.u32, size.u32,
                          arguments.value), (0x1300, 0, code, 0x400, 0, 0),
                         "FormatMessageA(FROM_SYSTEM|ALLOCATE_BUFFER|IGNORE_INSERTS, -, code, "
                         "0x400, &p, 0, -)")
        self.assertEqual(lookup.retval, len(WINE_MESSAGE_TEXTS[code]),
                         "the box holds the system text as delivered")

    def expect_create_error(self, code: int) -> None:
        run = self.run_exe("create_error")
        self.check_catalog_tested(run, "nothing")
        self.check(run.named("CreateFileA")[0].retval in INVALID_HANDLE_VALUES, "the create fails")
        errors = [c.retval for c in run.named("GetLastError")]
        self.check(errors == [code], f"the create's last error is {code}")
        self.expect_failure_report("CreateFile", code)
        self.assertFalse(self.catalog.parent.exists(), "no folder made")

    def expect_write_error(self, code: int) -> None:
        before = sorted(p.name for p in self.catalog.parent.iterdir())
        run = self.run_exe("write_error")
        self.check_catalog_tested(run, "nothing")
        [create], [write] = run.named("CreateFileA"), run.named("WriteFile")
        self.check(write.args[0].value == create.retval and write.args[2].u32 == IMAGE_SIZE,
                   "one write of the whole image to the created file")
        # A failed write leaves its code; a short one, which Wine reports as
        # success, has none and the tool reports a write fault.
        errors = [c.retval for c in run.named("GetLastError")]
        self.check(errors == ([] if write.retval else [code]),
                   "the write's last error is read only when the write fails")
        self.expect_failure_report("WriteFile", code)
        closes, deletes = run.named("CloseHandle"), run.named("DeleteFileA")
        self.check([c.args[0].value for c in closes] == [create.retval] and
                   [d.args[0].text for d in deletes] == [WORK_WINDOWS_PATH],
                   "the work file is closed and deleted")
        self.assertEqual(sorted(p.name for p in self.catalog.parent.iterdir()), before,
                         "nothing at the catalog path and no work file")

    def expect_move_error(self, code: int) -> None:
        run = self.run_exe("move_error")
        assert self.appear is not None
        self.check(self.appear.appeared, "the file appeared when the work file was opened")
        self.check_catalog_tested(run, "nothing")
        self.check_work_file_filled(run)
        [move] = run.named("MoveFileExA")
        self.assertEqual((move.args[0].text, move.args[1].text, move.args[2].u32),
                         (WORK_WINDOWS_PATH, CATALOG_WINDOWS_PATH, MOVEFILE_WRITE_THROUGH))
        self.check(move.retval == 0, "the rename fails")
        errors = [c.retval for c in run.named("GetLastError")]
        self.check(errors == [code], f"the rename's last error is {code}")
        self.expect_failure_report("MoveFileEx", code)
        self.check([d.args[0].text for d in run.named("DeleteFileA")] == [WORK_WINDOWS_PATH],
                   "the work file is deleted")
        self.assertEqual(self.catalog.read_bytes(), APPEARED, "what appeared is untouched")
        self.assertFalse(os.path.lexists(self.work_file), "no work file left")

    def registration_snapshot(self) -> dict[str, object]:
        """The Registration folder and everything in it: kinds, sizes, times,
        inodes and bytes."""
        folder = self.catalog.parent
        if not folder.exists():
            return {}
        return {str(p.relative_to(folder)): snapshot(p)
                for p in [folder, *sorted(folder.rglob("*"))]}

    def put_audit_start(self, audit: Audit) -> None:
        folder = self.catalog.parent
        shutil.rmtree(folder, ignore_errors=True)
        if audit.before == "no_registration":
            return
        folder.mkdir()
        if audit.before in ("prefix", "changed"):
            content = bytearray(OPTIONS.image[:audit.prefix_size])
            if audit.before == "changed":
                content[RESIDUE_SIZE // 2] = content[RESIDUE_SIZE // 2] % 255 + 1
            self.catalog.write_bytes(content)
        elif audit.before == "image":
            self.catalog.write_bytes(OPTIONS.image)
        elif audit.before == "directory":
            self.catalog.mkdir()
        elif audit.before == "stale_work_file":
            self.work_file.write_bytes(b"w" * STALE_WORK_FILE_SIZE)

    def check_no_change_but_the_log(self, run: run_result.RunResult) -> None:
        """Every call that may change a file is an open of the catalog path
        for reading, or the log's: its open, or a call on its handle."""
        log_handle = None
        for call in run.calls:
            if call.function not in CHANGING_CALLS:
                continue
            first = call.args[0]
            if call.function == "CreateFileA" and first.text == AUDIT_LOG_WINDOWS_PATH:
                log_handle = call.retval
            elif call.function == "CreateFileA":
                self.check((first.text, call.args[1].u32, call.args[4].u32) ==
                           (CATALOG_WINDOWS_PATH, GENERIC_READ, OPEN_EXISTING),
                           "the only other open is the catalog path's, for reading")
            else:
                self.check(first.text == AUDIT_LOG_WINDOWS_PATH if first.text is not None
                           else log_handle is not None and first.value == log_handle,
                           f"{call.function} changes nothing but the log")

    def expect_audits(self) -> None:
        """From each start state, /verify leaves the Registration folder byte
        for byte and time for time as it was, makes no call that could change
        a file but the log's, and tells its finding in the status, the box and
        the log; the repair that follows does its usual work."""
        log = self.windows.parent / "audit.log"
        for audit in AUDITS:
            with self.subTest(audit=audit.name):
                self.put_audit_start(audit)
                before = self.registration_snapshot()
                lines_before = log.read_bytes().count(b"\r\n") if log.exists() else 0
                run = wineprefix.run(self.prefix, self.exe, OPTIONS.arch,
                                     arguments=("/verify", f"/log:{AUDIT_LOG_WINDOWS_PATH}"))
                self.last = run
                if os.environ.get("CATALOG_E2E_SHOW_CALLS"):
                    print(f"\n{OPTIONS.arch} /verify from {audit.name}:\n  " +
                          "\n  ".join(run.call_lines()), file=sys.stderr)
                self.check(run.status == audit.status, f"status {audit.status}")
                caption = "Error" if audit.icon == MB_OK_ICONERROR else CATALOG_WINDOWS_PATH
                self.assertEqual([(b.caption, b.text, b.style) for b in run.boxes],
                                 [(caption, audit.text, audit.icon)], "one box, the finding")
                self.assertEqual(self.registration_snapshot(), before,
                                 "the Registration folder is as it was")
                self.check_no_change_but_the_log(run)
                # The calls up to the log's, in order.
                calls = [c.function for c in run.calls if c.function != "GetLastError"]
                story = PATH_TESTED + (["CreateFileA"] + ["ReadFile"] * audit.reads +
                                       ["CloseHandle"] if audit.reads else [])
                story += REPORTED if audit.icon == MB_OK_ICONERROR else ["MessageBoxA"]
                self.check(calls[:len(story)] == story,
                           f"an audit's calls from {audit.name}: {', '.join(story)}")
                lines = log.read_bytes().split(b"\r\n")
                self.assertEqual(len(lines) - 1, lines_before + 1, "one more line in the log")
                fields = lines[-2].decode("ascii").split("\t")
                self.assertEqual(fields[5:7], [audit.outcome, str(audit.status)])
                self.assertEqual(fields[7], " ".join(audit.text.split()))

                if audit.repaired is None:
                    continue
                run = wineprefix.run(self.prefix, self.exe, OPTIONS.arch)
                self.last = run
                self.check(run.status == 0 and not run.boxes, "the repair: status 0, no box")
                if audit.repaired == "image":
                    self.assertEqual(self.catalog.read_bytes(), OPTIONS.image,
                                     "the repair wrote the image")
                    self.assertFalse(os.path.lexists(self.work_file), "no work file left")
                else:
                    self.assertEqual(self.registration_snapshot(), before,
                                     "the repair left the catalog alone")

    def run_case(self, case: Case) -> None:
        self.prepare(case)
        if case.expect == "created":
            self.expect_image_written(None)
        elif case.expect == "completed":
            assert case.reads is not None
            self.expect_image_written(case.reads)
        elif case.expect == "untouched":
            self.expect_untouched(case.reads)
        elif case.expect == "image_damaged":
            self.expect_image_damaged()
        elif case.expect == "os_version":
            assert case.box_text is not None
            self.expect_os_version(case.box_text)
        elif case.expect == "create_error":
            assert case.error_code is not None
            self.expect_create_error(case.error_code)
        elif case.expect == "write_error":
            assert case.error_code is not None
            self.expect_write_error(case.error_code)
        elif case.expect == "move_error":
            assert case.error_code is not None
            self.expect_move_error(case.error_code)
        elif case.expect == "audits":
            self.expect_audits()
        else:
            raise ValueError(f"unknown outcome {case.expect!r} in case {case.name}")


def add_case_tests(names: list[str] | None, kind: str | None) -> None:
    known = {case.name: case for case in CASES}
    unknown = [name for name in names or [] if name not in known]
    if unknown:
        raise SystemExit(f"restore_e2e_test: unknown case(s): {', '.join(unknown)}")
    chosen = [known[name] for name in names] if names else CASES
    chosen = [case for case in chosen if kind is None or case.kind == kind]
    if not chosen:
        raise SystemExit("restore_e2e_test: no case chosen")
    for case in chosen:
        name = case.name
        setattr(RestoreEndToEnd, f"test_{name}", lambda self, case=case: self.run_case(case))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--arch", choices=wineprefix.ARCHES, required=True)
    parser.add_argument("--exe", type=pathlib.Path, required=True)
    parser.add_argument("--image-writer", type=pathlib.Path, required=True,
                        help="program that writes DefaultCatalogImage to the file it is given")
    parser.add_argument("--template", type=pathlib.Path, required=True)
    parser.add_argument("--work", type=pathlib.Path, required=True)
    parser.add_argument("--cases", help="comma-separated case names (default: all)")
    parser.add_argument("--kind", choices=("plain", "as-root"),
                        help="only the cases of this kind (as-root: they need root)")
    parser.add_argument("-v", "--verbose", action="store_true")
    args = parser.parse_args()

    if not args.exe.is_file():
        print(f"restore_e2e_test: {args.exe} is missing: build it first "
              f"(scripts/build.sh win32 win64)", file=sys.stderr)
        return 1
    if not wineprefix.is_complete_template(args.template):
        print(f"restore_e2e_test: {args.template} is not a complete template prefix for the "
              f"calls traced today: make it "
              f"with scripts/wine/wineprefix.py template {args.template}", file=sys.stderr)
        return 1
    try:
        wineprefix.check_installed(args.arch)
    except wineprefix.WineError as error:
        print(f"restore_e2e_test: {error}", file=sys.stderr)
        return 1

    OPTIONS.arch = args.arch
    OPTIONS.exe = args.exe.resolve()
    OPTIONS.template = args.template.resolve()
    OPTIONS.work = args.work.resolve()
    OPTIONS.work.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        image_file = pathlib.Path(scratch) / "image.bin"
        subprocess.run([str(args.image_writer), str(image_file)], check=True)
        OPTIONS.image = image_file.read_bytes()

    add_case_tests(args.cases.split(",") if args.cases else None, args.kind)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(RestoreEndToEnd)
    result = unittest.TextTestRunner(verbosity=2 if args.verbose else 1).run(suite)
    if not result.wasSuccessful():
        return 1
    for test, reason in result.skipped:
        print(f"restore_e2e_test: SKIPPED {test.id().rsplit('.', 1)[-1]}: {reason}",
              file=sys.stderr)
    return SKIPPED if result.skipped else 0


if __name__ == "__main__":
    sys.exit(main())
