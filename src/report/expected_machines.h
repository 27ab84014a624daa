#pragma once

// The --expect file: one computer name a line, as Windows tools save such a
// list. UTF-8, with or without a byte-order mark, or UTF-16 (little or big
// endian) with one; CR LF or LF line ends. `#` starts a comment anywhere on a
// line; blanks around a name are dropped; a name in double quotes is the name
// between them; a DNS name (pc-0021.corp.example) stands for its first label,
// the computer name. Lines left empty are ignored.

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> ParseExpectedMachines(std::string_view text);
