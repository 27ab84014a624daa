"""Run log lines as catalog-restore writes them, for the tests and scripts in
Python that write logs or read the tool's. Every line and every fact comes
from the line's one home (src/log_format), through the host build's program
tests/tools/log_lines: Python composes no line, blanks no text and writes no
time itself.

A test names what it cares about (time, computer, outcome, message); the rest
is what the tool writes for a run of that outcome: the platform fields of its
target, Windows 2000 Service Pack 1 (of Service Pack 2 for not-target, none
for usage, which never learns them), and a message the tool writes for it.

The program is $LOG_LINES, or build/host/tests/tools/log_lines; the facts
(FIELDS, OUTCOMES, the limits, the messages) are read from it on first use.
"""

import datetime
import json
import os
import re
import subprocess
import threading

_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_DEFAULT_PROGRAM = os.path.join(_ROOT, "build", "host", "tests", "tools", "log_lines")

def program():
    """The path of log_lines; a clear error when it has not been built."""
    path = os.environ.get("LOG_LINES", _DEFAULT_PROGRAM)
    if not os.access(path, os.X_OK):
        raise FileNotFoundError(
            "log_lines not found at %s: build the host preset (scripts/build.sh host), or set "
            "LOG_LINES to the program" % path)
    return path


_facts = None


def facts():
    """What log_lines facts says of the line, read once."""
    global _facts
    if _facts is None:
        child = subprocess.run([program(), "facts"], capture_output=True, check=True)
        _facts = json.loads(child.stdout)
    return _facts


def _platform(fields):
    return tuple(fields)


# The facts' names, each read from the program on first use.
_CONSTANTS = {
    "FIELDS": lambda f: tuple(f["fields"]),
    # The index of each field: log_line.TIME, .COMPUTER, ... .MESSAGE.
    **{name.upper(): (lambda f, name=name: f["fields"].index(name))
       for name in ("time", "computer", "platform", "version", "service_pack", "outcome",
                    "status", "message")},
    "SEPARATOR": lambda f: f["separator"],
    "LINE_END": lambda f: f["line_end"],
    # Each outcome's word and status: "usage" is a command line not
    # understood, "usage-asked" the usage asked for with /?, both written as
    # the word usage.
    "OUTCOMES": lambda f: {name: (o["word"], o["status"]) for name, o in f["outcomes"].items()},
    "LOCAL_TIME_LENGTH": lambda f: f["local_time_length"],
    "LONGEST_COMPUTER_NAME": lambda f: f["longest"]["computer"],
    "LONGEST_SERVICE_PACK": lambda f: f["longest"]["service_pack"],
    "LONGEST_MESSAGE": lambda f: f["longest"]["message"],
    "LONGEST_LINE": lambda f: f["longest"]["line"],
    # Platform id, version and service-pack text as the line gives them.
    "TARGET": lambda f: _platform(f["platforms"]["target"]),
    "SERVICE_PACK_2": lambda f: _platform(f["platforms"]["service_pack_2"]),
    "UNKNOWN_PLATFORM": lambda f: _platform(f["platforms"]["unknown"]),
    # Messages the tool writes: "NAME: system text" of a call that failed,
    # with the simulated Windows' texts, and what an audit (/verify) found.
    "CREATE_FILE_ACCESS_DENIED": lambda f: f["messages"]["create_file_access_denied"],
    "CREATE_FILE_PATH_NOT_FOUND": lambda f: f["messages"]["create_file_path_not_found"],
    "CREATE_FILE_INVALID_NAME": lambda f: f["messages"]["create_file_invalid_name"],
    "MOVE_FILE_EX_SHARING_VIOLATION": lambda f: f["messages"]["move_file_ex_sharing_violation"],
    "WRITE_FILE_DISK_FULL": lambda f: f["messages"]["write_file_disk_full"],
    "DAMAGED_IMAGE": lambda f: f["messages"]["damaged_image"],
    "CATALOG_FILE_MISSING": lambda f: f["messages"]["catalog_file_missing"],
    "CATALOG_FILE_PRESENT": lambda f: f["messages"]["catalog_file_present"],
    "PARTIAL_CATALOG_BYTES": lambda f: f["partial_catalog_bytes"],
}


