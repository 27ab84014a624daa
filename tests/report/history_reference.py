#!/usr/bin/env python3
"""catalog-report --history against the report itself, every day of
generated fleets.

A row of the history is the fleet as it stood at the end of its day: the
counts of the summary's latest-outcome table for a report of the runs that
had taken effect by then. When a run takes effect is decided per log file,
in file order, over the lines gathered (understood, in the right file): the
first at its moment (its time less its offset; a time without one is UTC),
or at --now when it is dated after --now; each later one at its moment when
that lies between the effect of the one before and --now, else at the effect
of the one before. Days are calendar days in the offset of --now, from the
day of the first effect (not before 2000-01-01) to the day of --now.

For each fleet the test runs catalog-report --history once, then cuts each
log after its last line in effect at the end of each day (the same file
names, in a folder of their own), runs the report on the cut logs and reads
its summary: that is the row the history must hold for the day. Days whose
cut is the same share one report run.

The same cuts under rules changed one at a time (a clock gone back believed,
days in UTC, ...) must each give some day other counts than the history: the
fleets tell each rule from its neighbours.

Usage: history_reference.py CATALOG_REPORT   (LOG_LINES: the program log_lines)
"""

import collections
import datetime
import os
import random
import re
import subprocess
import sys
import tempfile

import log_line

UTC = datetime.timezone.utc
DAY = datetime.timedelta(days=1)
# No day before it is shown; a run that takes effect earlier counts from the
# first row on.
FIRST_DAY = datetime.date(2000, 1, 1)
OUTCOME_WORDS = ["created", "completed", "present", "missing", "partial", "not-target", "error",
                 "usage"]
HEADER = ["date"] + OUTCOME_WORDS
NOT_A_LINE = "not a log line\r\n"


def zone(hours, minutes=0):
    return datetime.timezone(datetime.timedelta(hours=hours, minutes=minutes))


# The machines' zones; None writes the time without an offset (UTC).
ZONES = [zone(1), zone(-5), zone(5, 30), UTC, None, zone(-9, -30), zone(13), zone(5, 45)]
ERRORS = [log_line.CREATE_FILE_ACCESS_DENIED, log_line.MOVE_FILE_EX_SHARING_VIOLATION,
          log_line.WRITE_FILE_DISK_FULL]


# A run as a machine appends it: `true` is when it happened (the order of
# the lines in a log), `written` the time its line carries, `owner` the
# machine whose own log holds it and `via_share` the shared log that holds it
# in a mixed fleet. No outcome: a line not understood.
Run = collections.namedtuple("Run", "true written computer outcome message owner via_share")


def written_in(true, where):
    """The time a machine whose clock is right writes in its zone."""
    if where is None:
        return true.astimezone(UTC).replace(tzinfo=None)
    return true.astimezone(where)


def run(true, where, computer, outcome, message=None, written=None, owner=None, via_share=None):
    return Run(true, written or written_in(true, where), computer, outcome, message,
               owner or computer, via_share)


def routine_runs(rng, name, start, days, period, audits=False, where=None):
    """A machine's runs every PERIOD days (0: once), at an hour of its own in
    its zone: created first, then present, an error now and then, and the
    catalog lost now and then and put back by the next run. An auditing
    machine runs /verify every other run, which finds the loss (missing,
    partial) that the run after it repairs."""
    where = where if where is not None else rng.choice(ZONES)
    hour, minute = rng.randrange(24), rng.randrange(60)
    day = rng.randrange(days) if period == 0 else rng.randrange(period)
    lost = "missing"
    verify = False
    runs = []
    while day < days:
        true = start + datetime.timedelta(days=day, hours=hour, minutes=minute,
                                          seconds=rng.randrange(60))
        if verify:
            outcome, message = {
                "missing": ("missing", log_line.CATALOG_FILE_MISSING),
                "partial": ("partial", log_line.partial_catalog(rng.randrange(1, 8000))),
                None: ("present", log_line.CATALOG_FILE_PRESENT)}[lost]
        elif rng.random() < 0.1:
            outcome, message = "error", rng.choice(ERRORS)
        elif lost == "missing":
            outcome, message, lost = "created", None, None
        elif lost == "partial":
            outcome, message = "completed", log_line.completed_catalog(rng.randrange(1, 8000))
            lost = None
        else:
            outcome, message = "present", None
        runs.append(run(true, where, name, outcome, message))
        if period == 0:
            break
        day += period
        verify = audits and not verify
        if lost is None and rng.random() < (0.4 if audits else 0.1):
            lost = rng.choice(["missing", "partial"])
    return runs


