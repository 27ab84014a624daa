"""Throwaway Wine prefixes that report a chosen Windows version, and runs of a
Windows program in them: the lifecycle of a prefix (template, clone, version,
start, run, stop). What a run showed is run_result.py's; the relay trace it
comes from, relay.py's.

A template prefix is made once (about two minutes) with the native 64-bit
wine; each case then gets a clone of it in a fraction of a second, set to its
Windows version with the native wine64 as well. The i686 program is run by the
32-bit wine, which on a kernel without 32-bit support runs under qemu-user
(see enable-i386.sh) at about 10 s a run; the x86_64 program takes 2-5 s.

Every function takes the prefix it works on and keeps no state of its own, so
that many prefixes, each cloned from one template, can be set up and run at
the same time from one Python program (one thread per prefix). Usable as a
module (the end-to-end tests) and from the command line (wineprefix.py --help).
"""

from __future__ import annotations

import argparse
import contextlib
import ntpath
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
from collections.abc import Iterator

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import relay  # noqa: E402
import run_result  # noqa: E402
import windows_calls  # noqa: E402

WINE64 = "/usr/lib/wine/wine64"
WINE32 = "/usr/lib/wine/wine"
WINESERVER = "/usr/lib/wine/wineserver"

# What the relay trace shows: every call the restore tool makes that matters
# to what it does to the disk and to what the user sees, as the tool's one list
# of calls marks them.
TRACED_CALLS = windows_calls.traced()

CURRENT_VERSION_KEYS = [
    r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion",
    # The 32-bit view of HKLM\Software, which an i686 program reads.
    r"HKEY_LOCAL_MACHINE\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion",
]

# The parts of a prefix that a run only reads and that make up nearly all of
# its 1.3 GB: a clone shares them by hard links and copies everything else.
SHARED_DIRS = {"drive_c/windows/system32", "drive_c/windows/syswow64", "drive_c/windows/winsxs"}

ARCHES = ("i686", "x86_64")


class WineError(Exception):
    """Wine could not do what was asked; the message says what and why."""


def check_installed(arch: str) -> None:
    loader = WINE32 if arch == "i686" else WINE64
    if not os.access(loader, os.X_OK):
        package = "wine32:i386" if arch == "i686" else "wine64"
        raise WineError(f"{loader} is missing: install Debian's {package} "
                        f"(scripts/wine/install.sh does it)")


def environment(prefix: pathlib.Path, trace: bool = False) -> dict[str, str]:
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WINEDEBUG", "WINEARCH", "WINELOADER")}
    env["WINEPREFIX"] = str(prefix.resolve())
    # No Mono and no Gecko: nothing here needs them, and their installers ask.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    env["WINEDEBUG"] = "-all,+pid,+loaddll,+relay" if trace else "-all"
    # Wine's message texts in English, whatever the user's locale.
    env["LC_ALL"] = "C.UTF-8"
    # The guest address space of qemu-user for the 32-bit wine (ignored
    # elsewhere). Wine needs memory above 2 GiB; at start-up it reserves what
    # lies above in 64 KiB steps, each step costing qemu time in proportion to
    # this size: 0xf7000000 makes a run take 45-95 s, 0x82000000 about 10 s.
    env["QEMU_RESERVED_VA"] = "0x82000000"
    return env


def _run_to_file(command: list[str], env: dict[str, str], timeout: float,
                 output_file: pathlib.Path | None = None) -> tuple[int, str]:
    """Runs a command with its output in a file, not a pipe: the prefix's
    services, started by the first wine process, inherit its output and would
    hold a pipe open for as long as they live. The file is output_file, which
    others may read while it grows, or else a temporary one."""
    with open(output_file, "w+b") if output_file else tempfile.TemporaryFile() as output:
        status = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=output,
                                stderr=subprocess.STDOUT, timeout=timeout).returncode
        output.seek(0)
        return status, output.read().decode("latin-1")


