"""A release for the release tests: assembled by scripts/release/assemble.py,
as scripts/release.sh runs it, from the source tree and the win32 and win64
builds the test run already has, then unpacked from its zip as an
administrator gets it."""

from __future__ import annotations

import argparse
import pathlib
import shutil
import subprocess
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSEMBLE = ROOT / "scripts/release/assemble.py"
COMMIT_TIME = 1700000000
BUILDINFO_TEXT = "BUILDINFO of a release assembled by a test\n"


def command_line(description: str) -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--source", type=pathlib.Path, required=True)
    parser.add_argument("--win32", type=pathlib.Path, required=True, help="the win32 build")
    parser.add_argument("--win64", type=pathlib.Path, required=True, help="the win64 build")
    parser.add_argument("--version", required=True, help="the project's version")
    parser.add_argument("--work", type=pathlib.Path, required=True,
                        help="a folder for the releases (emptied first)")
    return parser


def fresh_folder(folder: pathlib.Path) -> pathlib.Path:
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return folder.resolve()


def assemble(args: argparse.Namespace, out_parent: pathlib.Path) -> pathlib.Path:
    """Assembles a release into out_parent; returns its zip."""
    buildinfo = out_parent.parent / "BUILDINFO"
    buildinfo.write_text(BUILDINFO_TEXT)
    done = subprocess.run(["python3", str(ASSEMBLE), str(args.source), str(args.win32),
                           str(args.win64), str(out_parent), "--commit-time", str(COMMIT_TIME),
                           "--buildinfo", str(buildinfo)], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"assemble.py ended with status {done.returncode}:\n"
                             f"{done.stdout}{done.stderr}")
    archive = out_parent / f"catalog-restore-{args.version}-windows.zip"
    if not archive.is_file():
        made = sorted(p.name for p in out_parent.iterdir())
        raise AssertionError(f"assemble.py made {made}, not {archive.name}: the builds are "
                             f"not of version {args.version}")
    return archive


def unpack(archive: pathlib.Path, into: pathlib.Path, version: str) -> pathlib.Path:
    """Unpacks the zip; returns the release folder, the one folder every
    member lies in."""
    name = f"catalog-restore-{version}"
    with zipfile.ZipFile(archive) as members:
        outside = [m for m in members.namelist() if not m.startswith(name + "/")]
        if outside:
            raise AssertionError(f"{archive.name} holds members outside {name}/: {outside}")
        members.extractall(into)
    return into / name


def files_in(folder: pathlib.Path) -> dict[str, bytes]:
    """{path with "/": bytes} of every file under the folder."""
    return {p.relative_to(folder).as_posix(): p.read_bytes()
            for p in sorted(folder.rglob("*")) if p.is_file()}