def at(start, day, hours=0.0):
    return start + datetime.timedelta(days=day, hours=hours)


def day_start(date, where):
    """The midnight that starts the date in the zone, in UTC."""
    return datetime.datetime.combine(date, datetime.time(), where).astimezone(UTC)


def odd_runs(start, days, now_zone):
    """The machines whose clocks or logs make the rule's cases: clocks gone
    back (to 1980, a week), a line dated after --now in the middle of a log
    and as its first line, a run that only asked for the usage (/?), a line
    naming its machine in other letter case dated ahead, a line in the wrong
    file dated ahead, a line not understood, a run at the midnight of --now's
    offset and one between that midnight and UTC's."""
    runs = []

    def daily(name, where, hours, first, last, outcome="present", message=None):
        runs.extend(run(at(start, day, hours), where, name, outcome, message)
                    for day in range(first, last))

    back = days // 3
    daily("PC-1980", zone(1), 9, 0, 1, "created")
    daily("PC-1980", zone(1), 9, 1, back)
    runs.append(run(at(start, back, 9), None, "PC-1980", "error",
                    log_line.CREATE_FILE_ACCESS_DENIED,
                    written=datetime.datetime(1980, 1, 1, 0, 0, 5)))
    daily("PC-1980", zone(1), 9, back + 1, days)

    week = days // 2
    daily("PC-WEEK-BACK", zone(-5), 14, 0, 1, "created")
    daily("PC-WEEK-BACK", zone(-5), 14, 1, week - 1)
    daily("PC-WEEK-BACK", zone(-5), 14, week - 1, week, "missing", log_line.CATALOG_FILE_MISSING)
    true = at(start, week, 14)
    runs.append(run(true, None, "PC-WEEK-BACK", "created",
                    written=written_in(true - 7 * DAY, zone(-5))))
    daily("PC-WEEK-BACK", zone(-5), 14, week + 1, days)

    ahead = days // 4
    daily("PC-2099-MID", zone(5, 30), 3, 0, 1, "created")
    daily("PC-2099-MID", zone(5, 30), 3, 1, ahead)
    runs.append(run(at(start, ahead, 3), None, "PC-2099-MID", "error",
                    log_line.WRITE_FILE_DISK_FULL,
                    written=datetime.datetime(2099, 6, 1, 10, 0, 0, tzinfo=zone(5, 30))))
    daily("PC-2099-MID", zone(5, 30), 3, ahead + 3, days)

    runs.append(run(at(start, 2, 12), None, "PC-2099-FIRST", "created",
                    written=datetime.datetime(2099, 1, 1, 0, 0, 0)))
    runs.extend(run(at(start, day, 12), None, "PC-2099-FIRST", "present")
                for day in range(4, days, 3))

    asked = days // 3
    runs.extend(run(at(start, day, 7), zone(1), "PC-ASKED", "present") for day in range(0, days, 2))
    runs.append(run(at(start, asked, 8), zone(1), "PC-ASKED", "usage-asked"))
    runs.append(run(at(start, days - 1, 8), zone(1), "PC-ASKED", "usage-asked"))
    runs.append(run(at(start, days // 2, 16), zone(-5), "PC-ONLY-ASKED", "usage-asked"))
    runs.append(run(at(start, days // 5, 11), UTC, "PC-USAGE", "usage",
                    log_line.not_understood("/verfiy")))
    runs.append(run(at(start, days // 5 + 6, 11), UTC, "PC-USAGE", "created"))
    runs.extend(run(at(start, day, 15), zone(13), "PC-NOT-TARGET", "not-target")
                for day in range(1, days, 7))

    # A line that names its own machine in lower case, dated three days ahead:
    # the lines after it take effect with it.
    lower = days // 2 + 3
    daily("PC-LOWER", zone(5, 30), 10, 0, lower - 1)
    daily("PC-LOWER", zone(5, 30), 10, lower - 1, lower, "completed",
          log_line.completed_catalog(4096))
    true = at(start, lower, 10)
    runs.append(run(true, None, "pc-lower", "present", written=written_in(true + 3 * DAY, zone(1)),
                    owner="PC-LOWER"))
    daily("PC-LOWER", zone(5, 30), 10, lower + 1, lower + 2, "error", log_line.WRITE_FILE_DISK_FULL)
    daily("PC-LOWER", zone(5, 30), 10, lower + 2, days)

    # A line of another machine in PC-HOST.log, dated four days ahead: no
    # run of PC-HOST, and nothing to do with when its runs take effect.
    host = days // 3 + 2
    daily("PC-HOST", zone(-9, -30), 20, 0, host)
    daily("PC-HOST", zone(-9, -30), 20, host, host + 1, "created")
    true = at(start, host, 20.5)
    runs.append(run(true, None, "PC-GUEST", "error", log_line.CREATE_FILE_ACCESS_DENIED,
                    written=written_in(true + 4 * DAY, zone(-9, -30)), owner="PC-HOST"))
    daily("PC-HOST", zone(-9, -30), 20, host + 1, host + 2, "error", log_line.WRITE_FILE_DISK_FULL)
    daily("PC-HOST", zone(-9, -30), 20, host + 2, days)
    runs.append(run(at(start, host + 5, 21), None, "PC-HOST", None))

    # A run at the midnight that starts a day in --now's offset belongs to
    # that day (a day runs from 00:00 up to 24:00, the report at its end
    # runs at 23:59:59); one between that midnight and UTC's tells the two
    # kinds of day apart.
    night = days // 4 + 1
    runs.append(run(at(start, night - 1, 12), UTC, "PC-MIDNIGHT", "error",
                    log_line.MOVE_FILE_EX_SHARING_VIOLATION))
    date = (start + night * DAY).date()
    runs.append(run(day_start(date, now_zone), now_zone, "PC-MIDNIGHT", "created"))
    runs.extend(run(at(start, day, 13), UTC, "PC-MIDNIGHT", "present")
                for day in range(night + 5, days, 5))
    if now_zone.utcoffset(None):
        runs.extend(run(at(start, day, 12), UTC, "PC-LATE-NIGHT", "present")
                    for day in range(0, night - 1, 4))
        runs.append(run(at(start, night - 1, 12), UTC, "PC-LATE-NIGHT", "error",
                        log_line.CREATE_FILE_ACCESS_DENIED))
        ours = day_start(date, now_zone)
        theirs = day_start(round_date(ours), UTC)
        runs.append(run(ours + (theirs - ours) / 2, UTC, "PC-LATE-NIGHT", "created"))
        runs.extend(run(at(start, day, 12), UTC, "PC-LATE-NIGHT", "present")
                    for day in range(night + 4, days, 4))
    return runs


def round_date(moment):
    """The date whose UTC midnight is nearest the moment."""
    return (moment + datetime.timedelta(hours=12)).date()


def fleet_runs(seed, start, days, now_zone, since_1999):
    """A generated fleet's runs: routine machines (daily, every few days,
    weekly, once, auditing), one that turns up only in the last days, and the
    odd ones; with SINCE_1999 a machine whose first run is dated
    1999-12-31."""
    rng = random.Random(seed)
    runs = []
    periods = [1] * 6 + [3] * 2 + [7] * 4 + [0] * 3
    for number, period in enumerate(periods):
        runs += routine_runs(rng, "PC-%03d" % number, start, days, period)
    runs += routine_runs(rng, "PC-AUDIT-1", start, days, 2, audits=True)
    runs += routine_runs(rng, "PC-AUDIT-2", start, days, 3, audits=True)
    runs += routine_runs(rng, "PC-ROGUE", start, days, 1)
    runs.append(run(at(start, days - 2, 10), zone(1), "PC-NEW", "created"))
    runs += odd_runs(start, days, now_zone)
    if since_1999:
        runs.append(run(start - DAY, None, "PC-1999", "created",
                        written=datetime.datetime(1999, 12, 31, 12, 0, 0, tzinfo=UTC)))
        runs.extend(run(at(start, day, 6), UTC, "PC-1999", "present") for day in range(10, days, 7))
    return runs


def mixed_runs(start, days):
    """Runs that a mixed fleet adds: PC-TWIN writes its own log every day and
    shared.log every third day at the same moment (in another offset), and
    PC-TWIN2 likewise with after.log; late.log begins with a line dated 2099,
    so that all its lines take effect at --now."""
    runs = []
    for day in range(days):
        true = at(start, day, 8)
        for twin, shared in ("PC-TWIN", "shared.log"), ("PC-TWIN2", "after.log"):
            runs.append(run(true, zone(1), twin, "present" if day else "created"))
            if day % 3 == 1:
                runs.append(run(true, zone(-5), twin, "error", log_line.WRITE_FILE_DISK_FULL,
                                via_share=shared))
    runs.append(run(at(start, 1, 9), None, "PC-LATECOMER", "created", via_share="late.log",
                    written=datetime.datetime(2099, 3, 1, 9, 0, 0)))
    runs.extend(run(at(start, day, 9), zone(-5), "PC-LATECOMER", "error",
                    log_line.CREATE_FILE_ACCESS_DENIED, via_share="late.log")
                for day in range(3, days, 9))
    runs.append(run(at(start, days - 3, 9), zone(-5), "PC-TWIN", "error",
                    log_line.WRITE_FILE_DISK_FULL, via_share="late.log"))
    return runs


class Log:
    """One log file: its name, the machine it is the log of ("" for a shared
    log), its lines and the kind of each: run (gathered), other-case (a run
    of its machine named in other letter case, gathered), wrong-file or
    junk."""

    def __init__(self, name, machine):
        self.name = name
        self.machine = machine
        self.lines = []
        self.kinds = []

    def add(self, text, computer):
        self.lines.append(text)
        if text == NOT_A_LINE:
            self.kinds.append("junk")
        elif not self.machine or computer == self.machine:
            self.kinds.append("run")
        elif computer.lower() == self.machine.lower():
            self.kinds.append("other-case")
        else:
            self.kinds.append("wrong-file")


class Fleet:
    """Logs and how the report is run on them: --now, the --expect list, and
    the order of the PATHs, the names of the shared logs and "logs" for the
    folder of the machines' logs (by default the folder, then the shared
    logs)."""

    def __init__(self, name, now, logs, expect=None, order=None):
        self.name = name
        self.now = now
        self.logs = logs
        self.expect = expect
        self.order = order or ["logs"] + [log.name for log in logs if not log.machine]


def fleet_logs(runs, form):
    """The runs as logs, each in the order it happened: "folder" one NAME.log
    per machine, "shared" one shared log, "mixed" each run in the shared log
    its via_share names or else its own machine's log."""
    runs = sorted(runs, key=lambda r: r.true)
    texts = iter(list(log_line.lines((r.written, r.computer, r.outcome, r.message)
                                     for r in runs if r.outcome)))
    logs = {}
    for r in runs:
        if form == "shared":
            name, machine = "fleet.log", ""
        elif form == "mixed" and r.via_share:
            name, machine = r.via_share, ""
        else:
            name, machine = r.owner + ".log", r.owner
        log = logs.setdefault(name, Log(name, machine))
        log.add(next(texts) if r.outcome else NOT_A_LINE, r.computer)
    return list(logs.values())


def shared_log(path):
    """A shared log on the report's command line."""
    return ["--shared", path]


def write_logs(fleet, root, kept, written):
    """Writes each log's kept lines (by index) under root, by the log's name
    (a machine's log in root/logs), `written` (path: lines) telling what
    each file holds already; the report's PATH arguments."""
    folder = os.path.join(root, "logs")
    os.makedirs(folder, exist_ok=True)
    paths = {}
    for log, lines in zip(fleet.logs, kept):
        path = os.path.join(folder if log.machine else root, log.name)
        there = written.get(path)
        if there != lines:
            # A file that grows is appended to: one emptied costs more.
            grows = there is not None and lines[:len(there)] == there
            with open(path, "a" if grows else "w", newline="", encoding="utf-8") as out:
                out.write("".join(log.lines[i] for i in lines[len(there) if grows else 0:]))
            written[path] = lines
        if log.machine:
            paths["logs"] = [folder]
        else:
            paths[log.name] = shared_log(path)
    return [argument for name in fleet.order for argument in paths.get(name, [])]


def moment_of(text):
    """Seconds since 1970 UTC: a time less its offset, UTC without one."""
    time = datetime.datetime.fromisoformat(text)
    if time.tzinfo is None:
        time = time.replace(tzinfo=UTC)
    return int(time.timestamp())


def now_of(fleet):
    """--now as a moment and its offset."""
    time = datetime.datetime.fromisoformat(fleet.now)
    return int(time.timestamp()), time.tzinfo


# When runs take effect and how days are cut; a field changed is a rule
# changed.
Rule = collections.namedtuple("Rule", [
    "chained",          # the kinds of line in the chain of effects
    "back_believed",    # a run dated before the effect before it takes effect at its moment
    "late",             # a run after --now, not first: "previous" effect, its "own" moment, "now"
    "late_first",       # a file's first run after --now: at "now" or at its "own" moment
    "utc_days",         # days are UTC's, not --now's offset's
    "midnight_after",   # a run at the midnight that ends a day belongs to the next day
    "before_2000_lost",  # a run taking effect before 2000-01-01 is never counted
])
RULE = Rule(chained=frozenset({"run", "other-case"}), back_believed=False, late="previous",
            late_first="now", utc_days=False, midnight_after=True, before_2000_lost=False)
MUTATIONS = {
    "a clock gone back takes effect at its own moment": RULE._replace(back_believed=True),
    "a run after --now keeps its own moment": RULE._replace(late="own"),
    "a run after --now takes effect at --now": RULE._replace(late="now"),
    "a file's first run after --now takes effect at its own moment":
        RULE._replace(late_first="own"),
    "days in UTC, not in --now's offset": RULE._replace(utc_days=True),
    "a run at midnight belongs to the day it ends": RULE._replace(midnight_after=False),
    "a run taking effect before 2000-01-01 is not counted": RULE._replace(before_2000_lost=True),
    "lines in the wrong file join the chain":
        RULE._replace(chained=RULE.chained | {"wrong-file"}),
    "a line naming its machine in other letter case is in the wrong file":
        RULE._replace(chained=frozenset({"run"})),
}


def effects(log, now, rule):
    """When each line of the log takes effect (None: no run of the chain)."""
    previous = None
    found = []
    for text, kind in zip(log.lines, log.kinds):
        if kind not in rule.chained:
            found.append(None)
            continue
        moment = moment_of(log_line.fields(text)[log_line.TIME])
        if previous is None:
            effect = moment if moment <= now or rule.late_first == "own" else now
        elif moment > now:
            effect = {"previous": previous, "own": moment, "now": now}[rule.late]
        elif moment >= previous or rule.back_believed:
            effect = moment
        else:
            effect = previous
        found.append(effect)
        previous = effect
    return found


def kept_lines(log, taken, rule):
    """The lines of the log in a cut: those in effect, and the lines outside
    the chain before the last of them. The log's first lines, up to a point,
    when effects never go back."""
    last = max(taken, default=-1)
    return tuple(i for i in range(last + 1)
                 if i in taken or log.kinds[i] not in rule.chained)


def daily_cuts(fleet, rule):
    """(date, cut) for each day of the history under the rule, the cut the
    lines of each log in effect at the end of the day; and each line's
    effect."""
    now, now_zone = now_of(fleet)
    days_zone = UTC if rule.utc_days else now_zone
    found = [effects(log, now, rule) for log in fleet.logs]
    events = sorted((effect, number, line) for number, log_effects in enumerate(found)
                    for line, effect in enumerate(log_effects) if effect is not None)
    if not events:
        return [], found

    def date_of(moment):
        return datetime.datetime.fromtimestamp(moment, days_zone).date()

    day = max(date_of(events[0][0]), FIRST_DAY)
    if rule.before_2000_lost:
        first_moment = day_start(FIRST_DAY, days_zone).timestamp()
        events = [event for event in events if event[0] >= first_moment]
    taken = [set() for _ in fleet.logs]
    cut = None
    upcoming = 0
    days = []
    while day <= date_of(now):
        end = day_start(day + DAY, days_zone).timestamp()
        changed = cut is None
        while upcoming < len(events) and (events[upcoming][0] < end or (
                events[upcoming][0] == end and not rule.midnight_after)):
            taken[events[upcoming][1]].add(events[upcoming][2])
            upcoming += 1
            changed = True
        if changed:
            cut = tuple(kept_lines(log, lines, rule) for log, lines in zip(fleet.logs, taken))
        days.append((day, cut))
        day += DAY
        # Up to the day before the next effect's date (a run at midnight ends
        # the day before), the cut stays.
        until = date_of(now)
        if upcoming < len(events):
            until = min(until, date_of(events[upcoming][0]) - DAY)
        while day < until:
            days.append((day, cut))
            day += DAY
    return days, found


def latest_outcomes(summary):
    """The summary's latest-outcome table: [(word, count)] in its order."""
    lines = summary.split("\n")
    table = []
    for text in lines[lines.index("latest outcome:") + 1:]:
        match = re.fullmatch(r"  (\S+) +(\d+)(  .*)?", text)
        if not match:
            break
        table.append((match.group(1), int(match.group(2))))
    return table


class Reports:
    """catalog-report on a fleet's cuts, each cut once."""

    def __init__(self, program, root, fleet):
        self.program = program
        self.root = root
        self.fleet = fleet
        self.options = ["--now", fleet.now]
        if fleet.expect is not None:
            path = os.path.join(root, "expected.txt")
            with open(path, "w") as out:
                out.write("".join(name + "\n" for name in fleet.expect))
            self.options += ["--expect", path]
        self.counts = {}
        self.written = {}
        self.runs = 0

    def run(self, options, cut, folder):
        paths = write_logs(self.fleet, os.path.join(self.root, folder), cut, self.written)
        child = subprocess.run([self.program] + self.options + options + paths, capture_output=True)
        self.runs += 1
        if child.returncode not in (0, 1):
            raise AssertionError("%s: catalog-report exit %d: %s" % (
                self.fleet.name, child.returncode, child.stderr.decode(errors="replace")))
        return latest_outcomes(child.stdout.decode("utf-8", "replace"))

    def of(self, cut):
        """The latest-outcome counts of the report on the cut, in the
        history's column order."""
        if cut not in self.counts:
            self.counts[cut] = tuple(count for _, count in self.run([], cut, "cut"))
        return self.counts[cut]

    def history(self):
        """The --history of the whole logs: its bytes, and the summary's
        latest-outcome table of the same run."""
        path = os.path.join(self.root, "history.csv")
        whole = tuple(tuple(range(len(log.lines))) for log in self.fleet.logs)
        table = self.run(["--history", path], whole, "whole")
        with open(path, "rb") as data:
            return data.read(), table


def parse_history(raw, check):
    """The header and the rows [(date, counts)] of --history's CSV."""
    check(raw.endswith(b"\r\n") and raw.count(b"\n") == raw.count(b"\r\n"),
          "every line of the history ends in CR LF: %r" % raw[-40:])
    lines = raw.decode("ascii").split("\r\n")[:-1]
    header = lines[0].split(",") if lines else []
    rows = []
    for text in lines[1:]:
        cells = text.split(",")
        rows.append((datetime.date.fromisoformat(cells[0]), tuple(int(cell) for cell in cells[1:])))
    return header, rows


def shown(header, counts):
    return ", ".join("%s %d" % (word, count) for word, count in zip(header[1:], counts))


def check_fleet(program, fleet, check, caught):
    """The fleet's history, every row against the report on that day's cut;
    and the days on which each changed rule would show other counts, added to
    `caught`. Returns the number of rows and of report runs."""
    with tempfile.TemporaryDirectory() as root:
        reports = Reports(program, root, fleet)
        raw, table = reports.history()
        header, rows = parse_history(raw, check)
        want_header = HEADER + (["unseen"] if fleet.expect is not None else [])
        check(header == want_header, "%s: header %r, not %r" % (fleet.name, header, want_header))
        check([word for word, _ in table] == want_header[1:],
              "%s: the summary's table %r, not the history's columns" % (fleet.name, table))
        dates = [date for date, _ in rows]
        check(all(later - earlier == DAY for earlier, later in zip(dates, dates[1:])),
              "%s: dates not consecutive" % fleet.name)
        check(not dates or dates[0] >= FIRST_DAY, "%s: a row before 2000-01-01" % fleet.name)
        if rows:
            summary = tuple(count for _, count in table)
            check(rows[-1][1] == summary, "%s: last row %s, the summary %s" % (
                fleet.name, shown(header, rows[-1][1]), shown(header, summary)))

        days, found = daily_cuts(fleet, RULE)
        check(dates == [date for date, _ in days], "%s: days %s..%s (%d), not %s..%s (%d)" % (
            fleet.name, dates[:1], dates[-1:], len(dates), days[:1] and days[0][0],
            days[-1:] and days[-1][0], len(days)))
        got = dict(rows)
        for date, cut in days:
            want = reports.of(cut)
            if date in got and got[date] != want:
                check(False, "%s (--now %s): %s: expected %s; got %s; %s" % (
                    fleet.name, fleet.now, date, shown(header, want), shown(header, got[date]),
                    taking_effect(fleet, found, date)))

        for name, rule in MUTATIONS.items():
            for date, cut in daily_cuts(fleet, rule)[0]:
                if date in got and reports.of(cut) != got[date]:
                    caught[name].append("%s, %s" % (fleet.name, date))
                    break
        return len(rows), reports.runs


def taking_effect(fleet, found, date):
    """The lines that take effect on the day (after its start, by its end),
    in the order they do, for a failure's message."""
    now, now_zone = now_of(fleet)
    start, end = (day_start(day, now_zone).timestamp() for day in (date, date + DAY))
    lines = sorted((effect, "%s:%d %s" % (log.name, number + 1, log.lines[number].rstrip()))
                   for log, log_effects in zip(fleet.logs, found)
                   for number, effect in enumerate(log_effects)
                   if effect is not None and start < effect <= end)
    return "lines taking effect that day:\n    " + "\n    ".join(
        [text for _, text in lines[-40:]] or ["none"])


def fleets():
    """The generated fleets: one in both forms (a folder with --expect, a
    shared log), a shared log whose --now is behind UTC over a new year, a
    mixed one, and one where no run takes effect."""
    now = "2026-12-13T18:00:00+01:00"
    start = datetime.datetime(2026, 10, 24, tzinfo=UTC)
    runs = fleet_runs(1, start, 50, zone(1), since_1999=True)
    names = sorted({r.owner for r in runs})
    # Two never seen, one seen only in the last days (named in other letter
    # case), PC-ROGUE seen but not expected.
    expect = [name for name in names if name not in ("PC-ROGUE", "PC-NEW")]
    expect += ["PC-NEVER1", "pc-never2", "pc-new"]
    yield Fleet("a folder, --expect", now, fleet_logs(runs, "folder"), expect=expect)
    yield Fleet("the same fleet in one shared log", now, fleet_logs(runs, "shared"))

    start = datetime.datetime(2026, 12, 7, tzinfo=UTC)
    yield Fleet("a shared log over a new year", "2027-01-05T21:30:00-05:00",
                fleet_logs(fleet_runs(2, start, 30, zone(-5), since_1999=False), "shared"))

    start = datetime.datetime(2026, 10, 16, tzinfo=UTC)
    runs = fleet_runs(3, start, 35, UTC, since_1999=False)
    # Every other routine machine writes to shared.log, the rest to their own.
    runs = [r._replace(via_share="shared.log") if r.computer.startswith("PC-0") and
            int(r.computer[3:]) % 2 else r for r in runs]
    yield Fleet("a folder and shared logs", "2026-11-20T06:00:00Z",
                fleet_logs(runs + mixed_runs(start, 35), "mixed"),
                order=["shared.log", "logs", "after.log", "late.log"])

    start = datetime.datetime(2026, 12, 1, tzinfo=UTC)
    runs = [run(at(start, 1), UTC, "PC-GUEST", "created", owner="PC-HOST"),
            run(at(start, 2), UTC, "PC-HOST", None)]
    yield Fleet("no run gathered", "2026-12-13T18:00:00+01:00", fleet_logs(runs, "folder"),
                expect=["PC-HOST"])


def main(argv):
    program = argv[1]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    caught = {name: [] for name in MUTATIONS}
    for fleet in fleets():
        rows, runs = check_fleet(program, fleet, check, caught)
        print("%s: %d rows, %d report runs" % (fleet.name, rows, runs))
    for name, where in caught.items():
        check(where, "no fleet tells the rule from: %s" % name)
        print("%s: told apart in %s" % (name, "; ".join(where) or "no fleet"))

    for failure in failures[:20]:
        print("FAIL:", failure)
    if len(failures) > 20:
        print("... and %d more" % (len(failures) - 20))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