def _wine(prefix: pathlib.Path, *args: str, timeout: float = 120) -> None:
    env = environment(prefix)
    # Wine's own error messages, so that a failure says why.
    env["WINEDEBUG"] = "-all,err+all"
    status, output = _run_to_file([WINE64, *args], env, timeout)
    if status != 0:
        raise WineError(f"wine64 {' '.join(args)} failed with status {status}: "
                        f"{output.strip()[-2000:]}")


def _reg_text(value: str) -> str:
    return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'


def import_registry(prefix: pathlib.Path, keys: dict[str, dict[str, str | None]]) -> None:
    """Sets string values, {key path: {value name: text}}, in one regedit run;
    a text of None deletes the value."""
    lines = ["REGEDIT4", ""]
    for key, values in keys.items():
        lines.append(f"[{key}]")
        lines += [f"{_reg_text(name)}={'-' if text is None else _reg_text(text)}"
                  for name, text in values.items()]
        lines.append("")
    with tempfile.NamedTemporaryFile("w", suffix=".reg", dir=prefix / "drive_c",
                                     encoding="latin-1", newline="\r\n", delete=False) as file:
        file.write("\n".join(lines) + "\n")
    try:
        _wine(prefix, "regedit", "/S", "C:\\" + pathlib.Path(file.name).name)
    finally:
        os.unlink(file.name)


TEMPLATE_MARK = "template-complete"


def is_complete_template(prefix: pathlib.Path) -> bool:
    """True for a template made to the end for the TRACED_CALLS of today: its
    mark holds the list it traces."""
    mark = prefix / TEMPLATE_MARK
    return mark.is_file() and mark.read_text() == ";".join(TRACED_CALLS)


def create_template(prefix: pathlib.Path) -> bool:
    """Makes a prefix with relay tracing set up for TRACED_CALLS, to be cloned
    for each run. A complete template already there is kept: returns False
    then, True when it made one. One that traces another list is made again."""
    if is_complete_template(prefix):
        return False
    check_installed("x86_64")
    partial = prefix.with_name(prefix.name + ".partial")
    for stale in (prefix, partial):
        stop(stale)
        shutil.rmtree(stale, ignore_errors=True)
    partial.parent.mkdir(parents=True, exist_ok=True)
    try:
        _wine(partial, "wineboot", "-i", timeout=900)
        wait_until_booted(partial)
        import_registry(partial, {r"HKEY_CURRENT_USER\Software\Wine\Debug":
                                  {"RelayInclude": ";".join(TRACED_CALLS)}})
    finally:
        stop(partial)
    (partial / TEMPLATE_MARK).write_text(";".join(TRACED_CALLS))
    partial.rename(prefix)
    return True


def clone(template: pathlib.Path, dest: pathlib.Path) -> None:
    """Copies a stopped template prefix, sharing its read-only DLL folders."""
    if not (template / "system.reg").is_file():
        raise WineError(f"{template} is not a Wine prefix (no system.reg)")

    def copy_dir(src: pathlib.Path, dst: pathlib.Path, rel: str) -> None:
        dst.mkdir()
        shutil.copystat(src, dst)
        for entry in os.scandir(src):
            path = f"{rel}/{entry.name}" if rel else entry.name
            target = dst / entry.name
            if path in SHARED_DIRS:
                subprocess.run(["cp", "-al", entry.path, str(target)], check=True)
            elif entry.is_dir(follow_symlinks=False) and any(
                    shared.startswith(path + "/") for shared in SHARED_DIRS):
                copy_dir(pathlib.Path(entry.path), target, path)
            else:
                subprocess.run(["cp", "-a", entry.path, str(target)], check=True)

    copy_dir(template, dest, "")


