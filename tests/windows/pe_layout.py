"""The layout of a PE executable as named byte ranges.

A PE file begins with the DOS header (its last field, e_lfanew, gives the
offset of the PE signature), the DOS stub, the signature "PE\\0\\0", the COFF
file header (20 bytes), the optional header (PE32 or PE32+, then the data
directories) and the section table (40 bytes per section); the sections' raw
data follows at their PointerToRawData. Every range is checked against the
file's size before it is read: a damaged header raises FormatError saying
where.

The import table is an array of import descriptors (20 bytes each, the last
all zero): each names a DLL and points to its lookup table, one entry per
imported function (4 bytes in PE32, 8 in PE32+, the last zero), whose top bit
set means an import by ordinal (the low 16 bits) and otherwise gives the
address of a hint (2 bytes) and the function's name, ending in a zero byte.
"""

from __future__ import annotations

import dataclasses
import struct

DOS_HEADER = [
    ("e_magic", 2), ("e_cblp", 2), ("e_cp", 2), ("e_crlc", 2), ("e_cparhdr", 2),
    ("e_minalloc", 2), ("e_maxalloc", 2), ("e_ss", 2), ("e_sp", 2), ("e_csum", 2),
    ("e_ip", 2), ("e_cs", 2), ("e_lfarlc", 2), ("e_ovno", 2), ("e_res", 8),
    ("e_oemid", 2), ("e_oeminfo", 2), ("e_res2", 20), ("e_lfanew", 4),
]
COFF_HEADER = [
    ("Machine", 2), ("NumberOfSections", 2), ("TimeDateStamp", 4),
    ("PointerToSymbolTable", 4), ("NumberOfSymbols", 4), ("SizeOfOptionalHeader", 2),
    ("Characteristics", 2),
]


def optional_header(pe32_plus: bool) -> list[tuple[str, int]]:
    """The optional header's fields before the data directories; the widths
    of ImageBase and the stack and heap sizes grow to 8 bytes in PE32+, which
    has no BaseOfData."""
    word = 8 if pe32_plus else 4
    return [
        ("Magic", 2), ("MajorLinkerVersion", 1), ("MinorLinkerVersion", 1),
        ("SizeOfCode", 4), ("SizeOfInitializedData", 4), ("SizeOfUninitializedData", 4),
        ("AddressOfEntryPoint", 4), ("BaseOfCode", 4),
        *([] if pe32_plus else [("BaseOfData", 4)]),
        ("ImageBase", word), ("SectionAlignment", 4), ("FileAlignment", 4),
        ("MajorOperatingSystemVersion", 2), ("MinorOperatingSystemVersion", 2),
        ("MajorImageVersion", 2), ("MinorImageVersion", 2),
        ("MajorSubsystemVersion", 2), ("MinorSubsystemVersion", 2),
        ("Win32VersionValue", 4), ("SizeOfImage", 4), ("SizeOfHeaders", 4), ("CheckSum", 4),
        ("Subsystem", 2), ("DllCharacteristics", 2),
        ("SizeOfStackReserve", word), ("SizeOfStackCommit", word),
        ("SizeOfHeapReserve", word), ("SizeOfHeapCommit", word),
        ("LoaderFlags", 4), ("NumberOfRvaAndSizes", 4),
    ]


DATA_DIRECTORIES = [
    "export table", "import table", "resource table", "exception table",
    "certificate table", "base relocation table", "debug directory", "architecture",
    "global pointer", "TLS table", "load config table", "bound import table",
    "import address table", "delay import descriptor", "CLR runtime header", "reserved",
]
SECTION_HEADER = [
    ("Name", 8), ("VirtualSize", 4), ("VirtualAddress", 4), ("SizeOfRawData", 4),
    ("PointerToRawData", 4), ("PointerToRelocations", 4), ("PointerToLinenumbers", 4),
    ("NumberOfRelocations", 2), ("NumberOfLinenumbers", 2), ("Characteristics", 4),
]
IMPORT_DESCRIPTOR = [
    ("OriginalFirstThunk", 4), ("TimeDateStamp", 4), ("ForwarderChain", 4), ("Name", 4),
    ("FirstThunk", 4),
]
PE32_MAGIC, PE32_PLUS_MAGIC = 0x10B, 0x20B
CERTIFICATE_TABLE = DATA_DIRECTORIES.index("certificate table")
IMPORT_TABLE = DATA_DIRECTORIES.index("import table")
DOS_HEADER_SIZE = sum(size for _, size in DOS_HEADER)


