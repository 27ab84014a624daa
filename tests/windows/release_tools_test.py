#!/usr/bin/env python3
"""Tests of the tools behind reproducibility and releases: the byte comparison
names the PE field that differs, the README's hash check tells a stale hash
from another toolchain, and the release zip is the same bytes on every run.

usage: release_tools_test.py EXE    (a built Windows executable with resources)
"""

from __future__ import annotations

import contextlib
import io
import pathlib
import struct
import sys
import tempfile
import unittest
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts/release"))

import compare_executables  # noqa: E402
import pe_layout  # noqa: E402
import readme_hash  # noqa: E402
import zip_folder  # noqa: E402

EXE = pathlib.Path(sys.argv.pop(1)) if len(sys.argv) > 1 else None


class CompareExecutables(unittest.TestCase):
    def test_names_the_field_or_region_of_each_difference(self) -> None:
        first = EXE.read_bytes()
        layout = pe_layout.read(first)
        pe = struct.unpack_from("<I", first, 0x3C)[0]
        resources = layout.offset_of(layout.directories[2][0])
        cases = [  # (offset changed, what the report must say); fields by their first byte
            (pe + 8, "COFF header TimeDateStamp"),
            (layout.optional_header + 64, "optional header CheckSum"),
            (resources + 4, "resource table +0x4"),
            (layout.sections[0].raw_offset + 3, f"section {layout.sections[0].name} +0x3"),
        ]
        for offset, expected in cases:
            with self.subTest(expected):
                second = bytearray(first)
                second[offset] ^= 0xFF
                report = "\n".join(compare_executables.describe_differences(first, bytes(second)))
                self.assertIn("1 runs of differing bytes", report)
                self.assertIn(f"offset {offset:#07x}", report)
                self.assertIn(expected, report)

    def test_equal_files_have_no_difference_and_a_shorter_one_is_said(self) -> None:
        first = EXE.read_bytes()
        self.assertEqual(compare_executables.describe_differences(first, first), [])
        report = compare_executables.describe_differences(first, first[:-1])
        self.assertIn(f"sizes differ: {len(first)} and {len(first) - 1} bytes", report)


class ReadmeHash(unittest.TestCase):
    def check(self, readme_text: str) -> tuple[int, str]:
        with tempfile.TemporaryDirectory() as folder:
            readme = pathlib.Path(folder) / "README.md"
            readme.write_text(readme_text)
            saved, readme_hash.README = readme_hash.README, readme
            output = io.StringIO()
            try:
                with contextlib.redirect_stdout(output), contextlib.redirect_stderr(output):
                    status = readme_hash.check(EXE, "1.0.0")
            finally:
                readme_hash.README = saved
        return status, output.getvalue()

    def test_outcomes(self) -> None:
        block = readme_hash.make_block("1.0.0", readme_hash.sha256(EXE))
        lines = block.splitlines()
        stale = "\n".join([lines[0], f"{lines[1][:-8]}00000000", *lines[2:]]) + "\n"
        other_toolchain = "\n".join([*lines[:-1], "CMake      0.0.0"]) + "\n"
        older_version = block.replace("version 1.0.0", "version 0.9.0")
        cases = [  # (name, README block, status, text in the output)
            ("matches", block, 0, "README.md states the SHA-256"),
            ("stale hash", stale, 1, readme_hash.UPDATE),
            ("older version", older_version, 1, readme_hash.UPDATE),
            ("other toolchain", other_toolchain, readme_hash.SKIPPED, "not a failure"),
            ("no block", "", 1, readme_hash.UPDATE),
            ("two blocks", f"```\n{block}```\n```\n{block}```\n", 1, "holds 2 lines"),
        ]
        for name, text, status, expected in cases:
            with self.subTest(name):
                readme = text if text.startswith("```") or not text else f"```text\n{text}```\n"
                got_status, output = self.check(readme)
                self.assertEqual(got_status, status, output)
                self.assertIn(expected, output)


class ZipFolder(unittest.TestCase):
    def test_same_bytes_on_every_run_and_plain_members(self) -> None:
        with tempfile.TemporaryDirectory() as work:
            folder = pathlib.Path(work) / "release-1.0.0"
            (folder / "x86_64").mkdir(parents=True)
            (folder / "b.exe").write_bytes(b"MZ")
            (folder / "a.txt").write_text("a")
            (folder / "x86_64/b.exe").write_bytes(b"MZ64")
            archives = []
            for run in range(2):
                archive = pathlib.Path(work) / f"{run}.zip"
                (folder / "a.txt").touch()  # a new file time must not matter
                self.assertEqual(zip_folder.pack(folder, archive, 1700000000), 3)
                archives.append(archive.read_bytes())
            self.assertEqual(archives[0], archives[1])
            with zipfile.ZipFile(pathlib.Path(work) / "0.zip") as archive:
                members = archive.infolist()
                self.assertEqual([m.filename for m in members], [
                    "release-1.0.0/a.txt", "release-1.0.0/b.exe", "release-1.0.0/x86_64/b.exe"])
                for member in members:
                    self.assertEqual(member.extra, b"")
                    self.assertEqual(member.date_time, (2023, 11, 14, 22, 13, 20))
                    self.assertEqual(member.compress_type, zipfile.ZIP_STORED)
                self.assertEqual(members[1].external_attr >> 16, 0o100755)
                self.assertEqual(members[0].external_attr >> 16, 0o100644)


if __name__ == "__main__":
    unittest.main()