@contextlib.contextmanager
def throwaway_clone(template: pathlib.Path, prefix: pathlib.Path) -> Iterator[pathlib.Path]:
    """A fresh clone of the template at prefix for the time of a with block,
    stopped and removed at its end. One left there by a run that was killed
    is stopped and removed first."""
    stop(prefix)
    shutil.rmtree(prefix, ignore_errors=True)
    clone(template, prefix)
    try:
        yield prefix
    finally:
        stop(prefix)
        shutil.rmtree(prefix, ignore_errors=True)


def windows_dir(prefix: pathlib.Path) -> pathlib.Path:
    return prefix / "drive_c" / "windows"


def set_version(prefix: pathlib.Path, csd: str, version: str = "5.0", build: str = "2195",
                wine_version: str | None = None) -> None:
    """Makes GetVersionExA report platform NT at `version` with the
    service-pack text `csd`, in both registry views. `wine_version` (such as
    "win98" or "win31") instead names one of Wine's built-in versions, which
    then decides platform id, version and text."""
    keys: dict[str, dict[str, str | None]] = {
        key: {"CurrentVersion": version, "CurrentBuildNumber": build, "CSDVersion": csd}
        for key in CURRENT_VERSION_KEYS}
    keys[r"HKEY_CURRENT_USER\Software\Wine"] = {"Version": wine_version}
    # The calls to trace, again: a template made before a call joined the
    # list still traces it in its clones.
    keys[r"HKEY_CURRENT_USER\Software\Wine\Debug"] = {"RelayInclude": ";".join(TRACED_CALLS)}
    start(prefix)
    import_registry(prefix, keys)


# The processes that booting a prefix starts and that end by themselves: the
# boot itself (wineboot), the menu builder it starts, and the desktop process
# that the menu builder's window asks for, which with no display fails and
# ends: about 5 s after the first wine process starts, longer on a busy
# machine. That first process waits only for the boot's signal that the
# services run, not for these, so a program started next (regedit, through
# start.exe) starts while the desktop is still being made and given up. A
# process that dies while it starts is reported by start.exe as
# "ShellExecuteEx failed: Internal error", as regedit was on a busy machine.
BOOT_PROCESSES = ("wineboot.exe", "winemenubuilder.exe", "explorer.exe")
# How long a prefix may take to boot at most: a guard against a hung boot, far
# beyond the few seconds it takes even on a busy machine.
LONGEST_BOOT = 300
# How often the running processes are looked at meanwhile (seconds).
PROCESS_LOOK_INTERVAL = 0.1


def running_programs(prefix: pathlib.Path) -> list[str]:
    """The file names (lower case) of the Windows programs running in the
    prefix: the processes whose environment names it as WINEPREFIX."""
    wanted = f"WINEPREFIX={prefix.resolve()}".encode()
    names = []
    for process in pathlib.Path("/proc").glob("[0-9]*"):
        try:
            if wanted not in (process / "environ").read_bytes().split(b"\0"):
                continue
            command = (process / "cmdline").read_bytes().split(b"\0")[0]
        except OSError:
            continue  # ended meanwhile, or not ours to read
        names.append(ntpath.basename(command.decode("latin-1").strip()).lower())
    return names


def wait_until_booted(prefix: pathlib.Path) -> None:
    """Waits until none of the BOOT_PROCESSES runs in the prefix."""
    began = time.monotonic()
    while booting := sorted(set(running_programs(prefix)) & set(BOOT_PROCESSES)):
        if time.monotonic() - began > LONGEST_BOOT:
            raise WineError(f"{prefix} still runs {', '.join(booting)} "
                            f"{LONGEST_BOOT} s after it was started")
        time.sleep(PROCESS_LOOK_INTERVAL)


