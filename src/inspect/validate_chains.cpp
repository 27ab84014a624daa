// The shape of the hash chains of a stored index: where they lead, whether
// each link goes down, and whether every row is on exactly one chain.

#include "format/layout.h"
#include "inspect/validate_parts.h"
#include "inspect/value_text.h"

ChainWalk WalkChains(const TableStream& table, std::uint32_t table_number,
                     const IndexDescriptor& index, const HashBlock& block, Findings& findings) {
  const std::uint32_t row_count = table.head.row_count;
  ChainWalk walk;
  walk.bucket_of_row.assign(row_count, -1);
  const auto place = [&](std::optional<std::uint32_t> row) {
    Place p = StreamPlace(table.name, row ? static_cast<std::uint32_t>(RowOffset(
                                                table.file_offset, *row, table.head.record_size))
                                          : block.file_offset);
    p.table = table_number;
    p.row = row;
    p.index = index.ordinal;
    return p;
  };
  for (std::uint32_t bucket = 0; bucket < block.heads.size(); ++bucket) {
    std::uint32_t row = block.heads[bucket];
    std::optional<std::uint32_t> from;  // the row whose link led here
    // Links must go to lower rows, so a chain has at most row_count steps.
    while (row != NoValue) {
      // Places and words only for listed findings: every row of a table
      // of millions may break a rule here.
      if (row >= row_count) {
        AddFinding(
            findings, [&] { return place(from); },
            [&] {
              return (from ? "the link" : "the head of bucket " + Decimal(bucket)) + " of index " +
                     Decimal(index.ordinal) + " names row " + Decimal(row) +
                     ", but the table has " + Plural(row_count, "row", "rows");
            });
        break;
      }
      if (from && row >= *from) {
        AddFinding(
            findings, [&] { return place(from); },
            [&] {
              return "the link of index " + Decimal(index.ordinal) + " goes to row " +
                     Decimal(row) + ", not to a lower row";
            });
        break;
      }
      ++walk.visits;
      if (walk.bucket_of_row[row] != -1) {
        AddFinding(
            findings, [&] { return place(row); },
            [&] {
              return "row is on the chains of buckets " +
                     Decimal(static_cast<std::uint32_t>(walk.bucket_of_row[row])) + " and " +
                     Decimal(bucket) + " of index " + Decimal(index.ordinal);
            });
        break;
      }
      walk.bucket_of_row[row] = static_cast<std::int32_t>(bucket);
      const std::optional<std::uint16_t> link = ReadLink(table, row, index);
      if (!link) break;
      from = row;
      row = *link;
    }
  }
  for (std::uint32_t row = 0; row < row_count; ++row) {
    if (walk.bucket_of_row[row] == -1) {
      AddFinding(
          findings, [&] { return place(row); },
          [&] { return "row is on no chain of index " + Decimal(index.ordinal); });
    }
  }
  return walk;
}
