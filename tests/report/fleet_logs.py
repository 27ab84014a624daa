"""Generated fleet logs for the growth test and the benchmark: MACHINES
machines x RUNS runs, one line per run as catalog-restore writes it
(log_line.py: one log_lines process a log), round after round, in five time
zones, with a line not understood every EVERY_BAD lines when asked; the
widest lines a machine can write; and --expect lists of names."""

import datetime
import os
import random

import log_line

ZONES = [datetime.timezone(datetime.timedelta(hours=1)),
         datetime.timezone(datetime.timedelta(hours=-5)),
         datetime.timezone(datetime.timedelta(hours=5, minutes=30)),
         datetime.timezone.utc, None]
OUTCOMES = [("created", ""), ("present", ""), ("present", ""), ("present", ""),
            ("completed", log_line.completed_catalog(8192)),
            ("not-target", log_line.not_target_message(log_line.SERVICE_PACK_2)),
            ("error", log_line.CREATE_FILE_ACCESS_DENIED),
            ("error", log_line.MOVE_FILE_EX_SHARING_VIOLATION)]


def run_of(machine, run, rng, computer=None):
    """A run of the machine, as log_line.lines() takes it."""
    zone = ZONES[machine % len(ZONES)]
    outcome, message = OUTCOMES[rng.randrange(len(OUTCOMES))]
    moment = datetime.datetime(2026, 12, 1, 6 + machine % 12, machine % 60, run % 60,
                               tzinfo=zone) + datetime.timedelta(days=run)
    # Every line with the target's platform fields, not-target too: the files
    # stay those that the figures in the README were measured on.
    return (moment, computer or "PC-%06d" % machine, outcome, message, log_line.TARGET)


def write_lines(out, lines):
    """The lines to the file, a hundred thousand at a time."""
    chunk = []
    for text in lines:
        chunk.append(text)
        if len(chunk) == 100000:
            out.write("".join(chunk))
            chunk = []
    out.write("".join(chunk))


def write_single(path, machines, runs, every_bad=0, seed=1):
    """One shared log: every machine's line, round after round, composed by
    one log_lines process."""
    rng = random.Random(seed)
    counts = range(1, machines * runs + 1)

    def bad(count):
        return every_bad and count % every_bad == 0

    composed = log_line.lines(run_of((count - 1) % machines, (count - 1) // machines, rng)
                              for count in counts if not bad(count))
    with open(path, "w", newline="") as out:
        write_lines(out, ("not a log line\r\n" if bad(count) else next(composed)
                          for count in counts))
    for _ in composed:
        pass  # the process's end, and its status


def write_folder(folder, machines, runs, seed=1):
    """A log folder: one PC-nnnnnn.log per machine, composed by one log_lines
    process."""
    rng = random.Random(seed)
    os.makedirs(folder, exist_ok=True)
    composed = log_line.lines(run_of(machine, run, rng)
                              for machine in range(machines) for run in range(runs))
    for machine in range(machines):
        with open(os.path.join(folder, "PC-%06d.log" % machine), "w", newline="") as out:
            out.write("".join(next(composed) for _ in range(runs)))
    for _ in composed:
        pass


def write_junk(path, kind, count):
    """A log of nothing but lines not understood: empty ones, or junk."""
    text = "\n" if kind == "empty" else "junk that is no line of a log\n"
    with open(path, "w", newline="") as out:
        for _ in range(count // 100000):
            out.write(text * 100000)
        out.write(text * (count % 100000))


FNV_PRIME = 1099511628211
NAME_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


def colliding_names(count, seed=1):
    """Names whose 64-bit FNV-1a (in lower case) agree in their low 16 bits:
    one bucket of an unseeded table of up to 32,768 machines. The low bits of
    FNV-1a depend only on the low bits of its state and bytes, so each name is
    a random prefix with two last characters solved for."""
    rng = random.Random(seed)
    allowed = {ord(c.lower()): c for c in NAME_CHARACTERS}
    names = set()
    while len(names) < count:
        prefix = "PC-" + "".join(rng.choice(NAME_CHARACTERS) for _ in range(8))
        state = 14695981039346656037
        for c in prefix.lower():
            state = ((state ^ ord(c)) * FNV_PRIME) & 0xFFFF
        for c1 in NAME_CHARACTERS:
            x = ((state ^ ord(c1.lower())) * FNV_PRIME) & 0xFFFF
            if x in allowed:
                names.add(prefix + c1 + allowed[x])
                break
    return sorted(names)


# The characters that a page writes as character references, five bytes or six
# for one: what makes a log's texts longest on the page.
MARKUP = "&<'\">"


def wide_run(machine):
    """The widest line a machine can write: the longest name, platform id,
    version and service pack, and an error with the longest message, its own
    (the machine's number first), every text full of MARKUP."""
    number = str(2 ** 32 - 1)
    message = ("%d " % machine + MARKUP * log_line.LONGEST_MESSAGE)[:log_line.LONGEST_MESSAGE]
    service_pack = (MARKUP * log_line.LONGEST_SERVICE_PACK)[:log_line.LONGEST_SERVICE_PACK]
    computer = "PC-%0*d" % (log_line.LONGEST_COMPUTER_NAME - 3, machine)
    zone = datetime.timezone(datetime.timedelta(hours=5, minutes=30))
    moment = datetime.datetime(2026, 12, 1, 6, machine % 60, 0, tzinfo=zone)
    return (moment, computer, "error", message, (number, number + "." + number, service_pack))


def write_wide(path, machines):
    """One shared log of MACHINES machines, one run each, every line the
    widest (wide_run): what costs the most memory and output a machine."""
    with open(path, "w", newline="") as out:
        write_lines(out, log_line.lines(wide_run(machine) for machine in range(machines)))


def write_expected(path, count):
    """An --expect list of COUNT computer names, one a line."""
    with open(path, "w", newline="") as out:
        write_lines(out, ("PC-%07d\r\n" % i for i in range(count)))


def write_named(path, names, runs, seed=1):
    """One shared log of these machines' runs, round after round."""
    rng = random.Random(seed)
    with open(path, "w", newline="") as out:
        write_lines(out, log_line.lines(run_of(i, run, rng, name) for run in range(runs)
                                        for i, name in enumerate(names)))


if __name__ == "__main__":
    import sys
    kind, path, machines, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    if kind == "single":
        write_single(path, machines, runs)
    elif kind in ("empty", "junk"):
        write_junk(path, kind, machines)
    elif kind == "colliding":
        write_named(path, colliding_names(machines), runs)
    elif kind == "wide":
        write_wide(path, machines)
    elif kind == "expected":
        write_expected(path, machines)
    elif kind == "ordinary":
        write_named(path, ["PC-%06d" % i for i in range(machines)], runs)
    else:
        write_folder(path, machines, runs)
