#!/usr/bin/env python3
"""Writes catalog files of the shapes that make a careless reader slow or
greedy, at a size chosen by the caller, so that a test can compare a shape at
N and at 4N and a benchmark can run it near the inspector's 64 MiB cap.

Each shape is built from the format's records (head, extra block, directory,
schema, table streams, heaps) and stays inside the file; what makes it hostile
is sharing and repetition that the format's counts and offsets allow:

  plain                 bytes without structure; the cost of reading the file
  zero-heaps            #Strings, #Blob and #GUID all over one run of zero bytes:
                        millions of empty texts, empty blobs and zero GUIDs
  shared-table-stream   every table stream entry of the directory names the
                        same stream, which carries thousands of hash blocks
  shared-description    every table of the schema names the same description
                        of 255 columns and 255 indexes
  long-text-refs        every string cell, and the key of a stored index,
                        refers into one long text
  unreferenced-texts    thousands of long texts that no cell refers to
  same-offset-columns   255 string columns over the same two record bytes

Usage: hostile_catalogs.py SHAPE SIZE FILE   (SIZE in bytes, roughly the
file's size; the 16-bit counts of the format bound some shapes below it)
       hostile_catalogs.py --list
"""

import random
import struct
import sys

EXTRA_HEADER = bytes.fromhex(
    "00 01 01 00 63 00 00 00 00 00 00 01 01 00 00 00"
    "00 01 10 00 00 00 00 00 C0 00 00 00 00 00 00 46 06 00 00 00")

NUMBER32, GUID_REF, BLOB_REF, STRING_REF = 0x13, 0x48, 0x80, 0x82
INDEX_TAG = 0x58
U16_MAX = 0xFFFF


def align4(n):
    return (n + 3) & ~3


def pad4(data):
    return data + bytes(align4(len(data)) - len(data))


def name_field(name):
    return pad4(name.encode() + b"\0")


def container(entries, data):
    """Head, extra block and directory, then `data`. `entries` are (name,
    offset, size) with offsets counted from the start of `data`."""
    directory_size = sum(8 + len(name_field(name)) for name, _, _ in entries)
    data_start = 16 + len(EXTRA_HEADER) + directory_size
    head = b"COM+" + struct.pack("<HHBBHI", 1, 0, 1, 0, len(entries), len(EXTRA_HEADER))
    directory = b"".join(
        struct.pack("<II", data_start + offset, size) + name_field(name)
        for name, offset, size in entries
    )
    return head + EXTRA_HEADER + directory + data


def back_to_back(streams):
    """A container whose streams, (name, bytes) each, follow one another."""
    entries, data, at = [], bytearray(), 0
    for name, stream in streams:
        entries.append((name, at, len(stream)))
        data += stream
        at += len(stream)
    return container(entries, bytes(data))


def column(ordinal, ctype, offset, limit=U16_MAX, flags=0):
    width = 4 if ctype == NUMBER32 else 2
    return struct.pack("<IBBHHHHBB", 0, ordinal, flags, ctype, offset, width, limit, 0xFF, 0x43)


def index(ordinal, kind, buckets, link_offset, keys):
    padded = list(keys) + [0, INDEX_TAG][len(keys) - 1:]
    return struct.pack("<IBBBBBBHBBBB", 0, kind, 0x10, ordinal, 1, buckets, 5, link_offset,
                       len(keys), *padded[:3])


def description(table_number, columns, indexes, record_size):
    size = 20 + 16 * (len(columns) + len(indexes))
    head = struct.pack("<IHBBBBBBHHHH", 0, table_number, len(indexes), 0x20, len(columns), 0, 0,
                       0x54, 0, 0xFFFF, record_size, size)
    return head + b"".join(columns) + b"".join(indexes)


def schema(descriptions, offsets_of_tables=None):
    """The schema stream. `offsets_of_tables` lists, per table, which of
    `descriptions` it names; by default table k names description k."""
    if offsets_of_tables is None:
        offsets_of_tables = list(range(len(descriptions)))
    tables = len(offsets_of_tables)
    body_offsets, at = [], 8 + 4 * tables
    for d in descriptions:
        body_offsets.append(at)
        at += len(d)
    body = struct.pack("<HHI", tables, 1, at)
    body += b"".join(struct.pack("<I", body_offsets[k]) for k in offsets_of_tables)
    body += b"".join(descriptions)
    return pad4(struct.pack("<I", tables) + bytes([3]) * tables) + body


def table_stream(record_size, rows, blocks=()):
    """`rows` is a list of records, or (count, bytes of all records)."""
    count, records = rows if isinstance(rows, tuple) else (len(rows), b"".join(rows))
    data = struct.pack("<IHH", count, record_size, len(blocks)) + records
    for buckets, kind, ordinal, heads in blocks:
        data += pad4(struct.pack("<BBBB%dH" % len(heads), buckets, kind, ordinal, INDEX_TAG, *heads))
    return pad4(data)


