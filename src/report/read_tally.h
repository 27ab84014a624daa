#pragma once

// What the reading of the logs counted: the files read and their lines, by
// what became of them. The reader counts; the report shows the counts.

#include <cstddef>

struct ReadTally {
  std::size_t files = 0;
  std::size_t lines_understood = 0;
  std::size_t lines_not_understood = 0;
  std::size_t lines_in_wrong_file = 0;
};