def __getattr__(name):
    if name in _CONSTANTS:
        value = _CONSTANTS[name](facts())
        globals()[name] = value
        return value
    raise AttributeError("module %r has no attribute %r" % (__name__, name))


def partial_catalog(size):
    return facts()["formats"]["partial_catalog"] % size


def completed_catalog(size):
    """A repair that completed a part of the image."""
    return facts()["formats"]["completed_catalog"] % size


def not_understood(word):
    """A word on the command line that is no option."""
    return facts()["formats"]["not_understood"] % word


def not_target_message(platform):
    """The "OS Version" box's text as the line holds it, its line breaks
    blanks."""
    return default_message("not-target", platform)


def status_of(outcome):
    return facts()["outcomes"][outcome]["status"]


def default_platform(outcome):
    return _platform(facts()["outcomes"][outcome]["platform"])


def default_message(outcome, platform=None):
    """A message the tool writes for a run of the outcome on the platform."""
    if platform is None:
        return facts()["outcomes"][outcome]["message"]
    written = fields(line("2026-12-13T18:20:48", "PC", outcome, platform=platform))
    return written[facts()["fields"].index("message")]


_ESCAPED = re.compile(r"[\x00-\x1f\\\x7f]")


def _escaped(text):
    """A value of a run's field for log_lines: \\xHH for a backslash, a
    character below 0x20 and 0x7F; the text goes as UTF-8."""
    if not _ESCAPED.search(text):
        return text
    return _ESCAPED.sub(lambda match: "\\x%02x" % ord(match.group()), text)


def _run_spec(time, computer, outcome, message=None, platform=None):
    if isinstance(time, datetime.datetime):
        moment = [time.year, time.month, time.day, time.hour, time.minute, time.second]
        offset = time.utcoffset()
        if offset is not None:
            moment.append(round(offset.total_seconds() / 60))
        fields_ = ["moment=" + ",".join(str(number) for number in moment)]
    else:
        fields_ = ["time=" + _escaped(time)]
    fields_ += ["computer=" + _escaped(computer), "outcome=" + _escaped(outcome)]
    if message is not None:
        fields_.append("message=" + _escaped(message))
    if platform is not None:
        platform_id, version, service_pack = platform
        fields_ += ["platform=" + _escaped(platform_id), "version=" + _escaped(version),
                    "service_pack=" + _escaped(service_pack)]
    return ("\t".join(fields_) + "\n").encode("utf-8", "surrogateescape")


def lines(runs):
    """The line of each run, in order, composed by one log_lines process as
    they are read: each run is a tuple of line()'s arguments (time, computer,
    outcome[, message[, platform]]). Raises ValueError for a run the tool
    cannot write."""
    child = subprocess.Popen([program(), "lines"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
    feed_failure = []

    def feed():
        try:
            for run in runs:
                child.stdin.write(_run_spec(*run))
            child.stdin.close()
        except BrokenPipeError:
            pass
        except Exception as failure:  # a run that is no tuple of line()'s arguments
            feed_failure.append(failure)
            child.stdin.close()

    feeder = threading.Thread(target=feed, daemon=True)
    feeder.start()
    for raw in child.stdout:
        yield raw.decode("utf-8", "surrogateescape")
    feeder.join()
    why = child.stderr.read().decode("utf-8", "replace").strip()
    if child.wait() != 0:
        raise ValueError(why)
    if feed_failure:
        raise feed_failure[0]


def line(time, computer, outcome, message=None, platform=None):
    """The line with its line end. time is a datetime (with its offset, or
    without for a run that could not tell its zone) or the field's text;
    platform (platform id, version, service-pack text) and message default
    to what the tool writes for the outcome. Raises ValueError for a time the
    tool never writes."""
    return list(lines([(time, computer, outcome, message, platform)]))[0]


def is_log_time(text):
    """True for a time the tool writes: a real date and time, and an offset
    within a day of UTC whose sign is + when it is zero."""
    try:
        line(text, "PC", "created")
    except ValueError:
        return False
    return True


def fields(text):
    """A line's fields, its line end dropped; None when it is no line of
    eight fields."""
    if text.endswith(facts()["line_end"]):
        text = text[:-len(facts()["line_end"])]
    parts = text.split(facts()["separator"])
    if len(parts) != len(facts()["fields"]) or "\r" in text or "\n" in text:
        return None
    return parts
