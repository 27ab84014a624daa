#!/usr/bin/env python3
"""Checks the version resource of a Windows executable as Windows reads it:
the fixed file and product versions and the four texts FileDescription,
ProductName, FileVersion and ProductVersion, in the string table that the
Translation entry names.

usage: check_version_resource.py EXE VERSION PRODUCT_NAME
    VERSION is the project version, MAJOR.MINOR.PATCH.
"""

from __future__ import annotations

import dataclasses
import struct
import sys

import pe_layout
from pe_layout import FormatError

RT_VERSION = 16
VS_FIXEDFILEINFO_SIGNATURE = 0xFEEF04BD
VFT_APP = 1
RESOURCE_TABLE = pe_layout.DATA_DIRECTORIES.index("resource table")


def find_version_resource(image: pe_layout.PeLayout) -> bytes:
    """The data of the first RT_VERSION resource: type, then name, then language."""
    root_rva, root_size = image.directories[RESOURCE_TABLE]
    if root_size == 0:
        raise FormatError("the executable has no resources")
    root = image.offset_of(root_rva)

    def first_entry(directory: int, wanted_id: int | None) -> int:
        named, numbered = struct.unpack_from("<HH", image.data, directory + 12)
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", image.data, directory + 16 + 8 * i)
            if wanted_id is None or (not ident & 0x80000000 and ident == wanted_id):
                return target
        raise FormatError(f"no resource entry with id {wanted_id}")

    target = first_entry(root, RT_VERSION)
    for _ in range(2):  # name, then language
        if not target & 0x80000000:
            raise FormatError("resource tree ends early")
        target = first_entry(root + (target & 0x7FFFFFFF), None)
    rva, size = struct.unpack_from("<II", image.data, root + target)
    start = image.offset_of(rva)
    return image.data[start:start + size]


@dataclasses.dataclass
class Node:
    key: str
    value: bytes | str
    children: list["Node"]

    def child(self, key: str) -> "Node":
        for node in self.children:
            if node.key == key:
                return node
        raise FormatError(f"no {key!r} under {self.key!r}")


def parse_node(data: bytes, at: int) -> tuple[Node, int]:
    """One VS_VERSIONINFO-style block: length, value length, type, key,
    value, children; each part aligned on 4 bytes. Returns it and its end."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    if length < 6 or at + length > len(data):
        raise FormatError(f"block at {at} has length {length}")
    end = at + length
    pos = at + 6
    key_end = pos
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[pos:key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    value: bytes | str
    if kind == 1:  # text, counted in characters with its NUL
        value = data[pos:pos + 2 * value_length].decode("utf-16-le").rstrip("\0")
        pos += 2 * value_length
    else:
        value = data[pos:pos + value_length]
        pos += value_length
    children = []
    pos = (pos + 3) & ~3
    while pos < end:
        child, pos = parse_node(data, pos)
        children.append(child)
        pos = (pos + 3) & ~3
    return Node(key, value, children), end


def check(exe: str, version: str, product_name: str) -> list[str]:
    with open(exe, "rb") as file:
        root, _ = parse_node(find_version_resource(pe_layout.read(file.read())), 0)
    problems = []
    if root.key != "VS_VERSION_INFO":
        problems.append(f"root block is {root.key!r}")
    fixed = root.value
    assert isinstance(fixed, bytes)
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    file_type = struct.unpack_from("<I", fixed, 36)[0]
    if signature != VS_FIXEDFILEINFO_SIGNATURE:
        problems.append(f"fixed file info signature {signature:#x}")
    major, minor, patch = (int(part) for part in version.split("."))
    wanted = ((major << 16) | minor, patch << 16)
    for name, numbers in (("file", (file_ms, file_ls)), ("product", (product_ms, product_ls))):
        if numbers != wanted:
            shown = f"{numbers[0] >> 16}.{numbers[0] & 0xFFFF}.{numbers[1] >> 16}.{numbers[1] & 0xFFFF}"
            problems.append(f"fixed {name} version is {shown}, expected {version}.0")
    if file_type != VFT_APP:
        problems.append(f"file type {file_type}, expected VFT_APP")

    translation = root.child("VarFileInfo").child("Translation").value
    assert isinstance(translation, bytes)
    language, codepage = struct.unpack_from("<HH", translation)
    table = root.child("StringFileInfo").child(f"{language:04X}{codepage:04X}")
    texts = {node.key: node.value for node in table.children}
    expected = {"ProductName": product_name, "FileVersion": version, "ProductVersion": version}
    for key, text in expected.items():
        if texts.get(key) != text:
            problems.append(f"{key} is {texts.get(key)!r}, expected {text!r}")
    if not texts.get("FileDescription"):
        problems.append("FileDescription is missing or empty")
    return problems


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    exe, version, product_name = sys.argv[1:]
    try:
        problems = check(exe, version, product_name)
    except (OSError, FormatError, struct.error) as error:
        problems = [str(error)]
    for problem in problems:
        print(f"{exe}: {problem}", file=sys.stderr)
    if not problems:
        print(f"{exe}: version resource {version}, product {product_name!r}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
