#!/usr/bin/env python3
"""End to end: the real catalog-restore.exe under Wine, on a prefix that reports
the Windows version of each case, judged by its exit status, the files on disk
and the calls that Wine's relay trace shows (boxes, create, write, delete).

usage: restore_e2e_test.py --arch {i686|x86_64} --exe EXE --image-writer PROGRAM
                           --template DIR --work DIR [--cases NAME,...] [-v]

Each case runs in its own clone of the template prefix (made by
`wineprefix.py template`), placed under --work, which must be on the template's
file system.
"""

from __future__ import annotations

import argparse
import dataclasses
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts" / "wine"))
import wineprefix  # noqa: E402

CATALOG_RELATIVE = pathlib.PurePosixPath("Registration", "R0000000000cd.clb")
CATALOG_WINDOWS_PATH = "C:\\windows\\Registration\\R0000000000cd.clb"
IMAGE_SIZE = 15300
INVALID_HANDLE_VALUES = (0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF)
ERROR_PATH_NOT_FOUND = 3
MB_OK_ICONERROR = 0x10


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
    # What is at the catalog path before the run: nothing, an empty file, a
    # directory; or the Registration folder is missing, or full.
    before: str = "nothing"
    # created | untouched | os_version (box text) | create_error (code) | write_error
    expect: str = "created"
    box_text: str | None = None
    error_code: int | None = None


CASES = [
    Case("sp1_creates_the_catalog"),
    Case("sp21_passes", csd="Service Pack 21"),
    Case("a_1_in_10_passes", csd="Service Pack 10"),
    Case("a_1_anywhere_in_the_wording_passes", csd="Update 1 rollup"),
    Case("empty_file_present_is_left_alone", before="empty_file", expect="untouched"),
    Case("directory_present_is_left_alone", before="directory", expect="untouched"),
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
    Case("full_volume_leaves_no_partial_file", before="full_volume", expect="write_error"),
]



