#!/usr/bin/env python3
"""Runs two builds of catalog-report on the same logs and reports every
difference in their standard output, standard error, written files (--csv
FILE, --html FILE) and exit status.

The inputs: the kinds of tests/report/fleet_logs.py at a size that runs in
seconds (a shared log with lines not understood, a folder of one file a
machine, empty lines, junk, colliding and ordinary names); hostile folders
(lines in the wrong file, clocks ahead, a FIFO and a folder named *.log, a link
that leads nowhere, names that are not UTF-8 or hold control bytes, an empty
folder, the same folder twice, a machine's log named directly and also found in
its folder, the same log declared shared too, one file under two machines'
names, two logs of one machine, a missing path, lines too long, with NUL
bytes, without a line end, hostile messages); and every PATH given after the
two builds, a folder or a shared log, given with --shared (the logs a fleet run
wrote, the benchmark's full-size logs). Each
is reported in every output mode: the text, --csv -, --html -, --csv FILE with
--html FILE, with and without --expect (UTF-8 and UTF-16), --now, --stale,
--charset, and a few bad command lines. Runs without --now report at the
current time: a time within the run's seconds is read as the same in both.
Exit status 0 when every run is the same, 1 otherwise.

Usage: scripts/compare-report.py OLD_REPORT NEW_REPORT [PATH...]"""
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "report"))
import fleet_logs  # noqa: E402

NOW = "2026-12-13T18:00:00+01:00"


def line(time_text, computer, outcome="present", status="0", message=""):
    return (f"{time_text}\t{computer}\t2\t5.0\tService Pack 1\t{outcome}\t{status}\t{message}\r\n"
            ).encode("latin-1")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def generated(root):
    """The benchmark's kinds of logs, small."""
    made = {}
    os.makedirs(root)
    single = os.path.join(root, "single.log")
    fleet_logs.write_single(single, 2000, 5, every_bad=97)
    made["single"] = ["--shared", single]
    folder = os.path.join(root, "folder")
    fleet_logs.write_folder(folder, 300, 4)
    made["folder"] = [folder]
    for kind in ("empty", "junk"):
        path = os.path.join(root, f"{kind}.log")
        fleet_logs.write_junk(path, kind, 50000)
        made[kind] = ["--shared", path]
    colliding = os.path.join(root, "colliding.log")
    fleet_logs.write_named(colliding, fleet_logs.colliding_names(1000), 3)
    made["colliding"] = ["--shared", colliding]
    ordinary = os.path.join(root, "ordinary.log")
    fleet_logs.write_named(ordinary, ["PC-%06d" % i for i in range(1000)], 3)
    made["ordinary"] = ["--shared", ordinary]
    return made


