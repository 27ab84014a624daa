#!/usr/bin/env python3
"""The toolchain that makes the Windows executables, as the lines that
BUILDINFO and the README state: compiler, binutils, MinGW-w64 headers and
import libraries, and CMake, each with its version and, where dpkg knows the
file, the Debian package and its exact version (a package revision can change
the code a compiler emits, so a hash is only comparable when they agree).

usage: toolchain.py [TRIPLET]    TRIPLET: i686-w64-mingw32 (default) or x86_64-w64-mingw32
"""

from __future__ import annotations

import os
import re
import shutil
import subprocess
import sys


def _output(*command: str, stdin: str = "") -> str:
    try:
        return subprocess.run(command, input=stdin, capture_output=True, text=True,
                              check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return ""


def _debian_package(path: str) -> str:
    """' (Debian package NAME VERSION)' for the package that owns a file, or ''."""
    if not path or not shutil.which("dpkg-query"):
        return ""
    owner = _output("dpkg-query", "-S", os.path.realpath(path)).split(":")[0].strip()
    version = _output("dpkg-query", "-W", "-f=${Version}", owner).strip() if owner else ""
    return f" (Debian package {owner} {version})" if version else ""


def _macro(compiler: str, header: str, name: str) -> str:
    """The value of a macro after including a header, its string pieces joined."""
    text = _output(compiler, "-x", "c++", "-E", "-P", "-",
                   stdin=f"#include <{header}>\nvalue_of_{name} {name}\n")
    found = re.search(rf"^value_of_{name} (.*)$", text, re.MULTILINE)
    return found.group(1).replace('"', "").replace(" ", "") if found else "unknown"


def describe(triplet: str = "i686-w64-mingw32") -> list[tuple[str, str]]:
    """(tool, version and origin) for each part of the toolchain."""
    compiler = shutil.which(f"{triplet}-g++") or ""
    linker = shutil.which(f"{triplet}-ld") or ""
    if not compiler:
        return [("compiler", f"{triplet}-g++ not found")]
    # The version the compiler states of itself; Debian's MinGW-w64 compilers
    # say only "12-win32", so the package version tells the rest.
    compiler_version = _output(compiler, "-dumpfullversion").strip() or "unknown"
    linker_version = _output(linker, "--version").splitlines()[:1] if linker else []
    mingw = _macro(compiler, "_mingw.h", "__MINGW64_VERSION_STR")
    import_library = _output(compiler, "-print-file-name=libkernel32.a").strip()
    cmake = _output("cmake", "--version").splitlines()[:1]
    return [
        ("GCC", f"{compiler_version}, {triplet}-g++{_debian_package(compiler)}"),
        ("binutils", (linker_version[0].split()[-1] if linker_version else "unknown")
         + _debian_package(linker)),
        ("MinGW-w64", mingw + _debian_package(import_library)),
        ("CMake", cmake[0].split()[-1] if cmake else "not found"),
    ]


def lines(triplet: str = "i686-w64-mingw32") -> list[str]:
    """The toolchain as aligned lines, "GCC        12.2.0, ..."."""
    return [f"{tool:<10} {text}" for tool, text in describe(triplet)]


if __name__ == "__main__":
    print("\n".join(lines(*sys.argv[1:2])))