def heaps(strings=b"\0", blobs=b"\0\0\0\0", guids=b""):
    # The string heap is brought to a multiple of 4 by lengthening its last
    # text, so that the fill adds no empty texts.
    if strings != b"\0":
        strings = strings[:-1] + b"x" * (align4(len(strings)) - len(strings)) + b"\0"
    return [("#Strings", pad4(strings)), ("#Blob", pad4(blobs)), ("#GUID", guids)]


# ---- Shapes ------------------------------------------------------------------


def plain(size):
    return random.Random(1).randbytes(size)


def zero_heaps(size):
    rows = [struct.pack("<H", 1 + 2 * r) for r in range(8)]
    streams = [("3_0", table_stream(2, rows)),
               ("#Schema", schema([description(0, [column(1, STRING_REF, 0, 255, 1)], [], 2)]))]
    entries, data = [], bytearray()
    for name, stream in streams:
        entries.append((name, len(data), len(stream)))
        data += stream
    zeros = align4(size)
    entries += [(name, len(data), zeros) for name in ("#Strings", "#Blob", "#GUID")]
    return container(entries, bytes(data) + bytes(zeros))


def shared_table_stream(size):
    tables = min(U16_MAX - 4, max(1, size // 1024))
    blocks = min(U16_MAX, max(256, size // 1032))  # more than any table can have
    desc = description(0, [column(1, NUMBER32, 0)], [index(1, 0x08, 255, 4, [1])], 8)
    block = pad4(struct.pack("<BBBB255H", 255, 0x08, 1, INDEX_TAG, *[U16_MAX] * 255))
    stream = struct.pack("<IHH", 0, 8, blocks) + block * blocks
    schema_stream = schema([desc], [0] * tables)
    heap_streams = heaps()
    entries = [("3_%d" % t, 0, len(stream)) for t in range(tables)]
    data, at = bytearray(stream), len(stream)
    for name, bytes_ in [("#Schema", schema_stream)] + heap_streams:
        entries.append((name, at, len(bytes_)))
        data += bytes_
        at += len(bytes_)
    return container(entries, bytes(data))


def shared_description(size):
    tables = min(U16_MAX - 4, max(1, size // 20))
    columns = [column(c + 1, NUMBER32, 4 * c) for c in range(255)]
    indexes = [index(i + 1, 0x0E, 7, 1020 + 2 * i, [1 + i % 255, 1 + (i + 1) % 255,
                                                    1 + (i + 2) % 255])
               for i in range(255)]
    desc = description(0, columns, indexes, 1532)
    stream = table_stream(1532, [])
    schema_stream = schema([desc], [0] * tables)
    entries = [("3_%d" % t, 0, len(stream)) for t in range(tables)]
    data, at = bytearray(stream), len(stream)
    for name, bytes_ in [("#Schema", schema_stream)] + heaps():
        entries.append((name, at, len(bytes_)))
        data += bytes_
        at += len(bytes_)
    return container(entries, bytes(data))


def long_text_refs(size):
    text_length = max(8192, size // 2)
    row_count = max(1, size // 8)
    # String column 1 at record offset 0, the link of index 1 at 2. Cells refer
    # to the start of the long text and to its first 4096 tails.
    cycle = b"".join(struct.pack("<HH", 1 + r, U16_MAX) for r in range(4096))
    rows = (row_count, (cycle * (row_count // 4096 + 1))[:4 * row_count])
    desc = description(0, [column(1, STRING_REF, 0, U16_MAX)], [index(1, 0x08, 5, 2, [1])], 4)
    strings = b"\0" + b"x" * text_length + b"\0"
    return back_to_back([("3_0", table_stream(4, rows, [(5, 0x08, 1, [U16_MAX] * 5)])),
                         ("#Schema", schema([desc]))] + heaps(strings=strings))


def unreferenced_texts(size):
    text_length = 4096
    count = max(1, size // (text_length + 1))
    strings = bytearray(b"\0")
    for k in range(count):
        label = b"%08d" % k
        strings += label + b"t" * (text_length - len(label)) + b"\0"
    return back_to_back([("#Schema", schema([]))] + heaps(strings=bytes(strings)))


def same_offset_columns(size):
    row_count = max(1, size // 2)
    columns = [column(c + 1, STRING_REF, 0, 255, 1) for c in range(255)]
    desc = description(0, columns, [], 2)
    rows = (row_count, bytes(2 * row_count))
    return back_to_back([("3_0", table_stream(2, rows)), ("#Schema", schema([desc]))] + heaps())


SHAPES = {
    "plain": plain,
    "zero-heaps": zero_heaps,
    "shared-table-stream": shared_table_stream,
    "shared-description": shared_description,
    "long-text-refs": long_text_refs,
    "unreferenced-texts": unreferenced_texts,
    "same-offset-columns": same_offset_columns,
}


def write(shape, size, path):
    data = SHAPES[shape](size)
    with open(path, "wb") as out:
        out.write(data)
    return len(data)


def main(argv):
    if argv[1:] == ["--list"]:
        print("\n".join(SHAPES))
        return 0
    if len(argv) != 4 or argv[1] not in SHAPES:
        sys.stderr.write(__doc__)
        return 2
    write(argv[1], int(argv[2]), argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
