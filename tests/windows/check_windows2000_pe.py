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
import sys

import pe_layout

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts" / "wine"))
import windows_calls  # noqa: E402

ALLOWED_FILE = pathlib.Path(__file__).with_name("windows2000_imports.txt")
BASE_RELOCATION_TABLE = pe_layout.DATA_DIRECTORIES.index("base relocation table")
IMAGE_FILE_RELOCS_STRIPPED = 0x0001
IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE = 0x0040
# Per architecture: the file format's name, the COFF header's Machine and the
# optional header's Magic.
FORMATS = {"i686": ("pei-i386", 0x014C, pe_layout.PE32_MAGIC),
           "x86_64": ("pei-x86-64", 0x8664, pe_layout.PE32_PLUS_MAGIC)}
SUBSYSTEMS = {"gui": 2, "console": 3}


def main() -> int:
    exe, arch, subsystem, *dlls = sys.argv[1:]
    exact_calls = "--calls" in dlls
    dlls = [d for d in dlls if d != "--calls"]
    try:
        with open(exe, "rb") as file:
            layout = pe_layout.read(file.read())
        imports = layout.imports()
    except pe_layout.FormatError as error:
        print(f"{exe}: not a PE executable that can be read: {error}", file=sys.stderr)
        return 1
    problems = []

    def field(name: str) -> int:
        return layout.field(f"optional header {name}")

    file_format, machine, magic = FORMATS[arch]
    if layout.field("COFF header Machine") != machine:
        problems.append(f"file format is not {file_format} "
                        f"(machine {layout.field('COFF header Machine'):#06x})")
    if field("Magic") != magic:
        problems.append(f"optional header magic {field('Magic'):04x}, expected {magic:04x}")
    for what, kind in (("OS", "OperatingSystem"), ("Subsystem", "Subsystem")):
        major, minor = field(f"Major{kind}Version"), field(f"Minor{kind}Version")
        if (major, minor) > (5, 0):
            problems.append(f"{what} version {major}.{minor} is above 5.0")
    if field("AddressOfEntryPoint") == 0:
        problems.append("no entry point")
    wanted_subsystem = SUBSYSTEMS[subsystem]
    if field("Subsystem") != wanted_subsystem:
        problems.append(f"subsystem {field('Subsystem'):08x}, expected {wanted_subsystem:08x} "
                        f"({subsystem})")

    # Without relocations the image cannot be moved: the header must say so,
    # or a later Windows may load it elsewhere with its addresses unfixed.
    if layout.directories[BASE_RELOCATION_TABLE][1] == 0:
        if not layout.field("COFF header Characteristics") & IMAGE_FILE_RELOCS_STRIPPED:
            problems.append("no relocations, but the file header's relocs-stripped flag is not set")
        if field("DllCharacteristics") & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE:
            problems.append("no relocations, but the header claims DYNAMIC_BASE")

    allowed = set()
    for line in ALLOWED_FILE.read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            dll, function = line.split()
            allowed.add((dll.upper(), function))
    wanted_dlls = {d.upper() for d in dlls}

    for dll in sorted({i.dll for i in imports}):
        if dll.upper() not in wanted_dlls:
            problems.append(f"imports from {dll}, allowed only {', '.join(dlls)}")
    imports = [(i.dll.upper(), i.name if i.name is not None else f"#{i.hint}") for i in imports]
    if not imports:
        problems.append("no imports found")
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
