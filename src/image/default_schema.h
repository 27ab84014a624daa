/*
 * Holds the default catalog's schema as compile-time arrays: one ColumnDefinition array per table,
 * an Indexes list that names each table by its position in Tables, and Tables, which pairs each
 * table's name reference with its columns. Nothing here computes anything; DescribeTables in
 * schema_stream.h turns Tables and Indexes into descriptions, and it rejects an index whose table
 * number is not below the table count. An index's key columns are 1-based ordinals into these
 * arrays. Table 0's single index is on column 1, its only column flagged 0x04. A name reference
 * that first appears comes after all earlier ones, in the order table name, new column names, then
 * index names, while a name used again keeps its first reference.
 */
#pragma once

// The schema of the default catalog: its 13 tables, each with its columns in
// ordinal order (name reference, type, flags, limit, and the bit number of the
// one column that has one), then the indexes of all tables (table, name
// reference, kind, bucket count, key columns). Name references stand for names
// in a pool outside the image and are written as given. Record offsets, link
// offsets, record sizes, counts and description sizes follow from
// DescribeTable.

#include <array>

#include "format/catalog_format.h"
#include "image/table_description.h"

namespace default_catalog {

using enum ColumnType;

// clang-format off
inline constexpr auto Table0Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x14,  GuidRef,   0x04, 0xFFFF},
    /*  2 */ {0x1B,  StringRef, 0x01, 512},
    /*  3 */ {0x24,  Number32,  0x00, 4},
    /*  4 */ {0x2A,  StringRef, 0x01, 512},
    /*  5 */ {0x35,  Number32,  0x00, 4},
    /*  6 */ {0x41,  StringRef, 0x01, 512},
    /*  7 */ {0x4D,  StringRef, 0x01, 255},
    /*  8 */ {0x59,  Number32,  0x00, 4},
    /*  9 */ {0x67,  StringRef, 0x01, 1024},
    /* 10 */ {0x71,  BlobRef,   0x01, 0xFFFF},
    /* 11 */ {0x82,  StringRef, 0x01, 1024},
    /* 12 */ {0x8E,  StringRef, 0x01, 1},
    /* 13 */ {0x97,  Number32,  0x00, 4},
    /* 14 */ {0xA6,  Number32,  0x00, 4},
    /* 15 */ {0xB4,  StringRef, 0x01, 1},
    /* 16 */ {0xBF,  StringRef, 0x01, 80},
    /* 17 */ {0xC9,  StringRef, 0x01, 20},
    /* 18 */ {0xD4,  StringRef, 0x00, 1},
    /* 19 */ {0xDF,  StringRef, 0x00, 1},
    /* 20 */ {0xEA,  StringRef, 0x01, 255},
    /* 21 */ {0xF4,  BlobRef,   0x01, 0xFFFF},
    /* 22 */ {0xFE,  Number32,  0x00, 4},
    /* 23 */ {0x119, Number32,  0x00, 4},
    /* 24 */ {0x132, BlobRef,   0x01, 0xFFFF},
    /* 25 */ {0x145, Number32,  0x00, 4},
    /* 26 */ {0x158, Number32,  0x00, 4},
    /* 27 */ {0x171, Number32,  0x00, 4},
    /* 28 */ {0x17C, Number32,  0x00, 4},
    /* 29 */ {0x18E, Number32,  0x00, 4},
    /* 30 */ {0x197, StringRef, 0x01, 1},
    /* 31 */ {0x1A9, Number32,  0x00, 4},
    /* 32 */ {0x1B7, Number32,  0x00, 4},
    /* 33 */ {0x1C4, Number32,  0x00, 4},
    /* 34 */ {0x1CE, Number32,  0x00, 4},
    /* 35 */ {0x1D9, StringRef, 0x01, 512},
});

// Its one column shares name reference 0x211 and flag 0x04 with column 1 of table 3. As in tables
// 0, 3 and 4, the only column flagged 0x04 is column 1, and it is the key of the table's kind-0x6E
// index.
inline constexpr auto Table1Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x211, StringRef, 0x04, 512},
});

