#!/usr/bin/env python3
"""Builds the Windows presets a second time and compares the executables.

The sources are copied to another folder (everything but build/, dist/ and
.git) and each preset is configured afresh there and built, with another time
zone, locale and umask than a usual build; nothing of the first build is used.
Each executable must then equal the first build's byte for byte; where not,
compare_executables.py says which bytes differ and in which PE field. The
second build is removed when all are the same and kept for a closer look
(diffoscope FIRST SECOND) when not.

usage: second_build.py --source DIR --work DIR --preset NAME=FIRST_BUILD_DIR...
                       --exe PATH_IN_BUILD_DIR...
"""

from __future__ import annotations

import argparse
import concurrent.futures
import os
import pathlib
import shutil
import subprocess
import sys

import compare_executables

LEFT_OUT = {"build", "dist", ".git"}
# Unlike a usual build's: differences in time zone, locale and umask must not
# reach the executables.
VARIED_ENVIRONMENT = {"TZ": "Pacific/Kiritimati", "LC_ALL": "C", "LANG": "C"}
VARIED_UMASK = 0o077


def copy_sources(source: pathlib.Path, target: pathlib.Path) -> None:
    def left_out(folder: str, names: list[str]) -> set[str]:
        return LEFT_OUT & set(names) if pathlib.Path(folder) == source else set()

    shutil.copytree(source, target, ignore=left_out, symlinks=True)


def build(preset: str, sources: pathlib.Path, folder: pathlib.Path) -> str | None:
    """Configures and builds one preset; None when it worked, else the log's end."""
    environment = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    environment.update(VARIED_ENVIRONMENT)
    log = folder.with_suffix(".log")
    with open(log, "w") as output:
        for command in (["cmake", "--preset", preset, "-B", str(folder)],
                        ["cmake", "--build", str(folder), "-j1"]):
            result = subprocess.run(command, cwd=sources, env=environment, stdout=output,
                                    stderr=subprocess.STDOUT, umask=VARIED_UMASK)
            if result.returncode != 0:
                tail = log.read_text().splitlines()[-30:]
                return f"{' '.join(command)} failed (exit {result.returncode}); end of {log}:\n" + \
                    "\n".join(tail)
    return None


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", type=pathlib.Path, required=True)
    parser.add_argument("--work", type=pathlib.Path, required=True)
    parser.add_argument("--preset", action="append", required=True, metavar="NAME=FIRST_BUILD_DIR")
    parser.add_argument("--exe", action="append", required=True, metavar="PATH_IN_BUILD_DIR")
    arguments = parser.parse_args()
    presets = dict(item.split("=", 1) for item in arguments.preset)

    work = arguments.work.resolve()
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    sources = work / "source"
    copy_sources(arguments.source.resolve(), sources)
    print(f"second build: sources copied to {sources}; presets {', '.join(presets)} "
          f"built in {work} (TZ={VARIED_ENVIRONMENT['TZ']}, LC_ALL={VARIED_ENVIRONMENT['LC_ALL']}, "
          f"umask {VARIED_UMASK:03o})", flush=True)
    # The presets are built side by side, one job each.
    with concurrent.futures.ThreadPoolExecutor(len(presets)) as pool:
        failures = [f for f in pool.map(lambda p: build(p, sources, work / p), presets) if f]
    if failures:
        print("\n".join(failures), file=sys.stderr)
        return 1

    same = True
    for preset, first_build in presets.items():
        for exe in arguments.exe:
            first = pathlib.Path(first_build) / exe
            if not first.is_file():
                print(f"{first}: missing; build the preset first (cmake --build --preset {preset})")
                same = False
                continue
            same = compare_executables.compare(str(first), str(work / preset / exe)) and same
    if not same:
        print(f"\nThe builds differ. If the sources changed since the first build, rebuild it "
              f"(scripts/build.sh {' '.join(presets)}) and run this again; otherwise something in "
              f"the build depends on its folder, time, locale or user. The second build is kept "
              f"in {work} for a closer look (diffoscope FIRST SECOND).")
        return 1
    shutil.rmtree(work)
    print("the executables of both builds are the same, byte for byte")
    return 0


if __name__ == "__main__":
    sys.exit(main())
