#pragma once

// Where each output of the report goes as it is made (the summary, the CSV,
// the page): the text gathers in `pending` and is handed to `write` a piece at
// a time, so that the CSV of a fleet of any size takes no more memory than a
// piece. Without `write` it all stays in `pending` (the tests).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct ReportOutput {
  std::string pending;
  std::function<void(std::string_view)> write;
};

// What is pending is handed on once it holds this much.
inline constexpr std::size_t OutputPieceSize = 1 << 16;

// Hands what is pending to `write` once it holds a piece.
void Drain(ReportOutput& out);

// Hands all that is pending to `write`.
void Flush(ReportOutput& out);