// Columns 1 to 3, flagged 0x82, are exactly the keys {1, 2, 3} of the first index, and column 1
// alone keys the second index, 0x287. Both indexes use 5 buckets. In every table from 5 to 12 as
// well, the leading 0x82 columns are the keys of the first index, and a table's indexes share one
// bucket count.
inline constexpr auto Table2Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x247, GuidRef,   0x82, 0xFFFF},
    /*  2 */ {0x251, Number32,  0x82, 4},
    /*  3 */ {0x257, Number32,  0x82, 4},
    /*  4 */ {0x25D, GuidRef,   0x00, 0xFFFF},
});

// Column 1 repeats table 1's column (0x211, flag 0x04). Column 2 reuses 0x82, the StringRef with
// flag 0x01 and limit 1024 that also appears in tables 0, 5, 8 and 10. Six StringRef columns here
// have limit 4, which no other table gives a StringRef.
inline constexpr auto Table3Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x211, StringRef, 0x04, 512},
    /*  2 */ {0x82,  StringRef, 0x01, 1024},
    /*  3 */ {0x2AC, Number32,  0x00, 4},
    /*  4 */ {0x2BF, StringRef, 0x01, 512},
    /*  5 */ {0x2D2, StringRef, 0x00, 4},
    /*  6 */ {0x2E9, StringRef, 0x01, 512},
    /*  7 */ {0x2FA, StringRef, 0x01, 512},
    /*  8 */ {0x30B, Number32,  0x00, 4},
    /*  9 */ {0x31A, Number32,  0x00, 4},
    /* 10 */ {0x331, StringRef, 0x01, 4},
    /* 11 */ {0x34B, StringRef, 0x01, 4},
    /* 12 */ {0x354, StringRef, 0x01, 4},
    /* 13 */ {0x35F, Number32,  0x00, 4},
    /* 14 */ {0x37A, Number32,  0x00, 4},
    /* 15 */ {0x394, StringRef, 0x01, 4},
    /* 16 */ {0x3AB, Number32,  0x00, 4},
    /* 17 */ {0x3BB, StringRef, 0x01, 4},
});

// At 44 columns, this is the widest table. Column 2 reuses table 0's column-1 name 0x14, but with
// flag 0x01 instead of 0x04. Columns 32 and 34 are the only columns in the schema flagged 0x03,
// and each is the single key of one of the table's two kind-0x28 indexes; a third index, of kind
// 0x6E, is on column 1.
inline constexpr auto Table4Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x3F9, GuidRef,   0x04, 0xFFFF},
    /*  2 */ {0x14,  GuidRef,   0x01, 0xFFFF},
    /*  3 */ {0x3FF, GuidRef,   0x01, 0xFFFF},
    /*  4 */ {0x409, Number32,  0x00, 4},
    /*  5 */ {0x416, Number32,  0x00, 4},
    /*  6 */ {0x423, Number32,  0x00, 4},
    /*  7 */ {0x430, Number32,  0x00, 4},
    /*  8 */ {0x440, Number32,  0x00, 4},
    /*  9 */ {0x447, Number32,  0x00, 4},
    /* 10 */ {0x450, Number32,  0x00, 4},
    /* 11 */ {0x45C, Number32,  0x00, 4},
    /* 12 */ {0x46B, Number32,  0x00, 4},
    /* 13 */ {0x478, Number32,  0x00, 4},
    /* 14 */ {0x486, Number32,  0x00, 4},
    /* 15 */ {0x496, Number32,  0x00, 4},
    /* 16 */ {0x119, Number32,  0x00, 4},
    /* 17 */ {0x132, BlobRef,   0x01, 0xFFFF},
    /* 18 */ {0x4A4, GuidRef,   0x01, 0xFFFF},
    /* 19 */ {0x4AE, Number32,  0x00, 4},
    /* 20 */ {0x4BA, Number32,  0x00, 4},
    /* 21 */ {0x4C6, Number32,  0x00, 4},
    /* 22 */ {0x4D6, StringRef, 0x01, 512},
    /* 23 */ {0x4E6, Number32,  0x00, 4},
    /* 24 */ {0x4F1, GuidRef,   0x01, 0xFFFF},
    /* 25 */ {0x502, Number32,  0x00, 4},
    /* 26 */ {0x51A, StringRef, 0x01, 512},
    /* 27 */ {0x526, GuidRef,   0x01, 0xFFFF},
    /* 28 */ {0x535, StringRef, 0x01, 500},
    /* 29 */ {0x544, Number32,  0x00, 4},
    /* 30 */ {0x557, StringRef, 0x01, 512},
    /* 31 */ {0x56B, Number32,  0x00, 4},
    /* 32 */ {0x580, StringRef, 0x03, 512},
    /* 33 */ {0x58E, StringRef, 0x01, 1024},
    /* 34 */ {0x5A1, StringRef, 0x03, 512},
    /* 35 */ {0x5B1, Number32,  0x00, 4},
    /* 36 */ {0x5C2, Number32,  0x00, 4},
    /* 37 */ {0x5CE, StringRef, 0x01, 512},
    /* 38 */ {0x5DA, GuidRef,   0x01, 0xFFFF},
    /* 39 */ {0x5E9, Number32,  0x00, 4},
    /* 40 */ {0x600, Number32,  0x00, 4},
    /* 41 */ {0x60E, Number32,  0x00, 4},
    /* 42 */ {0x621, StringRef, 0x01, 512},
    /* 43 */ {0x2AC, Number32,  0x00, 4},
    /* 44 */ {0x636, Number32,  0x00, 4},
});