def hostile(root):
    """Folders and files as a machine its administrator does not control
    could leave them."""
    made = {}
    os.makedirs(root)

    def folder(name, files):
        path = os.path.join(root, name)
        os.makedirs(path)
        for file_name, data in files.items():
            write(os.path.join(path.encode(), file_name), data)
        return path

    made["wrong-file"] = [folder("wrong-file", {
        b"PC-0001.log": line("2026-12-13T10:00:00+00:00", "PC-0001", "error", "1", "CreateFile: x")
        + b"".join(line("2026-12-13T11:00:00+00:00", "PC-%04d" % i, "completed") for i in range(2, 30))
        + line("2026-12-13T12:00:00+00:00", "pc-0001", "created"),
        b"PC-0002.log": line("2026-12-13T09:00:00+00:00", "PC-0002"),
    })]
    made["clock-ahead"] = [folder("clock-ahead", {
        b"PC-0001.log": line("2099-01-01T00:00:00+00:00", "PC-0001", "completed"),
        b"PC-0002.log": line("2026-12-13T18:05:01+01:00", "PC-0002", "created"),
        b"PC-0003.log": line("2099-01-01T00:00:00+00:00", "PC-0003") + line(
            "2026-12-13T10:00:00+00:00", "PC-0003", "error", "1", "MoveFileEx: busy"),
        b"PC-0004.log": line("2026-12-13T19:05:00+01:00", "PC-0004"),
        b"PC-0005.log": line("2026-11-01T10:00:00", "PC-0005", "missing", "2"),
    })]
    special = folder("special-entries", {
        b"PC-0001.log": line("2026-12-13T10:00:00+00:00", "PC-0001"),
        b"PC-0009.LOG": line("2026-12-13T10:00:00+00:00", "PC-0009", "partial", "2",
                             "partial catalog of 8192 bytes"),
        b"a.logs": line("2026-12-13T10:00:00+00:00", "A"),
        b".log": line("2026-12-13T10:00:00+00:00", "DOT"),
        b"notes.txt": b"not a log\n",
    })
    os.mkfifo(os.path.join(special, "PC-0002.log"))
    os.mkdir(os.path.join(special, "PC-0003.log"))
    os.symlink("/nonexistent/target", os.path.join(special, "PC-0004.log"))
    os.symlink("/dev/null", os.path.join(special, "PC-0005.log"))
    os.symlink("PC-0001.log", os.path.join(special, "PC-0006.log"))
    made["fifo-folder-links"] = [special]
    made["odd-names"] = [folder("odd-names", {
        b"PC-\xff\xfe.log": line("2026-12-13T10:00:00+00:00", "PC-0001"),
        b"PC-\x01\x1b[31m.log": line("2026-12-13T10:00:00+00:00", "PC-0002"),
        b"\xc3\xa9T\xc3\xa9.log": "2026-12-13T10:00:00+00:00\t\xe9T\xe9\t2\t5.0\t\tpresent\t0\t\r\n"
        .encode("latin-1"),
        b"=cmd.log": line("2026-12-13T10:00:00+00:00", "=cmd", "error", "1", "=HYPERLINK(\"x\")"),
    })]
    made["empty-folder"] = [folder("empty-folder", {})]
    twice = folder("twice", {
        b"PC-0001.log": line("2026-12-13T10:00:00+00:00", "PC-0001"),
        b"PC-0002.log": line("2026-12-13T10:00:00+00:00", "PC-0002", "error", "1", "WriteFile: full"),
    })
    made["same-folder-twice"] = [twice, twice, twice + "/"]
    made["log-named-directly-also-in-folder"] = [os.path.join(twice, "PC-0001.log"), twice]
    made["log-declared-shared-also-in-folder"] = ["--shared", os.path.join(twice, "PC-0001.log"),
                                                  twice]
    made["file-of-no-machine-not-declared"] = [os.path.join(twice, "..", "no-machine.txt"), twice]
    write(os.path.join(root, "no-machine.txt"), line("2026-12-13T10:00:00+00:00", "PC-0001"))
    linked = folder("linked", {
        b"PC-0001.log": line("2026-12-13T10:00:00+00:00", "PC-0001", "error", "1", "CreateFile: x"),
        b"PC-0002.log": line("2026-12-13T10:00:00+00:00", "PC-0002"),
        b"pc-0002.LOG": line("2026-12-13T11:00:00+00:00", "PC-0002", "created"),
    })
    os.link(os.path.join(linked, "PC-0001.log"), os.path.join(linked, "AAA.log"))
    made["hard-link-and-two-logs-of-one-machine"] = [linked]
    made["missing-path"] = [os.path.join(root, "no-such-folder"), twice]
    made["fifo-named-directly"] = [os.path.join(special, "PC-0002.log"), twice]
    messages = [
        "CreateFile: Access is denied.", "a \"quoted\", comma", "<script>alert(1)</script>",
        "=1+2", "+SUM(A1)", "-2", "@x", "\ttab first", "bell \x07 and \x1b[2J", "", "x" * 300,
        "&amp; 'single'", "caf\xe9 \xff",
    ]
    shared = b""
    for i, message in enumerate(messages * 3):
        outcome, status = [("error", "1"), ("usage", "1"), ("usage", "0"), ("not-target", "1")][i % 4]
        shared += line("2026-12-%02dT%02d:00:00+05:30" % (1 + i % 13, i % 24), "PC-%04d" % (i % 17),
                       outcome, status, message)
    shared += b"2026-12-13T10:00:00\tPC-NUL\t2\t5.0\t\tpresent\t0\tnul \x00 byte\r\n"
    shared += b"2026-12-13T10:00:00\tPC-LONG\t2\t5.0\t\tpresent\t0\t" + b"y" * 5000 + b"\r\n"
    shared += b"2026-12-13T10:00:00\tPC-LF\t2\t5.0\t\tpresent\t0\t\n"
    shared += b"\r\n\n\t\t\t\t\t\t\t\n2026-13-40T99:00:00\tPC-BAD\t2\t5.0\t\tpresent\t0\t\r\n"
    shared += b"2026-12-13T10:00:00\tPC-BAD\t2\t5.0\t\tpresent\t7\t\r\n"
    shared += b"2026-12-13T10:00:00\tPC-BAD\t2\t5.0\t\tvanished\t0\t\r\n"
    shared += b"2026-12-13T10:00:00\tPC:BAD\t2\t5.0\t\tpresent\t0\t\r\n"
    shared += b"2026-12-13T10:00:00\tPC-0016-LONGER-THAN-15\t2\t5.0\t\tpresent\t0\t\r\n"
    shared += b"2026-12-12T10:00:00+00:00\tPC-LAST\t2\t5.0\t\tpresent\t0\t"  # no line end
    made["hostile-lines"] = [folder("hostile-lines", {b"shared.log": shared})]
    made["hostile-lines-shared"] = ["--shared", os.path.join(root, "hostile-lines", "shared.log")]
    return made


