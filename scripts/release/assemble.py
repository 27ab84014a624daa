#!/usr/bin/env python3
"""Assembles a release from a source tree and the win32 and win64 builds made
from it, without building anything:

    OUT_PARENT/catalog-restore-VERSION/             the release folder
    OUT_PARENT/catalog-restore-VERSION-windows.zip  that folder, packed reproducibly

The folder holds what CONTENTS lists, then SHA256SUMS: the SHA-256 of every
other file, one "HASH  PATH" line each (paths with "/", in byte order), as
`sha256sum -c SHA256SUMS` checks them. VERSION is the project version of the
builds (CMAKE_PROJECT_VERSION in their CMakeCache.txt). The same inputs and
commit time give the same bytes, folder and zip, wherever OUT_PARENT is.
Everything is made beside the result first and takes its place at the end: a
run that fails leaves OUT_PARENT as it was.

scripts/release.sh calls this after it has built a fresh export of a commit;
the release tests call it on the build trees the test run already has.

usage: assemble.py SOURCE_DIR WIN32_BUILD WIN64_BUILD OUT_PARENT
                   --commit-time UNIX_TIME --buildinfo FILE
"""

from __future__ import annotations

import argparse
import hashlib
import pathlib
import re
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import zip_folder  # noqa: E402

# What a release holds: (path in the release, where it comes from, path there).
# The places are the source tree, the two builds and the BUILDINFO file given.
# A path ending in "/" is a folder shipped with every file in it (at any depth)
# whose suffix is one of PAGE_SUFFIXES: the pages and their pictures.
CONTENTS = [
    ("catalog-restore.exe",        "win32",     "src/restore/catalog-restore.exe"),
    ("catalog-report.exe",         "win32",     "src/report/catalog-report.exe"),
    ("catalog-inspect.exe",        "win32",     "src/inspect/catalog-inspect.exe"),
    ("x86_64/catalog-restore.exe", "win64",     "src/restore/catalog-restore.exe"),
    ("x86_64/catalog-report.exe",  "win64",     "src/report/catalog-report.exe"),
    ("x86_64/catalog-inspect.exe", "win64",     "src/inspect/catalog-inspect.exe"),
    ("deploy/startup.cmd",         "source",    "deploy/startup.cmd"),
    ("deploy/audit.cmd",           "source",    "deploy/audit.cmd"),
    ("deploy/prepare-logs.cmd",    "source",    "deploy/prepare-logs.cmd"),
    ("README.md",                  "source",    "README.md"),
    ("docs/",                      "source",    "docs/"),
    ("BUILDINFO",                  "buildinfo", ""),
]
PAGE_SUFFIXES = (".md", ".png")
CHECKSUMS = "SHA256SUMS"
BUILDS = ("win32", "win64")  # the places that are builds, named as their presets


class AssemblyError(Exception):
    """A part of the release is missing or does not fit; the message says
    which and what to do."""


def project_version(build: pathlib.Path, preset: str) -> str:
    cache = build / "CMakeCache.txt"
    try:
        text = cache.read_text()
    except OSError:
        raise AssemblyError(f"{build} is no configured {preset} build (no CMakeCache.txt): "
                            f"make it with scripts/build.sh {preset}") from None
    found = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.+)$", text, re.MULTILINE)
    if not found:
        raise AssemblyError(f"{cache} names no CMAKE_PROJECT_VERSION: configure the build "
                            f"again (scripts/build.sh {preset})")
    return found.group(1)


def release_files(places: dict[str, pathlib.Path]) -> dict[str, pathlib.Path]:
    """{path in the release: file it is copied from}, from CONTENTS."""
    files: dict[str, pathlib.Path] = {}
    for target, place, path in CONTENTS:
        origin = places[place] / path if path else places[place]
        if target.endswith("/"):
            if not origin.is_dir():
                raise AssemblyError(f"the folder {origin} is missing from the source tree")
            pages = sorted(p for p in origin.rglob("*")
                           if p.is_file() and p.suffix in PAGE_SUFFIXES)
            files.update({target + p.relative_to(origin).as_posix(): p for p in pages})
        elif origin.is_file():
            files[target] = origin
        elif place in BUILDS:
            raise AssemblyError(f"the {place} build in {places[place]} has no {path}: its build "
                                f"failed or did not finish; scripts/build.sh {place}")
        else:
            raise AssemblyError(f"{origin} is missing ({target} of the release comes from it)")
    return files


def checksums(folder: pathlib.Path, names: list[str]) -> str:
    return "".join(f"{hashlib.sha256((folder / name).read_bytes()).hexdigest()}  {name}\n"
                   for name in sorted(names, key=lambda n: n.encode()))


def assemble(source: pathlib.Path, win32: pathlib.Path, win64: pathlib.Path,
             out_parent: pathlib.Path, commit_time: int,
             buildinfo: pathlib.Path) -> tuple[pathlib.Path, pathlib.Path]:
    """Writes the release folder and its zip; returns their paths."""
    version = project_version(win32, "win32")
    other = project_version(win64, "win64")
    if other != version:
        raise AssemblyError(f"the win32 build is of version {version} and the win64 build of "
                            f"{other}: build both from one source tree "
                            "(scripts/build.sh win32 win64)")
    files = release_files({"source": source, "win32": win32, "win64": win64,
                           "buildinfo": buildinfo})

    name = f"catalog-restore-{version}"
    folder, archive = out_parent / name, out_parent / f"{name}-windows.zip"
    staging = out_parent / f".{name}.partial"
    shutil.rmtree(staging, ignore_errors=True)
    (staging / name).mkdir(parents=True)
    try:
        for target, origin in files.items():
            (staging / name / target).parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(origin, staging / name / target)
        (staging / name / CHECKSUMS).write_text(checksums(staging / name, list(files)))
        zip_folder.pack(staging / name, staging / archive.name, commit_time)
        shutil.rmtree(folder, ignore_errors=True)
        (staging / name).rename(folder)
        (staging / archive.name).replace(archive)
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    return folder, archive


def main() -> int:
    parser = argparse.ArgumentParser(
        prog="assemble.py", description=__doc__.split("\n\n")[0],
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source", type=pathlib.Path, metavar="SOURCE_DIR",
                        help="the source tree (README.md, docs/, deploy/)")
    parser.add_argument("win32", type=pathlib.Path, metavar="WIN32_BUILD",
                        help="the win32 build of it (the i686 programs, at the top)")
    parser.add_argument("win64", type=pathlib.Path, metavar="WIN64_BUILD",
                        help="the win64 build of it (the x86_64 programs, in x86_64/)")
    parser.add_argument("out_parent", type=pathlib.Path, metavar="OUT_PARENT",
                        help="the folder the release folder and zip go in (made if missing)")
    parser.add_argument("--commit-time", type=int, required=True, metavar="UNIX_TIME",
                        help="the time every zip member carries: the commit's")
    parser.add_argument("--buildinfo", type=pathlib.Path, required=True, metavar="FILE",
                        help="the release's BUILDINFO, shipped as it is")
    args = parser.parse_args()
    try:
        folder, archive = assemble(args.source, args.win32, args.win64, args.out_parent,
                                   args.commit_time, args.buildinfo)
    except (AssemblyError, OSError) as error:
        print(f"assemble: {error}; nothing was written to {args.out_parent}", file=sys.stderr)
        return 1
    print(f"release: {folder}")
    print("".join(f"  {line}\n" for line in (folder / CHECKSUMS).read_text().splitlines()),
          end="")
    print(f"release: {archive}")
    print(f"  {hashlib.sha256(archive.read_bytes()).hexdigest()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
