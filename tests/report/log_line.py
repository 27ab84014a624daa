"""One line of the run log as catalog-restore writes it (src/log_format/log_line.h),
for the tests that write logs or read the tool's: eight fields in their order,
separated by tabs, ended by CR LF; the time local with its offset from UTC
(without it when the system would not tell its zone); the status that goes
with the outcome; a character below 0x20 or 0x7F in a text a blank, a run of
them one blank, none at a field's end; texts cut at their longest.

A test names what it cares about (time, computer, outcome, message); the rest
is what the tool writes for a run of that outcome: the platform fields of its
target, Windows 2000 Service Pack 1 (of Service Pack 2 for not-target, none
for usage, which never learns them), and a message the tool writes for it."""

import datetime
import re

FIELDS = ("time", "computer", "platform", "version", "service_pack", "outcome", "status",
          "message")
TIME, COMPUTER, PLATFORM, VERSION, SERVICE_PACK, OUTCOME, STATUS, MESSAGE = range(len(FIELDS))
SEPARATOR = "\t"
LINE_END = "\r\n"

# Each outcome's word and status: "usage" is a command line not understood,
# "usage-asked" the usage asked for with /?, both written as the word usage.
OUTCOMES = {
    "created": ("created", 0),
    "completed": ("completed", 0),
    "present": ("present", 0),
    "missing": ("missing", 2),
    "partial": ("partial", 2),
    "not-target": ("not-target", 1),
    "error": ("error", 1),
    "usage": ("usage", 1),
    "usage-asked": ("usage", 0),
}

# The time field: local time, then the offset when known.
TIME_FORM = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d([+-]\d\d:\d\d)?$")
LOCAL_TIME_LENGTH = 19

# The longest text of each field the tool writes.
LONGEST_COMPUTER_NAME = 15
LONGEST_SERVICE_PACK = 128
LONGEST_MESSAGE = 259

# Platform id, version and service-pack text as the line gives them.
TARGET = ("2", "5.0", "Service Pack 1")
SERVICE_PACK_2 = ("2", "5.0", "Service Pack 2")
UNKNOWN_PLATFORM = ("", "", "")

# Messages the tool writes: "NAME: system text" of a call that failed, with
# the simulated Windows' texts, and what an audit (/verify) found.
CREATE_FILE_ACCESS_DENIED = "CreateFile: Access is denied."
CREATE_FILE_INVALID_NAME = ("CreateFile: The filename, directory name, or volume label syntax "
                            "is incorrect.")
MOVE_FILE_EX_SHARING_VIOLATION = ("MoveFileEx: The process cannot access the file because it is "
                                  "being used by another process.")
CATALOG_FILE_MISSING = "catalog file missing"
CATALOG_FILE_PRESENT = "catalog file present"
PARTIAL_CATALOG_BYTES = 8192


def partial_catalog(size):
    return "partial catalog of %d bytes" % size


def completed_catalog(size):
    """A repair that completed a part of the image."""
    return partial_catalog(size) + " completed"


def not_target_message(platform):
    """The "OS Version" box's text, its line breaks as the line's blanks."""
    return "PlatformId = %s Version = %s szCSDVersion = %s" % platform


def not_understood(word):
    """A word on the command line that is no option."""
    return 'Not understood: "%s"' % word


def status_of(outcome):
    return OUTCOMES[outcome][1]


def default_platform(outcome):
    if outcome == "not-target":
        return SERVICE_PACK_2
    if outcome in ("usage", "usage-asked"):
        return UNKNOWN_PLATFORM
    return TARGET


def default_message(outcome, platform):
    """A message the tool writes for a run of the outcome on the platform."""
    return {
        "completed": completed_catalog(PARTIAL_CATALOG_BYTES),
        "missing": CATALOG_FILE_MISSING,
        "partial": partial_catalog(PARTIAL_CATALOG_BYTES),
        "not-target": not_target_message(platform),
        "error": CREATE_FILE_ACCESS_DENIED,
        "usage": not_understood("/x"),
    }.get(outcome, "")


def log_time(moment):
    """The time field of a datetime: with its offset when it has one."""
    text = "%04d-%02d-%02dT%02d:%02d:%02d" % (moment.year, moment.month, moment.day, moment.hour,
                                              moment.minute, moment.second)
    offset = moment.utcoffset()
    if offset is None:
        return text
    minutes = round(offset.total_seconds() / 60)
    return "%s%s%02d:%02d" % (text, "-" if minutes < 0 else "+", abs(minutes) // 60,
                              abs(minutes) % 60)


BLANKED = re.compile(r"[\x00-\x1f\x7f]")


def field_text(text, limit):
    """A text as the line holds it: at most limit characters, a run of the
    characters a text loses one blank, none at the field's end."""
    if len(text) <= limit and not BLANKED.search(text):
        return text
    out = []
    blank_pending = False
    for c in text[:limit]:
        if BLANKED.match(c):
            blank_pending = True
            continue
        if blank_pending and len(out) < limit - 1:
            out.append(" ")
        blank_pending = False
        if len(out) == limit:
            break
        out.append(c)
    return "".join(out)


def is_log_time(text):
    """True for a time the tool writes: a real date and time, and an offset
    within a day of UTC whose sign is + when it is zero."""
    if not TIME_FORM.match(text):
        return False
    try:
        datetime.datetime.strptime(text[:LOCAL_TIME_LENGTH], "%Y-%m-%dT%H:%M:%S")
    except ValueError:
        return False
    offset = text[LOCAL_TIME_LENGTH:]
    return not offset or (int(offset[4:]) < 60 and offset != "-00:00")


def line(time, computer, outcome, message=None, platform=None):
    """The line with its line end. time is a datetime (with its offset, or
    without for a run that could not tell its zone) or the field's text;
    platform (platform id, version, service-pack text) and message default
    to what the tool writes for the outcome."""
    if isinstance(time, datetime.datetime):
        time = log_time(time)
    elif not is_log_time(time):
        raise ValueError("not a time the tool writes: %r" % time)
    word, status = OUTCOMES[outcome]
    if platform is None:
        platform = default_platform(outcome)
    if message is None:
        message = default_message(outcome, platform)
    platform_id, version, service_pack = platform
    return SEPARATOR.join([
        time, field_text(computer, LONGEST_COMPUTER_NAME), platform_id, version,
        field_text(service_pack, LONGEST_SERVICE_PACK), word, str(status),
        field_text(message, LONGEST_MESSAGE)]) + LINE_END


def fields(text):
    """A line's fields, its line end dropped; None when it is no line of
    eight fields."""
    if text.endswith(LINE_END):
        text = text[:-len(LINE_END)]
    parts = text.split(SEPARATOR)
    if len(parts) != len(FIELDS) or "\r" in text or "\n" in text:
        return None
    return parts