@dataclasses.dataclass(frozen=True)
class Snapshot:
    """What is at a path: kind, size, modification time, inode and bytes."""

    kind: str
    size: int
    mtime_ns: int
    inode: int
    content: bytes | None

    @staticmethod
    def of(path: pathlib.Path) -> "Snapshot | None":
        if not os.path.lexists(path):
            return None
        st = path.lstat()
        kind = "directory" if path.is_dir() else "file"
        listing = b"\0".join(sorted(p.name.encode() for p in path.iterdir())) \
            if kind == "directory" else path.read_bytes()
        return Snapshot(kind, st.st_size, st.st_mtime_ns, st.st_ino, listing)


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
        self.mounted: pathlib.Path | None = None

    def tearDown(self) -> None:
        wineprefix.stop(self.prefix)
        if self.mounted:
            subprocess.run(["umount", str(self.mounted)], check=True)
        shutil.rmtree(self.prefix.parent)

    # The run and the facts every run must show.

    def run_exe(self) -> wineprefix.Run:
        run = wineprefix.run(self.prefix, OPTIONS.exe, OPTIONS.arch)
        self.last = run
        for box in run.boxes:
            self.assertEqual((box.owner, box.style), (0, MB_OK_ICONERROR),
                             f"box without owner, with OK and the error icon\n{run.describe()}")
        return run

    def check(self, condition: bool, what: str) -> None:
        if not condition:
            self.fail(f"{what}\n{self.last.describe()}")

    def prepare(self, case: Case) -> None:
        wineprefix.set_version(self.prefix, case.csd, case.version, case.build,
                               case.wine_version)
        registration = self.catalog.parent
        if case.before == "no_registration":
            self.assertFalse(registration.exists())
            return
        registration.mkdir()
        if case.before == "empty_file":
            self.catalog.touch()
        elif case.before == "directory":
            self.catalog.mkdir()
        elif case.before == "full_volume":
            if os.geteuid() != 0:
                self.skipTest("mounting a small tmpfs on the Registration folder needs root")
            # Two pages: less than the image needs.
            subprocess.run(["mount", "-t", "tmpfs", "-o", "size=8k,mode=0755", "tmpfs",
                            str(registration)], check=True)
            self.mounted = registration

    # What each kind of outcome must look like.

    def expect_created(self) -> None:
        run = self.run_exe()
        self.check(run.status == 0 and not run.boxes, "status 0 and no box")
        creates = run.named("CreateFileA")
        self.check(len(creates) == 1, "exactly one create")
        path, access, share, security, disposition, flags, template = creates[0].args
        self.assertEqual(
            (path.text, access.u32, share.u32, security.value, disposition.u32, flags.u32,
             template.value),
            (CATALOG_WINDOWS_PATH, 0xC0000000, 0, 0, 1, 0x80, 0),
            "CreateFileA(path, GENERIC_READ|GENERIC_WRITE, no sharing, no security, "
            "CREATE_NEW, FILE_ATTRIBUTE_NORMAL, no template)")
        handle = creates[0].retval
        writes = run.named("WriteFile")
        self.check(len(writes) == 1, "exactly one write")
        self.assertEqual(writes[0].args[0].value, handle, "the write goes to the created file")
        self.assertEqual(writes[0].args[2].u32, IMAGE_SIZE, "one write of the whole image")
        self.assertEqual(writes[0].args[4].value, 0, "no overlapped record")
        self.check([c.args[0].value for c in run.named("CloseHandle")] == [handle],
                   "the file is closed once")
        self.check(not run.named("DeleteFileA"), "nothing deleted")
        content = self.catalog.read_bytes()
        self.assertEqual(len(content), IMAGE_SIZE)
        if content != OPTIONS.image:
            first = next(i for i, (a, b) in enumerate(zip(content, OPTIONS.image)) if a != b)
            self.fail(f"the catalog file differs from DefaultCatalogImage from byte {first}")

        before = Snapshot.of(self.catalog)
        second = self.run_exe()
        self.check(second.status == 0 and not second.boxes, "second run: status 0, no box")
        self.check(not second.named("CreateFileA") and not second.named("WriteFile"),
                   "second run: no create and no write")
        self.assertEqual(Snapshot.of(self.catalog), before, "second run: file untouched")

    def expect_untouched(self) -> None:
        before = Snapshot.of(self.catalog)
        run = self.run_exe()
        self.check(run.status == 0 and not run.boxes, "status 0 and no box")
        self.check(not run.named("CreateFileA") and not run.named("WriteFile"),
                   "nothing created or written")
        self.assertEqual(Snapshot.of(self.catalog), before, "what was there is untouched")

    def expect_os_version(self, text: str) -> None:
        run = self.run_exe()
        self.check(run.status == 1, "status 1")
        self.assertEqual([(b.caption, b.text) for b in run.boxes], [("OS Version", text)])
        self.check(not run.named("CreateFileA"), "no create")
        self.assertFalse(os.path.lexists(self.catalog), "no catalog file")

    def expect_failure_report(self, api: str, code: int | None = None) -> None:
        """One "Error" box "API: system text", the text being what the
        system's message lookup delivered for the code, released after the box."""
        run = self.last
        self.check(run.status == 1, "status 1")
        self.check(len(run.boxes) == 1 and run.boxes[0].caption == "Error", "one Error box")
        text = run.boxes[0].text
        self.check(text.startswith(f"{api}: "), f"the box names {api}")
        lookups = run.named("FormatMessageA")
        self.check(len(lookups) == 1, "one message lookup")
        flags, source, looked_up, language, _, size, arguments = lookups[0].args
        self.assertEqual((flags.u32, source.value, language.u32, size.u32, arguments.value),
                         (0x1100, 0, 0x400, 0, 0),
                         "FormatMessageA(FROM_SYSTEM|ALLOCATE_BUFFER, -, code, 0x400, &p, 0, -)")
        if code is not None:
            self.assertEqual(looked_up.u32, code, "the code looked up")
        system_text = text[len(api) + 2:]
        self.assertEqual(len(system_text), lookups[0].retval,
                         f"the box holds the system text as delivered: {system_text!r}")
        self.assertTrue(system_text.endswith("\r\n"), "with its line break kept")
        order = [c.function for c in run.calls if c.function in ("MessageBoxA", "LocalFree")]
        self.assertEqual(order, ["MessageBoxA", "LocalFree"], "the text is released after the box")

    def expect_create_error(self, code: int) -> None:
        run = self.run_exe()
        creates = run.named("CreateFileA")
        self.check(len(creates) == 1 and creates[0].retval in INVALID_HANDLE_VALUES,
                   "one create, and it fails")
        errors = [c.retval for c in run.named("GetLastError")]
        self.check(errors[:1] == [code], f"the create's last error is {code}")
        self.expect_failure_report("CreateFile", code)
        self.assertFalse(self.catalog.parent.exists(), "no folder made")

    def expect_write_error(self) -> None:
        run = self.run_exe()
        self.check(len(run.named("WriteFile")) == 1, "one write")
        self.expect_failure_report("WriteFile")
        closes, deletes = run.named("CloseHandle"), run.named("DeleteFileA")
        self.check(len(closes) == 1 and [d.args[0].text for d in deletes] == [CATALOG_WINDOWS_PATH],
                   "the file is closed and deleted")
        self.check(run.calls.index(closes[0]) < run.calls.index(deletes[0]) <
                   run.calls.index(run.named("MessageBoxA")[0]),
                   "closed, then deleted, then reported")
        self.assertEqual(list(self.catalog.parent.iterdir()), [], "no partial catalog file")

    def run_case(self, case: Case) -> None:
        self.prepare(case)
        if case.expect == "created":
            self.expect_created()
        elif case.expect == "untouched":
            self.expect_untouched()
        elif case.expect == "os_version":
            assert case.box_text is not None
            self.expect_os_version(case.box_text)
        elif case.expect == "create_error":
            assert case.error_code is not None
            self.expect_create_error(case.error_code)
        elif case.expect == "write_error":
            self.expect_write_error()
        else:
            raise ValueError(f"unknown outcome {case.expect!r} in case {case.name}")


def add_case_tests(names: list[str]) -> None:
    known = {case.name: case for case in CASES}
    unknown = [name for name in names if name not in known]
    if unknown:
        raise SystemExit(f"restore_e2e_test: unknown case(s): {', '.join(unknown)}")
    for name in names:
        case = known[name]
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
    parser.add_argument("-v", "--verbose", action="store_true")
    args = parser.parse_args()

    if not args.exe.is_file():
        print(f"restore_e2e_test: {args.exe} is missing: build it first "
              f"(scripts/build.sh win32 win64)", file=sys.stderr)
        return 1
    if not (args.template / wineprefix.TEMPLATE_MARK).is_file():
        print(f"restore_e2e_test: {args.template} is not a complete template prefix: make it "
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

    add_case_tests(args.cases.split(",") if args.cases else [case.name for case in CASES])
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(RestoreEndToEnd)
    result = unittest.TextTestRunner(verbosity=2 if args.verbose else 1).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