class FormatError(Exception):
    pass


@dataclasses.dataclass
class Section:
    name: str
    virtual_address: int
    virtual_size: int
    raw_offset: int
    raw_size: int


@dataclasses.dataclass(frozen=True)
class Import:
    dll: str  # as the descriptor spells it: KERNEL32.dll
    name: str | None  # None for an import by ordinal
    hint: int  # for an import by name; the ordinal for one by ordinal


@dataclasses.dataclass
class Region:
    start: int  # file offset
    size: int
    name: str
    is_field: bool  # a header field, whose bytes are one little-endian number


@dataclasses.dataclass
class PeLayout:
    data: bytes
    optional_header: int  # file offset of the optional header
    pe32_plus: bool
    directories: list[tuple[int, int]]  # (RVA, size) by DATA_DIRECTORIES index
    sections: list[Section]
    fields: list[tuple[int, int, str]]  # (file offset, size, name): every header field

    def offset_of(self, rva: int) -> int:
        """The file offset of a relative virtual address in a section's raw data."""
        for section in self.sections:
            if section.virtual_address <= rva < section.virtual_address + min(
                    section.virtual_size or section.raw_size, section.raw_size):
                return section.raw_offset + rva - section.virtual_address
        raise FormatError(f"address {rva:#x} lies in no section's raw data")

    def field(self, name: str) -> int:
        """A header field's value, by its name in `fields`: "optional header Magic"."""
        for start, size, field_name in self.fields:
            if field_name == name:
                return int.from_bytes(self.data[start:start + size], "little")
        raise KeyError(name)

    def _text_at(self, rva: int, what: str) -> str:
        """The zero-ended text at an address, which must end within the file."""
        start = self.offset_of(rva)
        end = self.data.find(b"\0", start)
        if end < 0:
            raise FormatError(f"the {what} at {rva:#x} has no end")
        return self.data[start:end].decode("latin-1")

    def _unpack(self, layout: str, rva: int, what: str) -> tuple[int, ...]:
        at = self.offset_of(rva)
        if at + struct.calcsize(layout) > len(self.data):
            raise FormatError(f"the {what} at {rva:#x} runs past the end of the file")
        return struct.unpack_from(layout, self.data, at)

    def imports(self) -> list[Import]:
        """Every function that the import table names, DLL by DLL, in its order."""
        if len(self.directories) <= IMPORT_TABLE or not self.directories[IMPORT_TABLE][1]:
            return []
        entry_layout, ordinal_flag = ("<Q", 1 << 63) if self.pe32_plus else ("<I", 1 << 31)
        entry_size = struct.calcsize(entry_layout)
        descriptor_size = _end(IMPORT_DESCRIPTOR, 0)
        imports = []
        descriptor = self.directories[IMPORT_TABLE][0]
        while True:
            lookup, _, _, name, address_table = self._unpack(
                "<5I", descriptor, "import descriptor")
            if not (lookup or name or address_table):
                return imports
            dll = self._text_at(name, "DLL name")
            entry = lookup or address_table  # the lookup table, else the (unbound) address table
            while value := self._unpack(entry_layout, entry, f"{dll} import lookup entry")[0]:
                if value & ordinal_flag:
                    imports.append(Import(dll, None, value & 0xFFFF))
                else:
                    hint_at = value & 0x7FFFFFFF
                    hint = self._unpack("<H", hint_at, f"{dll} hint")[0]
                    imports.append(Import(dll, self._text_at(hint_at + 2, f"{dll} import name"),
                                          hint))
                entry += entry_size
            descriptor += descriptor_size

    def region_of(self, offset: int) -> Region:
        """What the byte at a file offset belongs to:
        a header field, else a data directory's table, else a section's raw
        data, else the stub, padding or trailing data around them."""
        for start, size, name in self.fields:
            if start <= offset < start + size:
                return Region(start, size, name, True)
        for index, (rva, size) in enumerate(self.directories):
            if not size or index == CERTIFICATE_TABLE:  # its address is a file offset
                continue
            try:
                start = self.offset_of(rva)
            except FormatError:
                continue
            if start <= offset < start + size:
                return Region(start, size, DATA_DIRECTORIES[index], False)
        for section in self.sections:
            if section.raw_offset <= offset < section.raw_offset + section.raw_size:
                return Region(section.raw_offset, section.raw_size, f"section {section.name}", False)
        stub_end = self.fields[len(DOS_HEADER)][0]  # the PE signature
        if offset < stub_end:
            return Region(DOS_HEADER_SIZE, stub_end - DOS_HEADER_SIZE, "DOS stub", False)
        end = max((s.raw_offset + s.raw_size for s in self.sections), default=len(self.data))
        if offset >= end:
            return Region(end, len(self.data) - end, "data after the last section", False)
        return Region(offset, 1, "header padding", False)


