#!/usr/bin/env python3
"""The release as an administrator unpacks it, assembled twice from the build
trees at hand (scripts/release/assemble.py, into two different folders):
both times the same bytes, folder and zip; exactly the programs of both builds,
every script of deploy/ (the startup scripts, the log folder's preparation),
the README and every page and picture of docs/, each the bytes of its origin,
with BUILDINFO and SHA256SUMS; SHA256SUMS names every other file and
`sha256sum -c` accepts it; every relative link of every page leads to a file
in the release.

usage: release_contents_test.py --source DIR --win32 DIR --win64 DIR --version VERSION
                                --work DIR [unittest options]
"""

from __future__ import annotations

import pathlib
import subprocess
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import assembled  # noqa: E402
import markdown_links  # noqa: E402

ARGS, UNITTEST_ARGS = assembled.command_line(__doc__.split("\n\n")[0]).parse_known_args()

PROGRAMS = ["restore/catalog-restore.exe", "report/catalog-report.exe",
            "inspect/catalog-inspect.exe"]
SHIPPED_SUFFIXES_OF_DOCS = {".md", ".png"}


def expected_origins() -> dict[str, bytes]:
    """{path in the release: the bytes it must hold}, SHA256SUMS aside."""
    source = ARGS.source
    files = {}
    for program in PROGRAMS:
        name = program.split("/")[1]
        files[name] = (ARGS.win32 / "src" / program).read_bytes()
        files[f"x86_64/{name}"] = (ARGS.win64 / "src" / program).read_bytes()
    scripts = sorted(path.relative_to(source).as_posix() for path in source.glob("deploy/*.cmd"))
    for name in ["README.md", *scripts]:
        files[name] = (source / name).read_bytes()
    for page in (source / "docs").rglob("*"):
        if page.is_file() and page.suffix in SHIPPED_SUFFIXES_OF_DOCS:
            files[page.relative_to(source).as_posix()] = page.read_bytes()
    files["BUILDINFO"] = assembled.BUILDINFO_TEXT.encode()
    return files


def differences(first: dict[str, bytes], second: dict[str, bytes]) -> list[str]:
    return ([f"only in the first: {name}" for name in sorted(first.keys() - second.keys())] +
            [f"only in the second: {name}" for name in sorted(second.keys() - first.keys())] +
            [f"different bytes: {name}" for name in sorted(first.keys() & second.keys())
             if first[name] != second[name]])


class Release(unittest.TestCase):
    @classmethod
    def setUpClass(cls) -> None:
        work = assembled.fresh_folder(ARGS.work)
        cls.zips = [assembled.assemble(ARGS, work / run) for run in ("first", "second")]
        cls.folders = [zip.with_name(f"catalog-restore-{ARGS.version}") for zip in cls.zips]
        cls.release = assembled.unpack(cls.zips[0], work / "unpacked", ARGS.version)
        cls.files = assembled.files_in(cls.release)

    def test_two_assemblies_are_the_same_bytes(self) -> None:
        first, second = (assembled.files_in(folder) for folder in self.folders)
        self.assertEqual(differences(first, second), [], "the two release folders differ")
        self.assertEqual(differences(first, self.files), [],
                         "the zip does not hold what the folder holds")
        self.assertEqual(self.zips[0].read_bytes(), self.zips[1].read_bytes(),
                         "the two zips differ, though the folders are the same")

    def test_holds_each_file_from_its_origin_and_nothing_else(self) -> None:
        expected = expected_origins()
        self.assertTrue([name for name in expected if name.startswith("docs/")],
                        f"no page or picture in {ARGS.source / 'docs'}")
        shipped = {name: data for name, data in self.files.items() if name != "SHA256SUMS"}
        self.assertEqual(differences(expected, shipped), [],
                         "first: what a release must hold; second: the unpacked zip")
        self.assertIn("SHA256SUMS", self.files)

    def test_checksums_name_every_other_file_and_hold(self) -> None:
        named = [line.split("  ", 1)[1] for line in
                 self.files["SHA256SUMS"].decode().splitlines()]
        self.assertEqual(sorted(named), sorted(set(self.files) - {"SHA256SUMS"}))
        self.assertEqual(named, sorted(named, key=str.encode), "not in byte order")
        checked = subprocess.run(["sha256sum", "--strict", "-c", "SHA256SUMS"], cwd=self.release,
                                 capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(checked.stdout.count(": OK\n"), len(named), checked.stdout)

    def test_every_relative_link_of_every_page_leads_into_the_release(self) -> None:
        links, broken = markdown_links.check(self.release)
        self.assertEqual([str(problem) for problem in broken], [],
                         "links of the shipped pages that lead nowhere in the release")
        # The pages' links were found: the README's relative ones among them.
        self.assertTrue([link for link in links if link.page == "README.md"
                         and not link.target.startswith(("http:", "https:", "#"))],
                        "no relative link found in README.md")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], *UNITTEST_ARGS])