def start(prefix: pathlib.Path) -> None:
    """Starts the prefix's wineserver, to stay until stop(), and its services
    with the native wine, so that a run (above all an emulated one) has only
    the program itself to start. A start that made the server, and so booted
    the prefix, waits until the boot's passing processes have ended; on a
    server already running nothing boots (and a desktop process there may
    be one that a display keeps). A server already running was started
    here before, so its services run: nothing more is asked of it (a
    `cmd /c exit` there was one more wine process that could fail, as one
    did on a busy machine with status 1 and no word)."""
    # The server goes on in the background: give it no pipe to hold open.
    # Status 2 means that it is running already.
    with tempfile.TemporaryFile() as errors:
        status = subprocess.run([WINESERVER, "-p"], env=environment(prefix),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=errors, timeout=60).returncode
        if status not in (0, 2):
            errors.seek(0)
            raise WineError(f"wineserver -p failed with status {status}: "
                            f"{errors.read().decode(errors='replace').strip()}")
    if status == 0:
        _wine(prefix, "cmd", "/c", "exit")
        wait_until_booted(prefix)


def stop(prefix: pathlib.Path) -> None:
    """Ends the prefix's wineserver and every process of the prefix."""
    if not prefix.exists():
        return
    env = environment(prefix)
    subprocess.run([WINESERVER, "-k"], env=env, capture_output=True, timeout=60)
    subprocess.run([WINESERVER, "-w"], env=env, capture_output=True, timeout=60)


def _loader(prefix: pathlib.Path, arch: str) -> str:
    """The wine that runs a program of the arch in the prefix."""
    check_installed(arch)
    if arch == "i686" and not (windows_dir(prefix) / "syswow64").is_dir():
        raise WineError(f"{prefix} was made without wine32:i386 (it has no syswow64 folder) "
                        f"and cannot run i686 programs: make it again")
    return WINE32 if arch == "i686" else WINE64


def run(prefix: pathlib.Path, exe: pathlib.Path, arch: str,
        timeout: float | None = None, arguments: tuple[str, ...] = ()) -> run_result.RunResult:
    """Runs exe, with its command-line arguments, in the prefix with no
    display (a message box returns at once) and returns its exit status and
    the calls it made."""
    loader = _loader(prefix, arch)
    timeout = timeout or (600 if arch == "i686" else 120)
    start(prefix)
    try:
        status, trace = _run_to_file([loader, str(exe), *arguments], environment(prefix, trace=True), timeout)
    except subprocess.TimeoutExpired:
        stop(prefix)
        raise WineError(f"{exe.name} did not end within {timeout:.0f} s "
                        f"(a message box waiting on a display?)") from None
    return run_result.from_trace(status, trace, exe, status_from_exit=True)