def _lay_out(fields: list[tuple[str, int]], at: int, prefix: str) -> list[tuple[int, int, str]]:
    laid_out = []
    for name, size in fields:
        laid_out.append((at, size, f"{prefix} {name}"))
        at += size
    return laid_out


def _end(fields: list[tuple[str, int]], at: int) -> int:
    return at + sum(size for _, size in fields)


def read(data: bytes) -> PeLayout:
    def need(end: int, what: str) -> None:
        if end > len(data):
            raise FormatError(f"the {what} ends at {end}, beyond the file's {len(data)} bytes")

    need(DOS_HEADER_SIZE, "DOS header")
    if data[:2] != b"MZ":
        raise FormatError("no MZ signature at offset 0")
    fields = _lay_out(DOS_HEADER, 0, "DOS header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    need(pe + 4 + _end(COFF_HEADER, 0), "COFF file header")
    if data[pe:pe + 4] != b"PE\0\0":
        raise FormatError(f"no PE signature at offset {pe:#x} (e_lfanew)")
    fields.append((pe, 4, "PE signature"))
    coff = pe + 4
    fields += _lay_out(COFF_HEADER, coff, "COFF header")
    section_count, optional_size = struct.unpack_from("<H12xH", data, coff + 2)

    optional = coff + _end(COFF_HEADER, 0)
    need(optional + optional_size, "optional header")
    magic = struct.unpack_from("<H", data, optional)[0] if optional_size >= 2 else 0
    if magic not in (PE32_MAGIC, PE32_PLUS_MAGIC):
        raise FormatError(f"optional header magic {magic:#x} at {optional:#x} is neither PE32 nor PE32+")
    pe32_plus = magic == PE32_PLUS_MAGIC
    standard = optional_header(pe32_plus)
    directories_at = _end(standard, optional)
    directory_count = struct.unpack_from("<I", data, directories_at - 4)[0]
    if directories_at + 8 * directory_count > optional + optional_size:
        raise FormatError(f"{directory_count} data directories do not fit the optional header "
                          f"of {optional_size} bytes")
    fields += _lay_out(standard, optional, "optional header")
    directories = []
    for index in range(directory_count):
        at = directories_at + 8 * index
        directories.append(struct.unpack_from("<II", data, at))
        name = DATA_DIRECTORIES[index] if index < len(DATA_DIRECTORIES) else f"directory {index}"
        fields += _lay_out([("VirtualAddress", 4), ("Size", 4)], at, f"data directory ({name})")

    table = optional + optional_size
    need(table + 40 * section_count, "section table")
    sections = []
    for index in range(section_count):
        at = table + 40 * index
        name = data[at:at + 8].rstrip(b"\0").decode("latin-1")
        virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from("<4I", data, at + 8)
        sections.append(Section(name, virtual_address, virtual_size, raw_offset, raw_size))
        fields += _lay_out(SECTION_HEADER, at, f"section header {name}")
    return PeLayout(data, optional, pe32_plus, directories, sections, fields)