// Columns 1 and 2 (0x69A, 0x6A6) also begin tables 6 and 7, flagged 0x82 each time and leading
// each table's kind-0x2E index. Table 11 holds the same two names, with 0x6A6 second and 0x69A
// third and unflagged.
inline constexpr auto Table5Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x69A, GuidRef,   0x82, 0xFFFF},
    /*  2 */ {0x6A6, StringRef, 0x82, 512},
    /*  3 */ {0x82,  StringRef, 0x01, 1024},
});

// The three 0x82 columns key the first index, as in table 5 but with one more key. Column 4 is the
// only BlobRef in the schema whose limit is not 0xFFFF.
inline constexpr auto Table6Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x69A, GuidRef,   0x82, 0xFFFF},
    /*  2 */ {0x6A6, StringRef, 0x82, 512},
    /*  3 */ {0x6D4, StringRef, 0x82, 1024},
    /*  4 */ {0x6E0, BlobRef,   0x01, 43},
});

// It has table 5's two key columns, then the BlobRef 0x132. That column also appears in table 0 as
// column 24 and in table 4 as column 17, each time right after the Number32 0x119.
inline constexpr auto Table7Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x69A, GuidRef,   0x82, 0xFFFF},
    /*  2 */ {0x6A6, StringRef, 0x82, 512},
    /*  3 */ {0x132, BlobRef,   0x01, 0xFFFF},
});

// Column 8 is the one column in the schema with a fifth field, bit number 0. It reuses table 0's
// name 0x24 and is the only Number32 flagged 0x01; every other Number32 is 0x00 or 0x82. Columns 1
// to 3 key the first index and column 1 alone keys the second, both with 11 buckets.
inline constexpr auto Table8Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x73E, GuidRef,   0x82, 0xFFFF},
    /*  2 */ {0x74A, GuidRef,   0x82, 0xFFFF},
    /*  3 */ {0x754, Number32,  0x82, 4},
    /*  4 */ {0x760, BlobRef,   0x01, 0xFFFF},
    /*  5 */ {0x4A4, GuidRef,   0x01, 0xFFFF},
    /*  6 */ {0x772, StringRef, 0x01, 512},
    /*  7 */ {0x77D, Number32,  0x00, 4},
    /*  8 */ {0x24,  Number32,  0x01, 4, 0},
    /*  9 */ {0x784, Number32,  0x00, 4},
    /* 10 */ {0x82,  StringRef, 0x01, 1024},
});

// Shares columns 1, 2 and 4 (0x73E, 0x74A, 0x760) with table 8. Its third key takes table 8's
// column-7 name 0x77D, flagged 0x82 here. Its second index, on column 1, is kind 0x28, where table
// 8's is 0x08.
inline constexpr auto Table9Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x73E, GuidRef,   0x82, 0xFFFF},
    /*  2 */ {0x74A, GuidRef,   0x82, 0xFFFF},
    /*  3 */ {0x77D, Number32,  0x82, 4},
    /*  4 */ {0x760, BlobRef,   0x01, 0xFFFF},
});