def run_console(prefix: pathlib.Path, exe: pathlib.Path, arch: str,
                arguments: tuple[str, ...] = (),
                timeout: float | None = None,
                variables: dict[str, str] | None = None) -> run_result.ConsoleResult:
    """Runs a console program, with its command-line arguments, in the prefix
    without the relay trace and returns its exit status and output. Standard
    output and standard error go to files of their own, for the reason
    _run_to_file gives. `variables` are set in its environment besides the
    prefix's (USER names the account that Wine takes the user to be)."""
    loader = _loader(prefix, arch)
    timeout = timeout or (600 if arch == "i686" else 120)
    start(prefix)
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        try:
            status = subprocess.run([loader, str(exe), *arguments],
                                    env={**environment(prefix), **(variables or {})},
                                    stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                    timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            stop(prefix)
            raise WineError(f"{exe.name} did not end within {timeout:.0f} s") from None
        out.seek(0)
        err.seek(0)
        return run_result.ConsoleResult(status, out.read().decode("latin-1"),
                                        err.read().decode("latin-1"))


def run_script(prefix: pathlib.Path, script: str, exe: pathlib.Path, timeout: float = 900,
               trace_file: pathlib.Path | None = None) -> run_result.RunResult:
    """Runs a batch script (its Windows path) with cmd in the prefix, as a
    startup script runs, and returns the script's exit status and the calls
    that exe, started by it, made. exe is the host file the script starts.
    The relay trace goes to trace_file, if given, as the run goes on (see
    calls_so_far)."""
    start(prefix)
    try:
        status, trace = _run_to_file([WINE64, "cmd", "/c", script],
                                     environment(prefix, trace=True), timeout, trace_file)
    except subprocess.TimeoutExpired:
        stop(prefix)
        raise WineError(f"{script} did not end within {timeout:.0f} s") from None
    return run_result.from_trace(status, trace, exe)


def calls_so_far(trace_file: pathlib.Path, exe: pathlib.Path) -> list[relay.Call]:
    """The calls that exe's own code has made so far in a run whose relay
    trace is still being written to trace_file: none before exe is loaded.
    A last line still being written has no line's whole form yet: it is
    read on the next look."""
    try:
        trace = trace_file.read_bytes().decode("latin-1")
    except FileNotFoundError:
        return []
    try:
        relay.program_process(trace, exe.name)
    except relay.RelayError:
        return []  # not loaded yet
    return run_result.from_trace(0, trace, exe).calls


def _command_line() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(
        prog="wineprefix.py",
        description="Wine prefixes that report a chosen Windows version, and runs in them.")
    commands = parser.add_subparsers(dest="command", required=True, metavar="COMMAND")

    template = commands.add_parser("template", help="make a template prefix (a complete one "
                                   "already there is kept)")
    template.add_argument("prefix", type=pathlib.Path, metavar="DIR")

    clone_ = commands.add_parser("clone", help="clone a stopped template prefix")
    clone_.add_argument("template", type=pathlib.Path, metavar="TEMPLATE")
    clone_.add_argument("prefix", type=pathlib.Path, metavar="DIR")

    version = commands.add_parser("version", help="make the prefix report Windows NT at "
                                  "VERSION with the service-pack text CSD")
    version.add_argument("prefix", type=pathlib.Path, metavar="DIR")
    version.add_argument("csd", metavar="CSD", help='the service-pack text, e.g. "Service Pack 1"')
    version.add_argument("version", nargs="?", default="5.0", metavar="VERSION",
                         help="major.minor (default: 5.0)")
    version.add_argument("build", nargs="?", default="2195", metavar="BUILD",
                         help="the build number (default: 2195)")
    version.add_argument("--wine-version", metavar="NAME",
                         help="one of Wine's own versions instead (win98, win31, ...), which "
                              "then decides platform id, version and text")

    run_ = commands.add_parser("run", help="run EXE in the prefix with no display; print "
                               "the boxes and calls, and exit with its status")
    run_.add_argument("prefix", type=pathlib.Path, metavar="DIR")
    run_.add_argument("exe", type=pathlib.Path, metavar="EXE")
    run_.add_argument("arch", choices=ARCHES, help="the executable's architecture")
    run_.add_argument("arguments", nargs=argparse.REMAINDER, metavar="ARGUMENT",
                      help="the program's command line (after --: /verify /quiet ...)")

    stop_ = commands.add_parser("stop", help="end the prefix's wineserver and its processes")
    stop_.add_argument("prefix", type=pathlib.Path, metavar="DIR")
    return parser


def _main(argv: list[str]) -> int:
    args = _command_line().parse_args(argv)
    try:
        if args.command == "template":
            made = create_template(args.prefix.resolve())
            print(f"{'made' if made else 'kept'} the template prefix {args.prefix}")
        elif args.command == "clone":
            clone(args.template, args.prefix)
        elif args.command == "version":
            set_version(args.prefix, args.csd, args.version, args.build, args.wine_version)
        elif args.command == "run":
            arguments = args.arguments[1:] if args.arguments[:1] == ["--"] else args.arguments
            outcome = run(args.prefix, args.exe.resolve(), args.arch, arguments=tuple(arguments))
            print(outcome.report())
            return outcome.status
        elif args.command == "stop":
            stop(args.prefix)
    except (WineError, relay.RelayError, subprocess.TimeoutExpired) as error:
        print(f"wineprefix: {error}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(_main(sys.argv[1:]))
