#!/usr/bin/env python3
"""Checks that a PE executable loads on Windows 2000.

The machine and format must match the build, the OS and subsystem versions
must be at most 5.0, the subsystem must be the one asked for, and every import
must come from the allowed DLLs and be listed in windows2000_imports.txt. An
executable without relocations must say in its header that it cannot be moved.

With --calls (the restore tool), the imports must be exactly the calls of
the tool's one list (src/restore/platform/windows_calls.h): a call added to
the code but not to the list, or listed but no longer made, fails.

usage: check_windows2000_pe.py EXE {i686|x86_64} {gui|console} [--calls] DLL...
"""
import pathlib
import re
import subprocess
import sys

import pe_layout

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts" / "wine"))
import windows_calls  # noqa: E402

ALLOWED_FILE = pathlib.Path(__file__).with_name("windows2000_imports.txt")
BASE_RELOCATION_TABLE = pe_layout.DATA_DIRECTORIES.index("base relocation table")
IMAGE_FILE_RELOCS_STRIPPED = 0x0001
IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE = 0x0040


def main() -> int:
    exe, arch, subsystem, *dlls = sys.argv[1:]
    exact_calls = "--calls" in dlls
    dlls = [d for d in dlls if d != "--calls"]
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe],
                          check=True, capture_output=True, text=True).stdout
    problems = []

    def field(name: str) -> str:
        match = re.search(rf"^{name}\s+(\S+)", dump, re.MULTILINE)
        return match.group(1) if match else "missing"

    expected = {"i686": ("pei-i386", "010b"), "x86_64": ("pei-x86-64", "020b")}[arch]
    if f"file format {expected[0]}" not in dump:
        problems.append(f"file format is not {expected[0]}")
    if field("Magic") != expected[1]:
        problems.append(f"optional header magic {field('Magic')}, expected {expected[1]}")
    for kind in ("OSystem", "Subsystem"):
        major, minor = int(field(f"Major{kind}Version")), int(field(f"Minor{kind}Version"))
        if (major, minor) > (5, 0):
            problems.append(f"{kind} version {major}.{minor} is above 5.0")
    if int(field("AddressOfEntryPoint"), 16) == 0:
        problems.append("no entry point")
    wanted_subsystem = {"gui": "00000002", "console": "00000003"}[subsystem]
    if field("Subsystem") != wanted_subsystem:
        problems.append(f"subsystem {field('Subsystem')}, expected {wanted_subsystem} ({subsystem})")

    # Without relocations the image cannot be moved: the header must say so,
    # or a later Windows may load it elsewhere with its addresses unfixed.
    with open(exe, "rb") as file:
        layout = pe_layout.read(file.read())
    if layout.directories[BASE_RELOCATION_TABLE][1] == 0:
        characteristics = int(field("Characteristics"), 16)
        if not characteristics & IMAGE_FILE_RELOCS_STRIPPED:
            problems.append("no relocations, but the file header's relocs-stripped flag is not set")
        if int(field("DllCharacteristics"), 16) & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE:
            problems.append("no relocations, but the header claims DYNAMIC_BASE")

    allowed = set()
    for line in ALLOWED_FILE.read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            dll, function = line.split()
            allowed.add((dll.upper(), function))
    wanted_dlls = {d.upper() for d in dlls}

    imports = []
    dll = None
    for line in dump.splitlines():
        named = re.match(r"\s*DLL Name: (\S+)", line)
        if named:
            dll = named.group(1).upper()
            if dll not in wanted_dlls:
                problems.append(f"imports from {named.group(1)}, allowed only {', '.join(dlls)}")
            continue
        entry = re.match(r"\s+[0-9a-f]+\s+\d+\s+(\S+)$", line)
        if dll and entry:
            imports.append((dll, entry.group(1)))
        elif dll and not line.strip():
            dll = None
    if not imports:
        problems.append("no imports found: the dump was not understood")
    for dll, function in imports:
        if (dll, function) not in allowed:
            problems.append(f"imports {dll}!{function}, not known to exist on Windows 2000")

    if exact_calls:
        listed = {(dll.upper(), name) for dll, name in
                  (c.import_name for c in windows_calls.read())}
        imported = set(imports)
        for dll, function in sorted(imported - listed):
            problems.append(f"imports {dll}!{function}, which windows_calls.h does not list")
        for dll, function in sorted(listed - imported):
            problems.append(f"windows_calls.h lists {dll}!{function}, which is not imported")

    for problem in problems:
        print(f"{exe}: {problem}", file=sys.stderr)
    if not problems:
        print(f"{exe}: loads on Windows 2000 ({len(imports)} imports from {', '.join(sorted({d for d, _ in imports}))})")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