// Keyed on its two 0x82 columns, with 3 buckets for both indexes, the fewest in the schema. Column
// 4 is again the BlobRef 0x760 of tables 8 and 9.
inline constexpr auto Table10Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x73E, GuidRef,   0x82, 0xFFFF},
    /*  2 */ {0x74A, GuidRef,   0x82, 0xFFFF},
    /*  3 */ {0x7FD, StringRef, 0x01, 512},
    /*  4 */ {0x760, BlobRef,   0x01, 0xFFFF},
    /*  5 */ {0x80B, GuidRef,   0x01, 0xFFFF},
    /*  6 */ {0x815, Number32,  0x00, 4},
    /*  7 */ {0x824, Number32,  0x00, 4},
    /*  8 */ {0x830, Number32,  0x00, 4},
    /*  9 */ {0x82,  StringRef, 0x01, 1024},
});

// Column 1 reuses 0x4A4, an unkeyed GuidRef with flag 0x01 in tables 4 and 8, here flagged 0x82 as
// a key. The table's single index, kind 0x0E with 5 buckets, keys columns 1 and 2.
inline constexpr auto Table11Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x4A4, GuidRef,   0x82, 0xFFFF},
    /*  2 */ {0x6A6, StringRef, 0x82, 512},
    /*  3 */ {0x69A, GuidRef,   0x00, 0xFFFF},
});

// Both columns are 0x82 GuidRefs and both key the first index. The second index keys column 1
// alone and is named 0x287, like the second index of tables 2, 8, 9 and 10.
inline constexpr auto Table12Columns = std::to_array<ColumnDefinition>({
    //        name   type       flags limit
    /*  1 */ {0x895, GuidRef,   0x82, 0xFFFF},
    /*  2 */ {0x8A5, GuidRef,   0x82, 0xFFFF},
});

// Table, name reference, kind, bucket count, key columns; in index order
// within each table, an index's ordinal being its place there.
inline constexpr auto Indexes = std::to_array<IndexDefinition>({
    {0,  0x1E4, 0x6E, 17, {1}},
    {1,  0x216, 0x6E, 17, {1}},
    {2,  0x26C, 0x0E,  5, {1, 2, 3}},
    {2,  0x287, 0x08,  5, {1}},
    {3,  0x3C7, 0x6E, 17, {1}},
    {4,  0x64C, 0x6E, 17, {1}},
    {4,  0x669, 0x28, 17, {32}},
    {4,  0x67A, 0x28, 17, {34}},
    {5,  0x6AF, 0x2E, 17, {1, 2}},
    {6,  0x6E8, 0x2E, 17, {1, 2, 3}},
    {7,  0x711, 0x2E, 17, {1, 2}},
    {8,  0x791, 0x0E, 11, {1, 2, 3}},
    {8,  0x287, 0x08, 11, {1}},
    {9,  0x7C7, 0x2E, 17, {1, 2, 3}},
    {9,  0x287, 0x28, 17, {1}},
    {10, 0x844, 0x0E,  3, {1, 2}},
    {10, 0x287, 0x08,  3, {1}},
    {11, 0x86D, 0x0E,  5, {1, 2}},
    {12, 0x8B2, 0x2E, 17, {1, 2}},
    {12, 0x287, 0x28, 17, {1}},
});

// Table k is stream "3_k".
inline constexpr auto Tables = std::to_array<TableDefinition>({
    {0x1,   Table0Columns},
    {0x1FD, Table1Columns},
    {0x230, Table2Columns},
    {0x297, Table3Columns},
    {0x3E2, Table4Columns},
    {0x68B, Table5Columns},
    {0x6C2, Table6Columns},
    {0x6FE, Table7Columns},
    {0x728, Table8Columns},
    {0x7AB, Table9Columns},
    {0x7E7, Table10Columns},
    {0x85E, Table11Columns},
    {0x880, Table12Columns},
});
// clang-format on

}  // namespace default_catalog
