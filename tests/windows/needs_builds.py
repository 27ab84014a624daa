#!/usr/bin/env python3
"""Runs a test that reads the Windows builds, or reports it skipped when a
build that it reads was never made.

A build folder that is missing, or that was never configured (no
CMakeCache.txt), is a skip: status 77 (the tests' SKIP_RETURN_CODE), with a
line naming the build and the command that makes it. A build that is there
runs the test, which fails as usual when an executable is broken; a build
that is configured but lacks an executable fails here, as a build that failed
or was stopped.

usage: needs_builds.py --build PRESET DIR... --exe EXE... -- COMMAND [ARGUMENT...]
"""

from __future__ import annotations

import argparse
import os
import pathlib
import sys

SKIPPED = 77


def main() -> int:
    split = sys.argv.index("--")
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", nargs=2, action="append", metavar=("PRESET", "DIR"),
                        required=True)
    parser.add_argument("--exe", type=pathlib.Path, action="append", required=True)
    args = parser.parse_args(sys.argv[1:split])
    command = sys.argv[split + 1:]

    builds = {pathlib.Path(folder): preset for preset, folder in args.build}
    skipped = broken = False
    for exe in args.exe:
        folder = next(f for f in builds if exe.is_relative_to(f))
        preset = builds[folder]
        if os.path.lexists(exe):
            continue
        if not (folder / "CMakeCache.txt").exists():
            print(f"SKIPPED: the {preset} build is missing ({folder} is not there or was never "
                  f"configured), so {exe.name} cannot be tested; "
                  f"make it with scripts/build.sh {preset}")
            skipped = True
        else:
            print(f"the {preset} build in {folder} has no {exe.relative_to(folder)}: its build "
                  f"failed or did not finish; scripts/build.sh {preset}", file=sys.stderr)
            broken = True
    if broken:
        return 1
    if skipped:
        return SKIPPED
    sys.stdout.flush()
    os.execvp(command[0], command)


if __name__ == "__main__":
    sys.exit(main())