def expect_files(root):
    names = ["PC-0001", "pc-0002", "\"PC-0003\"  # quoted", "PC-000005.corp.example", "LAB-07",
             "lab-07", "  LAB-08  ", "# a comment", "", "PC-000010", "=cmd", "UNSEEN-\x01"]
    utf8 = os.path.join(root, "expected-utf8.txt")
    write(utf8, b"\xef\xbb\xbf" + "\r\n".join(names).encode("latin-1"))
    utf16 = os.path.join(root, "expected-utf16.txt")
    write(utf16, b"\xff\xfe" + "\r\n".join(names + ["\u00e9T\u00e9"]).encode("utf-16-le"))
    return utf8, utf16


def modes(root, utf8, utf16):
    """Each mode: the options before the PATHs, and whether it reports at a
    fixed moment."""
    csv = os.path.join(root, "out", "report.csv")
    html = os.path.join(root, "out", "report.html")
    return [
        [],
        ["--now", NOW],
        ["--csv", "-", "--now", NOW],
        ["--html", "-", "--now", NOW, "--stale", "3"],
        ["--csv", csv, "--html", html, "--now", NOW],
        ["--csv=" + csv, "--html=" + html, "--expect", utf8, "--stale", "1", "--now", NOW],
        ["--expect", utf16, "--stale", "0", "--now", "2026-12-13T17:00:00Z", "--charset", "utf-8",
         "--html", html],
        ["--expect", utf8, "--csv", "-", "--stale", "30"],
        ["--stale", "999999", "--html", html, "--csv", "-"],
        ["--expect", os.path.join(root, "no-such-list.txt"), "--now", NOW],
        ["--expect", root, "--now", NOW],
        ["--html", os.path.join(root, "no-such-folder", "x.html"), "--now", NOW],
        ["--csv", root, "--now", NOW],
        ["--now", NOW, "--"],
    ]


