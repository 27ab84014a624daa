#!/usr/bin/env python3
"""catalog-inspect --json, read by Python's json module: the summary, the
findings, the rows and the differences, each with the values of the default
catalog or of a copy with one field changed.

usage: check_json_report.py CATALOG_INSPECT WRITE_DEFAULT_IMAGE WORK_DIR
"""

import json
import os
import subprocess
import sys

inspect_exe, writer, work = sys.argv[1:4]
os.makedirs(work, exist_ok=True)
failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}: {actual!r}, expected {expected!r}")


def catalog(name, edits=(), size=None):
    """The default image with (offset, bytes) edits, cut to `size`."""
    path = os.path.join(work, name)
    subprocess.run([writer, path], check=True)
    with open(path, "r+b") as f:
        for at, data in edits:
            f.seek(at)
            f.write(data)
        if size is not None:
            f.truncate(size)
    return path


def report(*arguments):
    run = subprocess.run([inspect_exe, "--json", *arguments], capture_output=True, text=True)
    check(f"{arguments} standard error", run.stderr, "")
    return run.returncode, json.loads(run.stdout)


def u16(value):
    return value.to_bytes(2, "little")


default = catalog("default.clb")

# The default image: the summary only.
status, r = report(default)
check("default: status", status, 0)
check("default: valid", r["valid"], True)
check("default: findings", r["findings"], [])
check("default: omitted findings", r["omitted_findings"], 0)
check("default: size", r["size"], 15300)
check("default: stream count", len(r["streams"]), 17)
check("default: first stream", r["streams"][0], {"name": "3_0", "offset": 288, "size": 320})
check("default: last stream", r["streams"][-1], {"name": "#GUID", "offset": 11716, "size": 3584})
check("default: 3_8", r["tables"][8], {"name": "3_8", "rows": 57, "record_size": 36, "columns": 10,
                                       "indexes": 2, "stored_indexes": 2})
check("default: heaps", r["heaps"], {"strings": 106, "blobs": 29, "guids": 224})
check("default: keys without --rows and --diff-default", sorted(r),
      ["file", "findings", "heaps", "omitted_findings", "omitted_streams", "omitted_tables", "size",
       "streams", "tables", "valid"])
check("default: omitted streams and tables", (r["omitted_streams"], r["omitted_tables"]), (0, 0))

# Every row of every table, with links.
status, r = report("--rows", default)
check("--rows: status", status, 0)
check("--rows: rows per table", [sum(1 for row in r["rows"] if row["table"] == f"3_{t}")
                                 for t in range(13)],
      [3, 1, 22, 1, 10, 5, 4, 5, 57, 5, 19, 22, 4])
row = next(x for x in r["rows"] if x["table"] == "3_2" and x["row"] == 1)
check("--rows: 3_2 row 1 links", row["links"], [{"index": 1, "row": None}, {"index": 2, "row": 0}])
check("--rows: 3_2 row 1 column 2", row["cells"][1], {"column": 2, "type": "number", "raw": 5,
                                                       "value": 5})
row = next(x for x in r["rows"] if x["table"] == "3_0" and x["row"] == 2)
check("--rows: 3_0 row 2 column 9 (none)", row["cells"][8]["value"], None)
check("--rows: 3_0 row 2 column 35", row["cells"][34]["value"], "C:\\WINNT\\Registration")

# One table's rows and the comparison, on a copy with 3_6 row 1 column 2 set
# from "Reader" (1561) to "Administrator" (1779).
changed = catalog("changed.clb", [(2574, u16(1779))])
status, r = report("--diff-default", "--rows", "3_6", changed)
check("changed: status", status, 1)
check("changed: valid", r["valid"], True)
check("changed: tables listed", sorted({x["table"] for x in r["rows"]}), ["3_6"])
check("changed: 3_6 row 1 column 2", r["rows"][1]["cells"][1]["value"], "Administrator")
check("changed: equal to default", r["equal_to_default"], False)
check("changed: differences", r["differences"], [
    {"stream": "3_6", "offset": 2574, "table": 6, "row": 1, "column": 2, "index": None,
     "what": "3_6 row 1 column 2 (string)", "default": '"Reader"', "file": '"Administrator"'}])
check("changed: omitted differences", r["omitted_differences"], 0)

status, r = report("--diff-default", default)
check("default --diff-default: status", status, 0)
check("default --diff-default: equal", (r["equal_to_default"], r["differences"]), (True, []))

# A cut file: a finding with its place.
status, r = report(catalog("cut.clb", size=15000))
check("cut: status", status, 1)
check("cut: valid", r["valid"], False)
check("cut: first finding", r["findings"][0], {
    "stream": "#GUID", "offset": 272, "table": None, "row": None, "column": None, "index": None,
    "rule": 'stream "#GUID" at 11716 with 3584 bytes runs past the end of the file (15000 bytes)'})

for name in ("default.clb", "changed.clb", "cut.clb"):
    os.remove(os.path.join(work, name))
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("catalog-inspect --json: every report parsed and as expected")