BAD_COMMAND_LINES = [
    [], ["--help"], ["-h"], ["--version"], ["--bogus", "x"], ["--stale"], ["--stale", "x", "x"],
    ["--stale", "1234567", "x"], ["--now", "2026-12-13T18:00:00", "x"], ["--now=yesterday", "x"],
    ["--charset", "utf 8", "x"], ["--csv", "-", "--html", "-", "x"], ["-"], ["--", "-"],
    ["--help=1", "x"], ["--version=2"], ["-h", "--bogus"], ["--charset"], ["--csv=", "x"],
    ["-x", "x"], ["--expect"], ["--now", "2026-12-13T18:00:00Z", "--help"], ["--", "--help"],
]

MOMENT = re.compile(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ")


def masked(data, started, ended):
    """The output with every UTC time that falls within the run's seconds
    written as <now>."""
    def mask(match):
        try:
            moment = datetime.datetime.strptime(match.group().decode(), "%Y-%m-%dT%H:%M:%SZ")
        except ValueError:
            return match.group()
        seconds = moment.replace(tzinfo=datetime.timezone.utc).timestamp()
        return b"<now>" if started - 1 <= seconds <= ended + 1 else match.group()
    return MOMENT.sub(mask, data)


def run(report, arguments, out_folder):
    shutil.rmtree(out_folder, ignore_errors=True)
    os.makedirs(out_folder)
    started = time.time()
    done = subprocess.run([report, *arguments], capture_output=True, timeout=600)
    ended = time.time()
    written = {}
    for name in sorted(os.listdir(out_folder)):
        with open(os.path.join(out_folder, name), "rb") as f:
            written[name] = masked(f.read(), started, ended)
    return {"status": done.returncode, "stdout": masked(done.stdout, started, ended),
            "stderr": masked(done.stderr, started, ended), "files": written}


def first_difference(a, b):
    at = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
    return f"at byte {at}: {a[max(0, at - 40):at + 40]!r} / {b[max(0, at - 40):at + 40]!r}"


def compare(old, new, arguments, out_folder):
    """The differences between the two builds' runs, in words."""
    a = run(old, arguments, out_folder)
    b = run(new, arguments, out_folder)
    said = []
    if a["status"] != b["status"]:
        said.append(f"exit status {a['status']} / {b['status']}")
    for stream in ("stdout", "stderr"):
        if a[stream] != b[stream]:
            said.append(f"{stream} {first_difference(a[stream], b[stream])}")
    for name in sorted(set(a["files"]) | set(b["files"])):
        if name not in a["files"] or name not in b["files"]:
            said.append(f"{name} written by one build only")
        elif a["files"][name] != b["files"][name]:
            said.append(f"{name} {first_difference(a['files'][name], b['files'][name])}")
    return said


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    old, new, extra = argv[1], argv[2], argv[3:]
    runs = differ = 0
    with tempfile.TemporaryDirectory() as root:
        inputs = {}
        inputs.update(generated(os.path.join(root, "generated")))
        inputs.update(hostile(os.path.join(root, "hostile")))
        for i, path in enumerate(extra):
            shared = [] if os.path.isdir(path) else ["--shared"]
            inputs[f"given-{i}:{path}"] = shared + [os.path.abspath(path)]
        inputs["all-hostile"] = [p for name, paths in inputs.items()
                                 if name in ("wrong-file", "clock-ahead", "fifo-folder-links",
                                             "hostile-lines", "odd-names") for p in paths]
        utf8, utf16 = expect_files(root)
        out_folder = os.path.join(root, "out")
        cases = [(name, mode + paths) for name, paths in inputs.items()
                 for mode in modes(root, utf8, utf16)]
        cases += [("bad-command-line", arguments) for arguments in BAD_COMMAND_LINES]
        for name, arguments in cases:
            runs += 1
            said = compare(old, new, arguments, out_folder)
            if said:
                differ += 1
                print(f"differs: {name}: {' '.join(arguments)}")
                for text in said:
                    print(f"  {text}")
    print(f"{len(inputs)} inputs, {runs} runs, {differ} with a different output")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
